/*
 * Builds the core scene's presentation in code: HUD, popups, store, tutorial, sound and animator
 * clips. Place takes the canvas, adds or lays out objects on it and hands each controller
 * references to its texts, buttons and panels. Order matters, since the HUD is passed on to the
 * settings, offers and tutorial, and later siblings are drawn over earlier ones. Objects the scene
 * already made are found by name and skipped when absent. The Setup functions, the full-text
 * template and LayStoreItem serve objects that their callers pass in.
 */
#include "game/presentation/CorePresentation.h"

#include "engine/audio/AudioClipTable.h"
#include "engine/io/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "game/core/CoreScene.h"
#include "game/popups/CoinDoublerController.h"
#include "game/popups/LevelUpPopupController.h"
#include "game/popups/MysteryBoxController.h"
#include "game/popups/PrestigeManager.h"
#include "game/popups/SettingsController.h"
#include "game/popups/UnlockPopupController.h"
#include "game/popups/WelcomePopupController.h"
#include "game/presentation/BannerManager.h"
#include "game/presentation/BlockerController.h"
#include "game/presentation/ButtonBinding.h"
#include "game/presentation/ExperienceFXController.h"
#include "game/presentation/FadePanel.h"
#include "game/presentation/FastCoinsButonController.h"
#include "game/presentation/GoldBar.h"
#include "game/presentation/GoldFarmCreator.h"
#include "game/presentation/LevelBar.h"
#include "game/presentation/SoundFactory.h"
#include "game/presentation/WorldToCanvas.h"
#include "game/tutorial/FTUEManager.h"

#include <array>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <utility>

namespace
{
// The size the layout is designed for. With centred pivots a full-screen child spans x from -540
// to 540 and y from -960 to 960, so the HUD's bars at y 780 and 880 lie near the top.
constexpr engine::Vector2 kScreenSize{1080.0f, 1920.0f};
constexpr engine::Vector2 kButtonSize{400.0f, 150.0f};
constexpr engine::Vector2 kIconSize{120.0f, 120.0f};
constexpr engine::Vector2 kBarSize{600.0f, 50.0f};
constexpr engine::Vector3 kCloseButtonAt{0.0f, -500.0f};
constexpr engine::Vector2 kPanelSize{900.0f, 1300.0f};
constexpr engine::Vector2 kLineSize{800.0f, 140.0f};
constexpr engine::Color kInk{0.3f, 0.2f, 0.12f, 1.0f};   // text on the light popup panels
constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.55f}; // over the board behind a popup
constexpr int kTitleFont = 96;
constexpr int kLabelFont = 56;
constexpr int kHudFont = 64;
constexpr float kLabelShare = 0.8f; // of a button's size, for its label
// Taken from the scene's own button side, so the pictures, labels, bubble and tutorial rings
// derived from it follow a change made there.
constexpr engine::Vector2 kBoardButtonSize{CoreScene::kBottomButtonSide, CoreScene::kBottomButtonSide};
constexpr engine::Vector2 kBubbleSize{110.0f, 110.0f};
// The spawner's countdown bubble, on its top-right corner.
constexpr engine::Vector3 kBubbleAt{kBoardButtonSize.x * 0.45f, kBoardButtonSize.y * 0.45f};
constexpr float kMergeParticles = 1.0f;
// A dish's rising gold, about a cell wide.
constexpr engine::Vector2 kGoldTextSize{240.0f, 70.0f};
// Serves as both the reveal clip's length and the time of its event, so the event stays at the
// clip's end when this changes.
constexpr float kMysteryReveal = 0.5f;
constexpr engine::Vector2 kStoreRowSize{820.0f, 200.0f};
constexpr engine::Vector2 kStoreDishSize{160.0f, 160.0f};
constexpr engine::Vector2 kBuyButtonSize{220.0f, 120.0f};
// The three columns of a store row, which spans -410 to 410. The dish covers -400 to -240, the
// 360-wide texts -200 to 160 and the buy button 170 to 390, so widening one column means moving
// its neighbours.
constexpr float kStoreDishX = -320.0f;
constexpr float kStoreTextX = -20.0f;
constexpr float kBuyButtonX = 280.0f;

// Event times count from the clip's start in the same unit as its length, so an event equal to the
// length falls on the clip's last moment. A clip plays once unless the loop flag is given.
engine::AnimationClip Clip(std::string i_name, float i_fLength,
                           std::vector<engine::AnimationClip::EventMark> i_events = {}, bool i_bLoop = false)
{
    return {std::move(i_name), i_fLength, std::move(i_events), i_bLoop};
}

// A UI object at its place on the canvas (pixels from the parent's pivot).
engine::GameObject& UiChild(engine::GameObject& io_parent, std::string i_name, engine::Vector3 i_at,
                            engine::Vector2 i_size, bool i_bActive = true)
{
    // The RectTransform is added here for every child, so callers can fetch it from the returned
    // object without a null check.
    engine::GameObject& child = engine::GameObject::Create(std::move(i_name), &io_parent);
    child.transform().SetLocalPosition(i_at);
    child.AddComponent<engine::RectTransform>().SetSizeDelta(i_size);
    child.SetActive(i_bActive);
    return child;
}

// Gives an object made with the scene its place on the canvas.
engine::GameObject& Lay(engine::GameObject& io_object, engine::Vector3 i_at, engine::Vector2 i_size)
{
    io_object.transform().SetLocalPosition(i_at);
    // A scene object may or may not have a rectangle yet; an existing one is resized rather than
    // joined by a second.
    auto* rect = io_object.GetComponent<engine::RectTransform>();
    (rect != nullptr ? *rect : io_object.AddComponent<engine::RectTransform>()).SetSizeDelta(i_size);
    return io_object;
}

// A text centred in its rectangle.
engine::Text& UiText(engine::GameObject& io_parent, std::string i_name, engine::Vector3 i_at, engine::Vector2 i_size,
                     int i_fontSize, engine::Color i_color = engine::Color::White())
{
    engine::Text& text = UiChild(io_parent, std::move(i_name), i_at, i_size).AddComponent<engine::Text>();
    text.SetFontSize(i_fontSize);
    text.SetColor(i_color);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    return text;
}

// The text shrinks from its font size as far as it needs to fit its rectangle.
engine::Text& Fitted(engine::Text& io_text)
{
    // The current font size becomes the upper limit, so call this after the size is set; a later
    // SetFontSize would not raise the limit.
    io_text.SetResizeTextForBestFit(true);
    io_text.SetResizeTextMaxSize(io_text.fontSize());
    return io_text;
}

// A labelled button at its place whose press runs the action on the component while it lives.
template <class T>
engine::GameObject& UiButton(engine::GameObject& io_parent, std::string i_name, std::string i_label,
                             engine::Vector3 i_at, engine::Vector2 i_size, T& i_target, void (T::*i_action)())
{
    // The caller gets the button's object, not its Button component: some controllers keep the
    // object to show and hide it, others fetch the Button from it. A 400 by 150 button gets a 320
    // by 120 label.
    engine::GameObject& button = UiChild(io_parent, std::move(i_name), i_at, i_size);
    button.AddComponent<engine::Button>();
    // The label keeps off the button's rim.
    Fitted(UiText(button, "Label", {}, i_size * kLabelShare, kLabelFont)).SetText(std::move(i_label));
    // The action captures an ObjectRef instead of the plain reference, so a press after the target
    // has been destroyed does nothing. The target's object need not be active, which lets a HUD
    // button open a popup that is still hidden.
    button.AddComponent<ButtonBinding>().Action = [target = engine::ObjectRef<T>(&i_target), i_action]
    {
        if (target)
        {
            (target.Get()->*i_action)();
        }
    };
    return button;
}

// A full-screen popup, hidden, that shades the board and holds its input while it is shown; its content lies on
// a panel.
engine::GameObject& PopupGroup(engine::GameObject& io_parent, std::string i_name)
{
    // Made inactive before the blocker is added, so that building the popup takes no claim on
    // board input. The claim comes when a controller activates the group and goes when it hides it
    // again.
    engine::GameObject& group = UiChild(io_parent, std::move(i_name), {}, kScreenSize, false);
    group.AddComponent<BlockerController>();
    group.AddComponent<engine::Image>().SetColor(kShade);
    // The panel is the group's first child, so the texts and buttons that callers add afterwards
    // are drawn over it.
    UiChild(group, "Panel", {}, kPanelSize).AddComponent<engine::Image>().SetSprite(engine::MakeSprite("panel"));
    return group;
}

std::string ResourceText(std::string_view i_name)
{
    // A missing asset gives an empty string rather than a failure, so the caller parses an empty
    // table.
    const auto asset = engine::Resources::Load(i_name);
    return asset ? asset->Text() : std::string();
}

engine::AudioSource& Source(engine::GameObject& io_parent, std::string i_name, float i_fVolume)
{
    engine::AudioSource& source =
        engine::GameObject::Create(std::move(i_name), &io_parent).AddComponent<engine::AudioSource>();
    source.SetVolume(i_fVolume);
    return source;
}

void PlaceSound()
{
    engine::GameObject& object = engine::GameObject::Create("SoundFactory");
    // The table is loaded once and read three times, each time for the list under one section
    // name.
    const std::string table = ResourceText("AudioClips");
    SoundFactory& sounds = object.AddComponent<SoundFactory>();
    sounds.ElementSounds = engine::ReadAudioClipList(table, "element");
    sounds.MiscSounds = engine::ReadAudioClipList(table, "misc");
    sounds.MusicClips = engine::ReadAudioClipList(table, "music");
    // Each source sits on its own child object, so menu sounds, voices and music have separate
    // volumes and can play over one another.
    sounds.MenuSource = &Source(object, "MenuSource", CorePresentation::kMenuVolume);
    sounds.VoiceSource = &Source(object, "VoiceSource", CorePresentation::kVoiceVolume);
    sounds.MusicSource = &Source(object, "MusicSource", CorePresentation::kMusicVolume);
}

engine::Prefab GoldTextTemplate()
{
    return engine::Prefab("GoldProd",
                          [](engine::GameObject& io_root)
                          {
                              io_root.AddComponent<engine::RectTransform>().SetSizeDelta(kGoldTextSize);
                              // The animator belongs on the root beside the controller:
                              // ReceiveAnimationEvent looks for it on the receiver's own object
                              // and binds nothing when it is absent. Rise is the default state, so
                              // the text starts rising without a trigger.
                              engine::Animator& animator = io_root.AddComponent<engine::Animator>();
                              animator.AddClip(Clip("Rise", 1.0f, {{1.0f, "AnimEventEnd"}}));
                              animator.SetDefaultState("Rise");
                              GoldProdController& text = io_root.AddComponent<GoldProdController>();
                              // The amount shrinks from font size 56 to stay within 240 by 70, so
                              // a long number does not spill over the neighbouring cells' texts.
                              text.AmountText = &Fitted(UiText(io_root, "Amount", {}, kGoldTextSize, kLabelFont));
                          });
}

engine::Prefab MergeEffectTemplate()
{
    return engine::Prefab("MergeVFX",
                          [](engine::GameObject& io_root)
                          {
                              // The controller sits on the root and the particles on a child, so
                              // moving the root carries the particles with it.
                              io_root.AddComponent<ExperienceFXController>();
                              engine::GameObject::Create("Particles", &io_root)
                                  .AddComponent<engine::ParticleSystem>()
                                  .SetDuration(kMergeParticles);
                          });
}

engine::GameObject& PlaceHud(engine::GameObject& io_canvas)
{
    // The HUD's root is returned because the settings and prestige buttons are added to it later
    // and the tutorial holds it as its top group.
    engine::GameObject& hud = UiChild(io_canvas, "Hud", {}, kScreenSize);

    // The GoldBar component lives on the HUD's root, while the child object of the same name holds
    // just its texts and mask. Looking for the component on that child would find nothing.
    GoldBar& gold = hud.AddComponent<GoldBar>();
    engine::GameObject& goldBar = UiChild(hud, "GoldBar", {0.0f, 780.0f}, {600.0f, 100.0f});
    gold.TotalCoinsText = &UiText(goldBar, "TotalCoins", {0.0f, 20.0f}, {600.0f, 80.0f}, kHudFont);
    // Integer arithmetic from left to right: 56 * 3 / 4 = 42. With the fraction bracketed first, 3
    // / 4 would be 0 and so would the font size.
    gold.CoinsPerSecondText = &UiText(goldBar, "CoinsPerSecond", {0.0f, -45.0f}, {600.0f, 50.0f}, kLabelFont * 3 / 4);
    gold.DoubleMask = &UiChild(goldBar, "DoubleMask", {250.0f, 0.0f}, kIconSize, false);

    // The button gets no action yet, because the popup it opens does not exist at this point.
    // PlaceOffers finds it by this name and adds the binding, so the two names must stay equal.
    engine::GameObject& fastCoins = UiChild(hud, "FastCoinsButton", {-460.0f, 780.0f}, kIconSize);
    fastCoins.AddComponent<engine::Button>();
    UiText(fastCoins, "Label", {}, kIconSize, kLabelFont).SetText("x2");
    FastCoinsButonController& icons = fastCoins.AddComponent<FastCoinsButonController>();
    // The inactive icon starts shown and the active one hidden; both cover the whole button, so
    // the controller has to keep one of them off.
    icons.InactiveIcon = &UiChild(fastCoins, "InactiveIcon", {}, kIconSize);
    icons.ActiveIcon = &UiChild(fastCoins, "ActiveIcon", {}, kIconSize, false);

    engine::GameObject& levelBar = UiChild(hud, "LevelBar", {0.0f, 880.0f}, {600.0f, 80.0f});
    LevelBar& level = levelBar.AddComponent<LevelBar>();
    engine::GameObject& icon = UiChild(levelBar, "LevelIcon", {-300.0f, 0.0f}, kIconSize);
    // The clip carries no events; it gives the "xp" trigger a state that lasts 0.4. The controller
    // holds the animator itself, so it needs no lookup when experience arrives.
    engine::Animator& iconAnimator = icon.AddComponent<engine::Animator>();
    iconAnimator.AddClip(Clip("XP", 0.4f));
    iconAnimator.AddTransition("xp", "XP");
    level.LevelIconAnimator = &iconAnimator;
    icon.AddComponent<engine::Image>().SetSprite(engine::MakeSprite("icon_xp"));
    level.LevelText = &UiText(icon, "Level", {}, kIconSize, kHudFont * 3 / 4);
    // UiChild has just added this rectangle, so the pointer is not null. The controller gets the
    // rectangle rather than an image, as the bar's fill is a matter of its size or scale.
    level.XP_bar = UiChild(levelBar, "XPBar", {}, {400.0f, 40.0f}).GetComponent<engine::RectTransform>();
    level.ExperienceText = &UiText(levelBar, "Experience", {}, {400.0f, 60.0f}, kLabelFont * 3 / 4);

    // Made last in the HUD so that merge effects and rising gold are drawn over the bars. It comes
    // after the level icon because the effects take that icon as their target.
    engine::GameObject& effects = UiChild(hud, "Effects", {}, kScreenSize);
    VFXManager& vfx = effects.AddComponent<VFXManager>();
    vfx.MergeVFXTemplate = MergeEffectTemplate();
    vfx.MergeVFXParent = &effects;
    vfx.MergeVFXTarget = &icon;
    GoldFarmCreator& goldTexts = effects.AddComponent<GoldFarmCreator>();
    goldTexts.ParentObject = &effects;
    goldTexts.GoldProdTemplate = GoldTextTemplate();
    return hud;
}

// A toggle's state, written under its button.
engine::GameObject& ToggleState(engine::GameObject& io_toggle, std::string i_state, bool i_bActive)
{
    // The state's name is used both as the object's name and as its words, so it is copied here
    // and moved below. With a button 150 high the text is centred at -75 - 45 = -120 and spans
    // -155 to -85, leaving 10 pixels under the button's edge.
    engine::Text& text =
        UiText(io_toggle, i_state, {0.0f, -kButtonSize.y * 0.5f - 45.0f}, {kButtonSize.x, 70.0f}, kLabelFont, kInk);
    text.SetText(std::move(i_state));
    // The text's object is returned, not the text, because the controller switches between two
    // ready-made objects instead of rewriting one.
    text.gameObject().SetActive(i_bActive);
    return text.gameObject();
}

void PlaceSettings(engine::GameObject& io_canvas, engine::GameObject& io_hud)
{
    // The controller sits on the hidden popup itself, not on an active holder as with the level-up
    // popup, so it must not count on per-frame work while the popup is closed.
    engine::GameObject& popup = PopupGroup(io_canvas, "SettingsPopup");
    SettingsController& settings = popup.AddComponent<SettingsController>();
    settings.SupportAddress = std::string(CorePresentation::kSupportAddress);
    // This button hangs on the HUD, outside the popup, since it has to be visible and pressable
    // while the popup is hidden.
    UiButton(io_hud, "SettingsButton", "Menu", {460.0f, 880.0f}, kIconSize, settings,
             &SettingsController::OpenSettings);

    UiText(popup, "Title", {0.0f, 400.0f}, kLineSize, kTitleFont, kInk).SetText("Settings");
    // Two buttons 400 wide, centred at -200 and 200, meet at x 0 and together fill 800 of the
    // panel's 900, so there is no room to widen them.
    engine::GameObject& music = UiButton(popup, "MusicToggle", "Music", {-200.0f, 150.0f}, kButtonSize, settings,
                                         &SettingsController::MusicToggled);
    // On starts shown and Off hidden, for both toggles; a stored setting that differs has to be
    // applied by the controller.
    settings.MusicToggleOn = &ToggleState(music, "On", true);
    settings.MusicToggleOff = &ToggleState(music, "Off", false);
    engine::GameObject& sfx =
        UiButton(popup, "SFXToggle", "Sound", {200.0f, 150.0f}, kButtonSize, settings, &SettingsController::SFXToggled);
    settings.SFXToggleOn = &ToggleState(sfx, "On", true);
    settings.SFXToggleOff = &ToggleState(sfx, "Off", false);
    UiButton(popup, "CreditsButton", "Credits", {0.0f, -150.0f}, kButtonSize, settings,
             &SettingsController::OpenCredits);
    UiButton(popup, "ContactButton", "Contact", {0.0f, -300.0f}, kButtonSize, settings,
             &SettingsController::ContactSupport);
    UiButton(popup, "CloseButton", "OK", kCloseButtonAt, kButtonSize, settings, &SettingsController::CloseSettings);

    // Made after the settings' own contents and as large as their panel, so it covers them when
    // shown. Its OK button lies exactly over the popup's OK button, and the two call different
    // close operations.
    engine::GameObject& credits = UiChild(popup, "CreditsPopup", {}, kPanelSize, false);
    credits.AddComponent<engine::Image>().SetSprite(engine::MakeSprite("panel"));
    UiText(credits, "Credits", {}, kLineSize, kTitleFont, kInk).SetText("Skillet Stack");
    UiButton(credits, "CloseButton", "OK", kCloseButtonAt, kButtonSize, settings, &SettingsController::CloseCredits);
    settings.CreditsPopup = &credits;
}

// The first-time tutorial over the board and the HUD: its instruction panels, fingers and focus panels. The hud
// is the top bar; the bottom bar holds the spawner and the store button.
void PlaceTutorial(engine::GameObject& io_canvas, engine::GameObject& io_hud)
{
    // The first two panels mark one board cell each, at y 90 and -90. The third lies between them
    // and is twice as high, spanning -180 to 180, which is exactly the two cells together. The
    // last two surround the spawner and the store button.
    constexpr std::array<engine::Vector3, FTUEManager::kFocusPanels> kFocusAt{
        {{-90.0f, 90.0f},
         {-90.0f, -90.0f},
         {-90.0f, 0.0f},
         {CoreScene::kSpawnerX, CoreScene::kBottomBarY},
         {CoreScene::kStoreButtonX, CoreScene::kBottomBarY}}};
    // Around a bottom button and the bubble or sticker on its corner, so that the ring crosses neither.
    constexpr float kButtonFocus = 2.0f * (kBubbleAt.x + kBubbleSize.x * 0.5f) + 20.0f;
    // Sizes pair with the positions above by index, so a new panel needs an entry in both tables.
    // The ring is centred on the button, hence the doubling: a side of 200 puts the bubble's
    // centre at 90 and its edge at 145, which gives 2 * 145 + 20 = 310.
    constexpr std::array<engine::Vector2, FTUEManager::kFocusPanels> kFocusSize{{{180.0f, 180.0f},
                                                                                 {180.0f, 180.0f},
                                                                                 {180.0f, 360.0f},
                                                                                 {kButtonFocus, kButtonFocus},
                                                                                 {kButtonFocus, kButtonFocus}}};
    constexpr engine::Vector3 kFingerOffset{60.0f, -60.0f};

    engine::GameObject& root = UiChild(io_canvas, "FTUE", {}, kScreenSize);
    FTUEManager& tutorial = root.AddComponent<FTUEManager>();
    tutorial.TopGroup = &io_hud;
    // Without a bottom bar the two button references below are left null and the rest of the
    // tutorial is still built. PlaceBoardButtons makes the same allowance.
    engine::GameObject* bottom = io_canvas.FindChild("BottomBar");
    tutorial.BottomGroup = bottom;
    tutorial.DishButton = bottom != nullptr ? bottom->FindChild("TapButton") : nullptr;
    tutorial.StoreButton = bottom != nullptr ? bottom->FindChild("StoreButton") : nullptr;
    for (std::size_t i = 0; i < kFocusAt.size(); ++i)
    {
        // The panels are appended in table order, so an index into FocusPanel is also an index
        // into both tables.
        engine::GameObject& panel = UiChild(root, "FocusPanel" + std::to_string(i), kFocusAt[i], kFocusSize[i], false);
        panel.AddComponent<engine::Image>().SetSprite(engine::MakeSprite("ftue_focus"));
        // An empty marker of zero size, down and to the right of the panel's centre, that gives
        // the finger its place. The tutorial knows it by the shared name constant, so use that
        // constant here.
        UiChild(panel, std::string(FTUEManager::kFingerPos), kFingerOffset, {});
        tutorial.FocusPanel.emplace_back(&panel);
    }

    // Between the HUD's gold and the board's top row, so that both show while a step is explained.
    engine::GameObject& panel = UiChild(root, "FTUEPanel", {0.0f, 480.0f}, {900.0f, 460.0f}, false);
    // Centred at 480 and 460 high, the panel spans y 250 to 710. Its top edge just meets the
    // coins-per-second line, whose box is centred at 735 and ends at 710.
    panel.AddComponent<engine::Image>().SetSprite(engine::MakeSprite("panel"));
    tutorial.FTUEPanel = &panel;
    // The text box covers -10 to 200 within the panel and the button -180 to -30, so they keep 20
    // pixels apart. Best fit shrinks a longer instruction instead of letting it run into the
    // button.
    tutorial.FTUEPanelText = &Fitted(UiText(panel, "Text", {0.0f, 95.0f}, {800.0f, 210.0f}, kLabelFont, kInk));
    tutorial.FTUENextButton =
        &UiButton(panel, "NextButton", "Next", {0.0f, -105.0f}, kButtonSize, tutorial, &FTUEManager::OnNextPressed);
    // Hidden until a step asks for it, so that a step the player ends by acting on the board
    // offers no way to skip ahead.
    tutorial.FTUENextButton->SetActive(false);

    // Spans y 640 to 880, so it sits above a popup's panel, whose top edge is at 650, and leaves
    // the popup's contents readable.
    engine::GameObject& popupPanel = UiChild(root, "FTUEPopupPanel", {0.0f, 760.0f}, {900.0f, 240.0f}, false);
    popupPanel.AddComponent<engine::Image>().SetSprite(engine::MakeSprite("panel"));
    tutorial.FTUEPopupPanel = &popupPanel;
    tutorial.FTUEPopupPanelText = &UiText(popupPanel, "Text", {}, {800.0f, 200.0f}, kLabelFont, kInk);

    // The fingers are made after all the panels, so that they are drawn over whatever they point
    // at.
    engine::GameObject& finger = UiChild(root, "FTUEFinger", {}, kIconSize, false);
    finger.AddComponent<engine::Image>().SetSprite(engine::MakeSprite("finger"));
    engine::Animator& animator = finger.AddComponent<engine::Animator>();
    // Both clips loop, so one trigger keeps the gesture going until another trigger or hiding the
    // finger ends it. The popup finger below has no animator and stands still.
    animator.AddClip(Clip("Merge", 1.0f, {}, true));
    animator.AddClip(Clip("Click", 0.5f, {}, true));
    animator.AddTransition("merge", "Merge");
    animator.AddTransition("click", "Click");
    tutorial.FTUEFinger = &finger;
    engine::GameObject& popupFinger = UiChild(root, "FTUEPopupFinger", {}, kIconSize, false);
    popupFinger.AddComponent<engine::Image>().SetSprite(engine::MakeSprite("finger"));
    tutorial.FTUEPopupFinger = &popupFinger;
}

void PlacePopups(engine::GameObject& io_canvas)
{
    // The holder is active and carries the controller, while the Group under it is what is shown
    // and hidden. The controller can thus hear game events while its popup is closed. The unlock,
    // biography, welcome, mystery and prestige popups are built the same way.
    engine::GameObject& levelUpObject = UiChild(io_canvas, "LevelUpPopup", {}, kScreenSize);
    LevelUpPopupController& levelUp = levelUpObject.AddComponent<LevelUpPopupController>();
    levelUp.DelayOnClose = CorePresentation::kLevelUpCloseDelay;
    // Assigned before the lines below, which reach the group through the controller to place their
    // texts and button in it.
    levelUp.Group = &PopupGroup(levelUpObject, "Group");
    UiText(*levelUp.Group, "Title", {0.0f, 400.0f}, kLineSize, kTitleFont, kInk).SetText("Level up!");
    levelUp.LevelText = &UiText(*levelUp.Group, "Level", {0.0f, 100.0f}, {400.0f, 300.0f}, kTitleFont * 2, kInk);
    UiButton(*levelUp.Group, "CloseButton", "OK", kCloseButtonAt, kButtonSize, levelUp,
             &LevelUpPopupController::ClosePopup);

    engine::GameObject& unlockObject = UiChild(io_canvas, "NewFoodPopup", {}, kScreenSize);
    UnlockPopupController& unlock = unlockObject.AddComponent<UnlockPopupController>();
    unlock.Group = &PopupGroup(unlockObject, "Group");
    unlock.FoodImage =
        &UiChild(*unlock.Group, "FoodImage", {0.0f, 320.0f}, {300.0f, 300.0f}).AddComponent<engine::Image>();
    // From the top, the picture spans 170 to 470, the name 10 to 150, the biography -360 to 0 and
    // the close button -575 to -425. A longer biography has 65 pixels to grow downwards before it
    // meets the button.
    unlock.FoodName = &UiText(*unlock.Group, "FoodName", {0.0f, 80.0f}, kLineSize, kTitleFont * 3 / 4, kInk);
    unlock.FoodBio = &UiText(*unlock.Group, "FoodBio", {0.0f, -180.0f}, {800.0f, 360.0f}, kLabelFont, kInk);
    UiButton(*unlock.Group, "CloseButton", "OK", kCloseButtonAt, kButtonSize, unlock,
             &UnlockPopupController::ClosePopup);

    // Laid out like the unlock popup but with its own controller and objects, so a change to one
    // popup's layout does not reach the other. Placed later, it is drawn over the unlock popup.
    engine::GameObject& bioObject = UiChild(io_canvas, "BioPopup", {}, kScreenSize);
    BioPopupController& bio = bioObject.AddComponent<BioPopupController>();
    bio.Group = &PopupGroup(bioObject, "Group");
    bio.FoodImage = &UiChild(*bio.Group, "FoodImage", {0.0f, 320.0f}, {300.0f, 300.0f}).AddComponent<engine::Image>();
    bio.FoodName = &UiText(*bio.Group, "FoodName", {0.0f, 80.0f}, kLineSize, kTitleFont * 3 / 4, kInk);
    bio.FoodBio = &UiText(*bio.Group, "FoodBio", {0.0f, -180.0f}, {800.0f, 360.0f}, kLabelFont, kInk);
    UiButton(*bio.Group, "CloseButton", "OK", kCloseButtonAt, kButtonSize, bio, &BioPopupController::ClosePopup);
}

// The spawner and the store button, made with the scene, side by side under the board: the spawner shows the
// dish it brings with its countdown in a bubble, "Board full" while no cell is free, and its hint after a while.
void PlaceBoardButtons(engine::GameObject& io_canvas)
{
    // The scene makes these objects, so each lookup may fail on its own; a missing part is skipped
    // and the others are still laid out.
    engine::GameObject* bottom = io_canvas.FindChild("BottomBar");
    if (bottom == nullptr)
    {
        return;
    }
    if (engine::GameObject* spawner = bottom->FindChild("TapButton"))
    {
        // Silhouette and dish get the same place and size, so swapping one for the other, or
        // fading between them, does not make the picture jump.
        for (const char* picture : {"DishSilhouette", "DishImage"})
        {
            if (engine::GameObject* image = spawner->FindChild(picture))
            {
                Lay(*image, {}, kBoardButtonSize * 0.7f);
            }
        }
        if (engine::GameObject* bubble = spawner->FindChild("TimerBubble"))
        {
            Lay(*bubble, kBubbleAt, kBubbleSize).AddComponent<engine::Image>().SetColor({0.2f, 0.2f, 0.28f, 0.9f});
            // The bubble overlaps the button's corner, so it moves to the end of the siblings to
            // be drawn over the dish pictures.
            bubble->SetAsLastSibling();
            if (engine::GameObject* timer = bubble->FindChild("TimerText"))
            {
                engine::Text& text = *Lay(*timer, {}, kBubbleSize).GetComponent<engine::Text>();
                text.SetFontSize(kHudFont);
                text.SetAlignment(engine::TextAnchor::MiddleCenter);
            }
        }
        // "Board full" under the button; the hint over its top edge, left of the countdown's bubble.
        constexpr float kNoteHeight = 70.0f;
        constexpr float kNoteY = kBoardButtonSize.y * 0.6f;
        constexpr float kHintLeft = -kBoardButtonSize.x * 0.5f;
        // The hint stops 10 pixels short of the bubble's left edge. With a side of 200 the bubble
        // is centred at 90 and starts at 35, so the hint runs from -100 to 25: 125 wide, centred
        // at -37.5.
        constexpr float kHintRight = kBubbleAt.x - kBubbleSize.x * 0.5f - 10.0f;
        // Each entry holds the name of a scene object, the words, and the label's place and size.
        // The label becomes a child of that object, so it appears and disappears with it and needs
        // no code of its own.
        const std::tuple<const char*, const char*, engine::Vector3, engine::Vector2> notes[] = {
            {"FullText", "Board full", {0.0f, -kNoteY}, {kBoardButtonSize.x, kNoteHeight}},
            {"TapFinger", "Tap!", {(kHintLeft + kHintRight) * 0.5f, kNoteY}, {kHintRight - kHintLeft, kNoteHeight}}};
        for (const auto& [name, words, at, size] : notes)
        {
            if (engine::GameObject* note = spawner->FindChild(name))
            {
                Fitted(UiText(*note, "Label", at, size, kLabelFont)).SetText(words);
            }
        }
    }
    if (engine::GameObject* store = bottom->FindChild("StoreButton"))
    {
        UiText(*store, "Label", {}, kBoardButtonSize * kLabelShare, kHudFont).SetText("Store");
        if (engine::GameObject* sticker = store->FindChild("NewSticker"))
        {
            // The sticker's centre is near the button's top-right corner, so about half of it
            // hangs outside. Lay returns the same object, which then gets its red background and
            // its words.
            engine::GameObject& mark =
                Lay(*sticker, {kBoardButtonSize.x * 0.4f, kBoardButtonSize.y * 0.45f}, {140.0f, 70.0f});
            mark.AddComponent<engine::Image>().SetColor({0.85f, 0.15f, 0.2f, 1.0f});
            UiText(mark, "Label", {}, {140.0f, 70.0f}, kLabelFont * 3 / 4).SetText("New!");
        }
    }
}

// The gold store, made with the scene: a panel over the shade with its title, the list of items that scrolls
// under the finger within its viewport, and the close button.
void PlaceStore(engine::GameObject& io_canvas)
{
    constexpr engine::Vector2 kViewportSize{840.0f, 920.0f};
    engine::GameObject* group = io_canvas.FindChild("StorePopup");
    if (group == nullptr)
    {
        return;
    }
    // Over the HUD, under the popups placed after it.
    group->SetAsLastSibling();
    Lay(*group, {}, kScreenSize);
    group->AddComponent<BlockerController>();
    group->AddComponent<engine::Image>().SetColor(kShade);
    // The scroll area and the close button already exist in the group, so a panel added now would
    // come after them and cover them. Moving it to the front of the siblings puts it behind
    // everything.
    engine::GameObject& panel = UiChild(*group, "Panel", {}, kPanelSize);
    panel.AddComponent<engine::Image>().SetSprite(engine::MakeSprite("panel"));
    panel.SetAsFirstSibling();
    UiText(*group, "Title", {0.0f, 570.0f}, kLineSize, kTitleFont, kInk).SetText("Store");
    if (engine::GameObject* scroll = group->FindChild("ScrollArea"))
    {
        // Centred at 40 and 920 high, the viewport spans -420 to 500. The title's box ends at 500
        // and the close button begins at -425, so the list fills the space between them.
        Lay(*scroll, {0.0f, 40.0f}, kViewportSize);
        if (engine::GameObject* content = scroll->FindChild("Content"))
        {
            // Rows 820 wide leave 10 pixels on each side of the 840-wide viewport. The height
            // starts at 0 because it depends on the rows, none of which is laid out here.
            Lay(*content, {}, {kStoreRowSize.x, 0.0f});
            if (auto* rows = content->GetComponent<engine::VerticalLayoutGroup>())
            {
                rows->SetSpacing(20.0f);
                rows->SetPadding(10.0f);
            }
        }
    }
    if (engine::GameObject* close = group->FindChild("CloseButton"))
    {
        // Just the place and the label are given here; no press action is bound to this button,
        // unlike the buttons made with UiButton.
        Lay(*close, kCloseButtonAt, kButtonSize);
        UiText(*close, "Label", {}, kButtonSize * kLabelShare, kLabelFont).SetText("Close");
    }
}

// The rewarded offers: each a popup holder whose Group is the panel shown.
void PlaceOffers(engine::GameObject& io_canvas, engine::GameObject& io_hud)
{
    engine::GameObject& doublerObject = UiChild(io_canvas, "CoinDoublerPopup", {}, kScreenSize);
    // Here the controller goes on the group itself, not on the holder, so it is inactive together
    // with the popup. The fast-coins button can still reach it through a reference.
    engine::GameObject& doublerGroup = PopupGroup(doublerObject, "Group");
    CoinDoublerController& doubler = doublerGroup.AddComponent<CoinDoublerController>();
    // Set before the description is written, since its wording reads the hours back from the
    // controller and so cannot disagree with them.
    doubler.HoursPerDouble = CorePresentation::kDoublerHours;
    doubler.AllowedNumber = CorePresentation::kDoublerAllowed;
    UiText(doublerGroup, "Description", {0.0f, 400.0f}, kLineSize, kLabelFont, kInk)
        .SetText("Watch a video for " + std::to_string(doubler.HoursPerDouble) + " hours of double coins");
    doubler.TimeLeftText = &UiText(doublerGroup, "TimeLeft", {0.0f, 200.0f}, kLineSize, kLabelFont, kInk);
    // The bar fills its track from the left as its horizontal scale grows.
    UiChild(doublerGroup, "BarTrack", {0.0f, 100.0f}, kBarSize)
        .AddComponent<engine::Image>()
        .SetSprite(engine::MakeSprite("Tile"));
    // The left edge is the pivot, so the bar stands at -600 / 2 = -300, where the centred track
    // begins. At a horizontal scale of 0.5 it covers -300 to 0; with a centred pivot it would grow
    // both ways from the middle.
    engine::GameObject& bar = UiChild(doublerGroup, "BarProgress", {-kBarSize.x / 2.0f, 100.0f}, kBarSize);
    bar.GetComponent<engine::RectTransform>()->SetPivot({0.0f, 0.5f});
    doubler.BarProgress = &bar.AddComponent<engine::Image>();
    doubler.BarProgress->SetSprite(engine::MakeSprite("button"));
    // The controller keeps the Button component rather than the object, so it can disable the
    // press while the button stays in view. UiButton adds the component, so the lookup finds one.
    doubler.DoubleButton = UiButton(doublerGroup, "DoubleButton", "Watch x2", {0.0f, -200.0f}, kButtonSize, doubler,
                                    &CoinDoublerController::DoublePressed)
                               .GetComponent<engine::Button>();
    UiButton(doublerGroup, "CloseButton", "No thanks", kCloseButtonAt, kButtonSize, doubler,
             &CoinDoublerController::ClosePopup);
    engine::GameObject& welcomeObject = UiChild(io_canvas, "WelcomePopup", {}, kScreenSize);
    WelcomePopupController& welcome = welcomeObject.AddComponent<WelcomePopupController>();
    // These replace the controller's defaults of 5 and 120 minutes, so the values in force are the
    // ones in CorePresentation.
    welcome.MinMinutes = CorePresentation::kWelcomeMinMinutes;
    welcome.MaxMinutes = CorePresentation::kWelcomeMaxMinutes;
    welcome.Group = &PopupGroup(welcomeObject, "Group");
    UiText(*welcome.Group, "Title", {0.0f, 450.0f}, kLineSize, kLabelFont, kInk)
        .SetText("Welcome back! While you were away you earned");
    // The earned and doubled amounts are left blank here for the controller to fill in when it
    // shows the popup; the wording between them is fixed and is set at once.
    welcome.EarningText = &UiText(*welcome.Group, "Earning", {0.0f, 300.0f}, kLineSize, kLabelFont, kInk);
    welcome.DoubleDescriptionText =
        &UiText(*welcome.Group, "DoubleDescription", {0.0f, 100.0f}, kLineSize, kLabelFont, kInk);
    welcome.DoubleDescriptionText->SetText("Watch a video to double it");
    welcome.DoubleAmountText = &UiText(*welcome.Group, "DoubleAmount", {0.0f, 0.0f}, kLineSize, kLabelFont, kInk);
    welcome.DoubleButton = UiButton(*welcome.Group, "DoubleButton", "Watch x2", {0.0f, -200.0f}, kButtonSize, welcome,
                                    &WelcomePopupController::DoublePressed)
                               .GetComponent<engine::Button>();
    UiButton(*welcome.Group, "CloseButton", "No thanks", kCloseButtonAt, kButtonSize, welcome,
             &WelcomePopupController::ClosePopup);

    engine::GameObject& mysteryObject = UiChild(io_canvas, "MysteryBoxPopup", {}, kScreenSize);
    MysteryBoxController& mystery = mysteryObject.AddComponent<MysteryBoxController>();
    mystery.Group = &PopupGroup(mysteryObject, "Group");
    mystery.FoodImage =
        &UiChild(*mystery.Group, "FoodImage", {0.0f, 330.0f}, {300.0f, 300.0f}).AddComponent<engine::Image>();
    // The animator and the helper share the picture's object, where a receiver of animation events
    // must find its animator. Reveal is the default state, so no trigger is needed, and
    // AnimRevealDone comes at 0.5, the clip's end.
    engine::Animator& reveal = mystery.FoodImage->gameObject().AddComponent<engine::Animator>();
    reveal.AddClip(Clip("Reveal", kMysteryReveal, {{kMysteryReveal, "AnimRevealDone"}}));
    reveal.SetDefaultState("Reveal");
    mystery.FoodImage->gameObject().AddComponent<MysteryBoxHelper>();
    mystery.FoodName = &UiText(*mystery.Group, "FoodName", {0.0f, 100.0f}, kLineSize, kLabelFont, kInk);
    engine::Text& advertText = UiText(*mystery.Group, "AdvertText", {0.0f, 0.0f}, kLineSize, kLabelFont, kInk);
    advertText.SetText("Watch a video to raise it one level");
    // The controller gets the text's object because the line is shown or hidden as a whole; its
    // words do not change.
    mystery.AdvertText = &advertText.gameObject();
    mystery.UpgradeButton = UiButton(*mystery.Group, "UpgradeButton", "Upgrade", {0.0f, -200.0f}, kButtonSize, mystery,
                                     &MysteryBoxController::UpgradePressed)
                                .GetComponent<engine::Button>();
    // The three buttons stack edge to edge: Upgrade from -275 to -125, Continue from -425 to -275
    // and No thanks from -575 to -425. Continue and No thanks both call ClosePopup; Continue
    // starts hidden.
    mystery.ContinueButton = &UiButton(*mystery.Group, "ContinueButton", "Continue", {0.0f, -350.0f}, kButtonSize,
                                       mystery, &MysteryBoxController::ClosePopup);
    mystery.ContinueButton->SetActive(false);
    UiButton(*mystery.Group, "CloseButton", "No thanks", kCloseButtonAt, kButtonSize, mystery,
             &MysteryBoxController::ClosePopup);

    engine::GameObject& prestigeObject = UiChild(io_canvas, "PrestigePopup", {}, kScreenSize);
    PrestigeManager& prestige = prestigeObject.AddComponent<PrestigeManager>();
    prestige.LevelToPrestige = CorePresentation::kLevelToPrestige;
    prestige.IncreasePercent = CorePresentation::kPrestigeIncrease;
    prestige.PrestigePopup = &PopupGroup(prestigeObject, "Group");
    char bonus[16];
    // %g drops trailing zeros, so 1.5 reads "x1.5" and 2 reads "x2". It prints at most six
    // significant digits, which with sign, point and exponent stays well within the 16 bytes.
    std::snprintf(bonus, sizeof(bonus), "%g", static_cast<double>(prestige.IncreasePercent));
    UiText(*prestige.PrestigePopup, "Description", {0.0f, 250.0f}, {800.0f, 400.0f}, kLabelFont, kInk)
        .SetText(std::string("Start the board again from level 1 for a lasting bonus: production x") + bonus +
                 " for each prestige. Watch a video to prestige.");
    prestige.DoPrestigeButton = UiButton(*prestige.PrestigePopup, "DoPrestigeButton", "Prestige", {0.0f, -200.0f},
                                         kButtonSize, prestige, &PrestigeManager::PrestigePressed)
                                    .GetComponent<engine::Button>();
    UiButton(*prestige.PrestigePopup, "CloseButton", "No thanks", kCloseButtonAt, kButtonSize, prestige,
             &PrestigeManager::ClosePrestigePopup);
    // The opening button is on the HUD, below the fast-coins button, and starts hidden along with
    // the medal opposite it. The prestige controller holds both and decides when they appear.
    prestige.PrestigeButton = &UiButton(io_hud, "PrestigeButton", "P", {-460.0f, 640.0f}, kIconSize, prestige,
                                        &PrestigeManager::OpenPrestigePopup);
    prestige.PrestigeButton->SetActive(false);
    prestige.PrestigeMedal = &UiChild(io_hud, "PrestigeMedal", {460.0f, 640.0f}, kIconSize, false);
    prestige.PrestigeMedalText = &UiText(*prestige.PrestigeMedal, "Count", {}, kIconSize, kLabelFont);

    // Completes the button PlaceHud made without an action. UiButton cannot be used, as it would
    // create a second button, so the binding is added by hand with the same check that the target
    // still lives.
    if (engine::GameObject* fastCoins = io_hud.FindChild("FastCoinsButton"))
    {
        fastCoins->AddComponent<ButtonBinding>().Action = [target = engine::ObjectRef<CoinDoublerController>(&doubler)]
        {
            if (target)
            {
                target->OpenPopup();
            }
        };
    }
}
} // namespace

void CorePresentation::Place(engine::GameObject& io_canvas)
{
    // Kept for the converter at the end, which needs both the canvas and its rectangle.
    engine::RectTransform& canvasRect = io_canvas.AddComponent<engine::RectTransform>();
    engine::Canvas& canvas = io_canvas.AddComponent<engine::Canvas>();
    engine::GameObject::Create("EventSystem").AddComponent<engine::EventSystem>();
    PlaceSound();
    // The HUD comes first because three later calls take it, and PlaceOffers also looks up a
    // button inside it. The remaining order is the drawing order: store over HUD, then settings,
    // popups and offers, with the tutorial above them so that its finger can point into an open
    // popup.
    engine::GameObject& hud = PlaceHud(io_canvas);
    PlaceBoardButtons(io_canvas);
    PlaceStore(io_canvas);
    PlaceSettings(io_canvas, hud);
    PlacePopups(io_canvas);
    PlaceOffers(io_canvas, hud);
    PlaceTutorial(io_canvas, hud);

    WorldToCanvas& converter = engine::GameObject::Create("WorldToCanvas").AddComponent<WorldToCanvas>();
    converter.TargetCanvas = &canvas;
    converter.CanvasRect = &canvasRect;
    // The camera is found by name among the scene's objects. If there is none, the converter's
    // camera reference stays unset.
    if (engine::GameObject* camera = engine::GameObject::Find("Main Camera"))
    {
        converter.TargetCamera = camera->GetComponent<engine::Camera>();
    }

    // Over everything until the game has started.
    engine::GameObject& fade = UiChild(io_canvas, "FadePanel", {}, kScreenSize);
    // Created after every other canvas child, since its place among the siblings is what puts it
    // over them; anything added to the canvas later would show through.
    fade.AddComponent<FadePanel>();
    engine::GameObject::Create("BannerManager").AddComponent<BannerManager>();
}

// The four Setup functions each give an animator its clips and the triggers that start them. A
// trigger's name is the link to the code that fires it, so rename both together.
void CorePresentation::SetupTileAnimator(engine::Animator& io_animator)
{
    io_animator.AddClip(Clip("Glow", 0.5f));
    io_animator.AddTransition("glow", "Glow");
}

void CorePresentation::SetupDishAnimator(engine::Animator& io_animator)
{
    io_animator.AddClip(Clip("Merge", 0.3f));
    io_animator.AddTransition("merge", "Merge");
}

void CorePresentation::SetupCoverAnimator(engine::Animator& io_animator)
{
    // The cover wobbles while it waits; the uncover shakes it once more, sounds and removes it.
    io_animator.AddClip(Clip("Idle", 1.5f, {{0.75f, "AnimEventWobble"}}, true));
    // The times divide the clip: the shake at 0, the uncovering at 0.2 while the cover is still
    // moving, and the end event at 0.6, the clip's full length. Shortening the clip below 0.6
    // would leave the last event outside it.
    io_animator.AddClip(
        Clip("Uncover", 0.6f, {{0.0f, "AnimEventWobble"}, {0.2f, "AnimEventUncover"}, {0.6f, "AnimEventUncoverEnd"}}));
    io_animator.AddTransition("uncover", "Uncover");
    // Idle is the default state and loops, so the cover wobbles from the start without a trigger,
    // once every 1.5, until "uncover" is fired.
    io_animator.SetDefaultState("Idle");
}

void CorePresentation::SetupSpawnerAnimator(engine::Animator& io_animator)
{
    io_animator.AddClip(Clip("Tap", 0.2f));
    io_animator.AddTransition("tap", "Tap");
}

engine::Prefab CorePresentation::FullTextTemplate()
{
    return engine::Prefab("FullText",
                          [](engine::GameObject& io_text)
                          {
                              io_text.AddComponent<engine::Text>().SetText("Board full!");
                              // The animator goes on the same object as the controller, where
                              // ReceiveAnimationEvent looks for it. Show starts by itself and
                              // raises AnimEventDone at 1.0, the end of the clip, so the text's
                              // time on screen is set by the clip.
                              engine::Animator& animator = io_text.AddComponent<engine::Animator>();
                              animator.AddClip(Clip("Show", 1.0f, {{1.0f, "AnimEventDone"}}));
                              animator.SetDefaultState("Show");
                              io_text.AddComponent<FullTextController>();
                          });
}

void CorePresentation::LayStoreItem(engine::GameObject& io_item)
{
    // Call this once for each item: it adds an image to the row and labels inside it, and a second
    // call would add them again. The white at 0.45 opacity lets the panel show through between the
    // texts.
    Lay(io_item, {}, kStoreRowSize).AddComponent<engine::Image>().SetColor({1.0f, 1.0f, 1.0f, 0.45f});
    // Accepts a null object or one without a Text and then does nothing, so lookups can be passed
    // straight in. The font size is also the upper limit for best fit, as in Fitted.
    const auto text = [](engine::GameObject* i_object, engine::Vector3 i_at, engine::Vector2 i_size, int i_font,
                         engine::Color i_color, engine::TextAnchor i_alignment)
    {
        if (engine::Text* label = i_object != nullptr ? i_object->GetComponent<engine::Text>() : nullptr)
        {
            Lay(*i_object, i_at, i_size);
            label->SetFontSize(i_font);
            label->SetColor(i_color);
            label->SetAlignment(i_alignment);
            label->SetResizeTextForBestFit(true);
            label->SetResizeTextMaxSize(i_font);
        }
    };
    // The Shown and Hidden parts both fill the whole row and lie on top of each other, so one of
    // them has to be inactive; which one is not decided here.
    if (engine::GameObject* shown = io_item.FindChild("Shown"))
    {
        Lay(*shown, {}, kStoreRowSize);
        if (engine::GameObject* dish = shown->FindChild("Dish"))
        {
            Lay(*dish, {kStoreDishX, 0.0f}, kStoreDishSize);
        }
        // The title's box spans y 10 to 80 and the body's -85 to 5, within the row's -100 to 100.
        // The body hangs from the top of its box, so a single line stays close under the title.
        text(shown->FindChild("Title"), {kStoreTextX, 45.0f}, {360.0f, 70.0f}, kLabelFont, kInk,
             engine::TextAnchor::MiddleLeft);
        text(shown->FindChild("Body"), {kStoreTextX, -40.0f}, {360.0f, 90.0f}, kLabelFont * 2 / 3, kInk,
             engine::TextAnchor::UpperLeft);
        if (engine::GameObject* buy = shown->FindChild("BuyButton"))
        {
            Lay(*buy, {kBuyButtonX, 0.0f}, kBuyButtonSize);
            text(buy->FindChild("Price"), {}, kBuyButtonSize * kLabelShare, kLabelFont, engine::Color::White(),
                 engine::TextAnchor::MiddleCenter);
        }
        // A marker of zero size for the "Board full!" text. It lies 120 above the button's centre,
        // which is 60 above its top edge, so the text does not hide the price.
        if (engine::GameObject* position = shown->FindChild("FullTextPosition"))
        {
            Lay(*position, {kBuyButtonX, kBuyButtonSize.y}, {});
        }
        // The dish's biography: a small mark on the picture's corner.
        if (engine::GameObject* bio = shown->FindChild("BioButton"))
        {
            // The dish's top-right corner is at (-240, 80). The mark is centred just inside it at
            // (-250, 70) and reaches up to y 98, so it stays within the row, whose edge is at 100.
            constexpr engine::Vector2 kBioSize{56.0f, 56.0f};
            Lay(*bio, {kStoreDishX + 70.0f, 70.0f}, kBioSize)
                .AddComponent<engine::Image>()
                .SetColor({0.2f, 0.35f, 0.6f, 1.0f});
            UiText(*bio, "Label", {}, kBioSize, kLabelFont * 2 / 3).SetText("i");
        }
    }
    if (engine::GameObject* hidden = io_item.FindChild("Hidden"))
    {
        Lay(*hidden, {}, kStoreRowSize);
        if (engine::GameObject* dish = hidden->FindChild("Dish"))
        {
            // The locked dish shows as its silhouette.
            Lay(*dish, {kStoreDishX, 0.0f}, kStoreDishSize)
                .GetComponent<engine::Image>()
                ->SetColor({0.0f, 0.0f, 0.0f, 0.8f});
        }
        // Centred at -20 + 60 = 40 and 480 wide, the box runs from -200 to 280. It begins at the
        // same left edge as the titles and extends over the column where the buy button would be.
        UiText(*hidden, "Locked", {kStoreTextX + 60.0f, 0.0f}, {480.0f, 90.0f}, kLabelFont, kInk).SetText("Locked");
    }
}
