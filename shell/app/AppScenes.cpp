/*
 * Builds the app's scenes in code and registers a builder for them by name. The splash builder
 * first creates the objects that outlive its scene, namely the service managers, the profile, its
 * tables and a boot sequence, and then the splash canvas; the terms and meta builders create just
 * what their own scenes need. Helpers make kept objects, canvases and anchored children, and the
 * builders then wire the components to each other through their public fields. Parents have to be
 * laid out before their children, whose positions are worked out from the parent's size.
 */
#include "shell/app/AppScenes.h"

#include "ads/admob/GoogleAdMobServiceHook.h"
#include "ads/app/QuellmoorAdManager.h"
#include "analytics/attribution/QuellmoorAppAttributionManager.h"
#include "analytics/attribution/SingularServiceHook.h"
#include "analytics/catalogue/AnalyticsEventData.h"
#include "analytics/catalogue/AnalyticsParameterData.h"
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "analytics/firebase/FirebaseAnalyticsServiceHook.h"
#include "analytics/firebase/FirebaseManager.h"
#include "analytics/remoteconfig/FirebaseRemoteConfigProvider.h"
#include "analytics/service/SessionManager.h"
#include "analytics/telemetry/Analytics.h"
#include "core/time/NTPTime.h"
#include "core/toolbox/engineutils/KeepAliveComponents.h"
#include "engine/device/Screen.h"
#include "engine/io/Resources.h"
#include "engine/kits/attribution/AttributionKitObject.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/render/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/CoreScene.h"
#include "game/economy/AnalyticsProfile.h"
#include "game/economy/DataManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/presentation/ButtonBinding.h"
#include "shell/app/GlobalManager.h"
#include "shell/app/NetworkSettings.h"
#include "shell/boot/BootSeq.h"
#include "shell/boot/SimpleBootSequence.h"
#include "shell/boot/SplashSceneManager.h"
#include "shell/boot/SplashViews.h"
#include "shell/bundles/AssetBundleSystem.h"
#include "shell/devtools/DevTools.h"
#include "shell/performance/GameLevelDevicePerformanceMonitor.h"
#include "shell/scenes/ConsentScreens.h"
#include "shell/scenes/SceneNames.h"
#include "shell/tos/UITOSPopup.h"
#include "shell/ui/TextLabelRef.h"
#include "shell/ui/UILoadingSpinner.h"

#include <string>

namespace
{
// BuildTOS gives the button this name and TermsAcceptButton looks it up again, so both have to use
// the same constant.
constexpr const char* kAcceptButton = "AcceptButton";

// A missing resource gives empty text rather than a failure, so the scene is still built and the
// receiver has to cope with an empty string.
std::string ResourceText(std::string_view i_name)
{
    const auto asset = engine::Resources::Load(i_name);
    return asset ? asset->Text() : std::string();
}

// For objects that must survive the unloading of the scene that creates them. Anything made with
// plain Create belongs to its scene.
engine::GameObject& KeptObject(std::string i_name)
{
    engine::GameObject& object = engine::GameObject::Create(std::move(i_name));
    object.AddComponent<Quellmoor::Toolbox::EngineUtils::KeepAlive>();
    return object;
}

// A screen-overlay canvas, laid out at once: its children take their places while the scene is built, before
// the canvas's own Awake fits it to the screen.
engine::GameObject& CanvasObject(std::string i_name)
{
    engine::GameObject& canvas = engine::GameObject::Create(std::move(i_name));
    // The size has to be set before any UiChild call on this canvas, because the child's position
    // is computed from it.
    canvas.AddComponent<engine::RectTransform>().SetSizeDelta(
        {static_cast<float>(engine::Screen::Width()), static_cast<float>(engine::Screen::Height())});
    canvas.AddComponent<engine::Canvas>();
    return canvas;
}

// Creates a child that covers the given fractions of its parent, from the lower left corner (0, 0)
// to the upper right (1, 1). With a size delta of zero the anchors alone decide its size. The
// position is computed once, here, so the parent must already have its final anchors and size.
engine::GameObject& UiChild(engine::GameObject& io_parent, std::string i_name, engine::Vector2 i_anchorMin,
                            engine::Vector2 i_anchorMax)
{
    engine::GameObject& child = engine::GameObject::Create(std::move(i_name), &io_parent);
    auto& rect = child.AddComponent<engine::RectTransform>();
    rect.SetAnchorMin(i_anchorMin);
    rect.SetAnchorMax(i_anchorMax);
    rect.SetSizeDelta({0.0f, 0.0f});
    // The child's pivot (its centre) sits at the centre of its anchored span of the parent's rectangle.
    if (const auto* parentRect = io_parent.GetComponent<engine::RectTransform>())
    {
        const engine::Vector2 parentSize = engine::RectTransformUtility::Size(*parentRect);
        const engine::Vector2 pivot = parentRect->pivot();
        // With a parent of 1000 by 2000 and its pivot at (0.5, 0.5), anchors (0.2, 0.5) to (0.8,
        // 0.8) have their centre at (0.5, 0.65), which puts the child at (0, 300).
        child.transform().SetLocalPosition({((i_anchorMin.x + i_anchorMax.x) * 0.5f - pivot.x) * parentSize.x,
                                            ((i_anchorMin.y + i_anchorMax.y) * 0.5f - pivot.y) * parentSize.y, 0.0f});
    }
    return child;
}

// Network time, from the deployment's endpoints.
void PlaceNetworkTime(engine::GameObject& io_root)
{
    const NetworkEndpoints endpoints = NetworkEndpoints::Load();
    auto& time = io_root.AddComponent<Brisko::Toolbox::TimeUtils::NTPTime>();
    time.m_NTPServer = endpoints.m_sNTPHost;
    time.m_NTPPort = endpoints.m_NTPPort;
    time.m_HTTPServerURL = endpoints.m_sHTTPSDateURL;
}

// The app's analytics manager comes first, so that every later reader (telemetry among them) finds it
// and none creates a generic one.
void PlaceAnalytics(engine::GameObject& io_root)
{
    using namespace Quellmoor::Services::Analytics;
    auto& hook =
        io_root.AddComponent<Brisko::ServiceProviders::TavrikAdaptersFirebaseAnalytics::FirebaseAnalyticsServiceHook>();
    auto& manager = io_root.AddComponent<QuellmoorAnalyticsManager>();
    // Hook and manager sit on the same object, so neither is left pointing at a component whose
    // object has gone before its own.
    manager.m_analyticsServiceProviders.push_back(&hook);
    manager.m_bUseDefaultSaverAndLoader = true;
    io_root.AddComponent<Brisko::ServiceProviders::TavrikAdaptersFirebase::FirebaseManager>();
    io_root.AddComponent<Brisko::ServiceProviders::TavrikAdaptersFirebase::QuellmoorFirebaseManager>();
    io_root.AddComponent<Brisko::Services::RemoteConfig::FirebaseRemoteConfigProvider>()
        .m_remoteConfigConnectionSettings.SKU = std::string(AppScenes::kRemoteConfigSku);
    // Given the manager directly, so telemetry reports through the same one as the rest of the
    // app.
    io_root.AddComponent<Brisko::Services::Telemetry::Analytics>().m_analyticsMang = &manager;
    // The parameter and event descriptions are passed on as XML text; without the resource the
    // component receives an empty string.
    io_root.AddComponent<AnalyticsWrap2::AnalyticsParameterData>().SetParametersStructureXML(
        ResourceText(AnalyticsWrap2::AnalyticsParameterData::kDefaultResourceName));
    io_root.AddComponent<AnalyticsWrap2::AnalyticsEventData>().SetEventStructureXML(
        ResourceText(AnalyticsWrap2::AnalyticsEventData::kDefaultResourceName));
    io_root.AddComponent<Quellmoor::Features::SessionManagement::SessionManager>();
}

void PlaceAdvertsAndAttribution(engine::GameObject& io_root)
{
    auto& adHook = io_root.AddComponent<Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobServiceHook>();
    adHook.Settings->AssetSourceType = Brisko::Toolbox::AssetUtils::EAssetSourceType::ENGINE_DEFAULT_RESOURCES_DIR;
    auto& ads = io_root.AddComponent<Quellmoor::Services::Ads::QuellmoorAdManager>();
    // The same hook is entered twice, in the list of providers and as the primary one. Replacing
    // it means changing both.
    ads.AdServiceProviders.push_back(&adHook);
    ads.PrimaryAdProviderHook = &adHook;
    auto& singular = io_root.AddComponent<Brisko::ServiceProviders::TavrikAdaptersSingular::SingularServiceHook>();
    // A reference, so the assignments below change the hook's own settings and not a copy.
    auto& singularSettings = *singular.m_settings.m_singularConnectionSettings;
    // The template pairs a name with a function that adds the kit component to the object it is
    // given, so no ready-made asset is needed.
    singularSettings.m_singularPluginMangTemplate =
        engine::Prefab("SingularKit", [](engine::GameObject& io_kit)
                       { io_kit.AddComponent<engine::kits::attribution::AttributionKitObject>(); });
    // The root is a kept object, so whatever is parented to it stays when the splash scene is
    // unloaded.
    singularSettings.m_parentObjForSingularInst = &io_root;
    auto& attribution = io_root.AddComponent<Quellmoor::Services::AppAttribution::QuellmoorAppAttributionManager>();
    attribution.m_appAttributionServiceProviders.push_back(&singular);
    attribution.m_bUseDefaultSaverAndLoader = true;
}

// The profile and its tables live for the whole run; the start-up routine loads them.
void PlaceProfile()
{
    KeptObject("PlayerProfile").AddComponent<PlayerProfile>();
    DataManager& data = KeptObject("DataManager").AddComponent<DataManager>();
    // Only the raw text is handed over here; it has to be in place before the start-up routine
    // reads the tables.
    data.LevelDataFile = ResourceText("LevelData");
    data.GoldDataFile = ResourceText("GoldData");
    KeptObject("AnalyticsProfile").AddComponent<AnalyticsProfile>();
}

constexpr engine::Color kInk{0.3f, 0.2f, 0.12f, 1.0f}; // text on the light panel
constexpr int kBodyFont = 56;
constexpr int kLabelFont = 52;

// Returns the text so that a caller can chain what differs, such as the colour of the terms body
// or the best fit of a button label.
engine::Text& CentredText(engine::GameObject& io_object, std::string i_text, int i_fontSize)
{
    engine::Text& text = io_object.AddComponent<engine::Text>();
    text.SetText(std::move(i_text));
    text.SetFontSize(i_fontSize);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    return text;
}

// A labelled button.
template <class T>
void BindButton(engine::GameObject& io_button, std::string i_label, void (T::*i_action)(), T& io_target)
{
    io_button.AddComponent<engine::Button>();
    // The label spans the whole button, and best fit adapts the font size to that space, so a
    // longer label such as "Privacy policy" needs no size of its own.
    CentredText(UiChild(io_button, "Label", {0.0f, 0.0f}, {1.0f, 1.0f}), std::move(i_label), kLabelFont)
        .SetResizeTextForBestFit(true);
    // The action keeps an ObjectRef instead of the bare reference, and looks the target up on each
    // press. If the target has been destroyed by then, the press does nothing.
    io_button.AddComponent<ButtonBinding>().Action = [target = engine::ObjectRef<T>(&io_target), i_action]
    {
        if (T* live = target.Get())
        {
            (live->*i_action)();
        }
    };
}

// Creates the splash canvas with its views and hands them to the SplashSceneManager through its
// fields. A new view needs such an assignment too, since creating it alone does not make it known
// to the manager.
void PlaceSplashViews()
{
    engine::GameObject& canvas = CanvasObject("SplashCanvas");
    SplashSceneManager& manager = canvas.AddComponent<SplashSceneManager>();
    manager.m_simpleBootSequence = &canvas.AddComponent<SimpleBootSequence>();

    engine::GameObject& panelObject = UiChild(canvas, "SplashPanel", {0.0f, 0.0f}, {1.0f, 1.0f});
    SplashPanel& panel = panelObject.AddComponent<SplashPanel>();
    // The camera is an object of its own in the scene, not a child of the canvas, so hiding the
    // panel does not switch it off with the rest.
    panel.m_splashSceneCamera = &engine::GameObject::Create("SplashCamera");
    panel.m_splashLogoCanvasGroup =
        &UiChild(panelObject, "Logo", {0.2f, 0.5f}, {0.8f, 0.8f}).AddComponent<engine::CanvasGroup>();
    engine::GameObject& spinner = UiChild(panelObject, "LoadingSpinner", {0.4f, 0.1f}, {0.6f, 0.2f});
    // Added ahead of the spinner component, so it is already on the object when that one arrives.
    // The version label below follows the same order with its Text and TextLabelRef.
    spinner.AddComponent<engine::Animator>();
    panel.m_splashLoadingSpinner = &spinner.AddComponent<Quellmoor::Toolbox::UI::UILoadingSpinner>();
    manager.m_splashPanel = &panel;

    // A strip along the bottom edge: on a canvas 2000 high it takes the lowest 100, with a margin
    // of 2 percent of the width on either side.
    engine::GameObject& label = UiChild(canvas, "VersionLabel", {0.02f, 0.0f}, {0.98f, 0.05f});
    label.AddComponent<engine::Text>();
    manager.m_lblGameVersion = &label.AddComponent<Quellmoor::Toolbox::UI::TextLabelRef>();

    // This popup and the retry popup both span the whole canvas, and both are switched off once
    // built so that they do not cover the splash panel from the start.
    engine::GameObject& update = UiChild(canvas, "ForceAppUpdatePopup", {0.0f, 0.0f}, {1.0f, 1.0f});
    manager.m_forceAppUpdatePopup = &update.AddComponent<ForceAppUpdatePopup>();
    update.SetActive(false);
    engine::GameObject& retry = UiChild(canvas, "ConnectionRetryPopup", {0.0f, 0.0f}, {1.0f, 1.0f});
    ConnectionRetryPopup& retryPopup = retry.AddComponent<ConnectionRetryPopup>();
    // The button belongs to the popup's object, so it appears and disappears with it.
    BindButton(UiChild(retry, "RetryButton", {0.3f, 0.4f}, {0.7f, 0.5f}), "Retry",
               &ConnectionRetryPopup::OnNoConnectionRetryButtonTapped, retryPopup);
    manager.m_connectionRetryPopup = &retryPopup;
    retry.SetActive(false);

    // The task-graph boot outlives the splash scene it unloads; nothing starts it on this road.
    BootSeq& boot = KeptObject("BootSeq").AddComponent<BootSeq>();
    // The core scene stands before the meta scene in this list.
    boot.m_scenesToLoadNext = {std::string(CoreScene::kName), std::string(SceneNames::META_MASTER_SCENE)};
    manager.m_bootSequence = &boot;
}

// The services share one kept object, where they can find each other as components. The canvas is
// not kept and goes away with the splash scene, so nothing that must last for the whole run may be
// placed on it.
void BuildSplash(engine::Scene)
{
    engine::GameObject& root = KeptObject("GlobalManager");
    PlaceNetworkTime(root);
    PlaceAnalytics(root);
    PlaceAdvertsAndAttribution(root);
    // Last: it finds the managers above on its object and adds the others.
    root.AddComponent<Quellmoor::Global::GlobalManager>();
    PlaceProfile();
    PlaceSplashViews();
}

void BuildTOS(engine::Scene)
{
    engine::GameObject& canvas = CanvasObject("TOSCanvas");
    // The buttons of this scene depend on an EventSystem for their input, so the canvas brings one
    // along.
    canvas.AddComponent<engine::EventSystem>();
    TOSSceneManager& manager = canvas.AddComponent<TOSSceneManager>();
    engine::GameObject& popupObject = UiChild(canvas, "TOSConsentPopup", {0.1f, 0.2f}, {0.9f, 0.8f});
    TOSConsentPopup& popup = popupObject.AddComponent<TOSConsentPopup>();
    popup.PrivacyUrl = std::string(AppScenes::kPrivacyUrl);
    popupObject.AddComponent<engine::Image>().SetSprite(engine::MakeSprite("panel"));
    // The body ends at 0.4 of the popup's height and the buttons reach up to 0.3, which leaves a
    // gap between them.
    CentredText(UiChild(popupObject, "Body", {0.05f, 0.4f}, {0.95f, 0.95f}),
                "Please read and accept our terms of service and privacy policy to play.", kBodyFont)
        .SetColor(kInk);
    // Anchors are fractions of the direct parent, not of the screen. On a canvas 1000 wide the
    // popup spans 0.1 to 0.9, or 800, and this button 0.55 to 0.95 of that, or 320.
    engine::GameObject& accept = UiChild(popupObject, kAcceptButton, {0.55f, 0.05f}, {0.95f, 0.3f});
    BindButton(accept, "Accept", &TOSConsentPopup::OnAcceptBtnPressed, popup);
    engine::GameObject& policy = UiChild(popupObject, "PolicyButton", {0.05f, 0.05f}, {0.45f, 0.3f});
    BindButton(policy, "Privacy policy", &TOSConsentPopup::OnViewPolicyBtnPressed, popup);
    // The popup starts hidden; the scene manager receives the reference through which it can be
    // shown.
    popupObject.SetActive(false);
    manager.TOSConsentPopupInst = &popup;
}

void BuildMeta(engine::Scene)
{
    engine::GameObject& meta = engine::GameObject::Create("MetaMasterSceneManager");
    MetaMasterSceneManager& manager = meta.AddComponent<MetaMasterSceneManager>();
    // Created as a child of the manager's object, so the panel is destroyed together with the
    // manager that refers to it.
    manager.EngineEditorDummyAdsParentPanel = &engine::GameObject::Create("EngineEditorDummyAdsParentPanel", &meta);
}
} // namespace

void AppScenes::Register()
{
    // The content-bundle settings: the shipped bundles of the streaming-assets folder.
    using Brisko::GameFeatures::AssetBundleSystem::AssetBundleSystem;
    // Settings that are already registered are left alone, so a repeated call, or a caller that
    // put its own settings in place first, does not lose them.
    if (!engine::Resources::GetSettingsAsset<AssetBundleSystem>(std::string(AssetBundleSystem::StaticTypeName())))
    {
        engine::Resources::SetSettingsAsset<AssetBundleSystem>(std::string(AssetBundleSystem::StaticTypeName()),
                                                               std::make_shared<AssetBundleSystem>());
    }
    // Only the builder is stored at this point; the objects come into being when the scene is
    // opened.
    engine::SceneManager::RegisterScene(std::string(SceneNames::SPLASH_SCENE), BuildSplash);
    engine::SceneManager::RegisterScene(std::string(SceneNames::TOS_SCENE), BuildTOS);
    engine::SceneManager::RegisterScene(std::string(SceneNames::META_MASTER_SCENE), BuildMeta);
    // Wrapped in a lambda because two steps make up this scene: the core scene builds itself, and
    // then the performance monitor is placed in the same scene with its lowest frame-rate target.
    engine::SceneManager::RegisterScene(
        std::string(CoreScene::kName),
        [](engine::Scene i_scene)
        {
            CoreScene::Build(i_scene);
            Quellmoor::Features::Level::GameLevelDevicePerformanceMonitor::PlaceIn(
                i_scene, Quellmoor::Features::Level::GameLevelDevicePerformanceMonitor::kMinFPSTarget);
        });
    Quellmoor::Features::TOS::UITOSPopup::RegisterScene();
#if SKILLET_DEV_TOOLS
    // Compiled in only if the macro has a nonzero value; an undefined macro counts as zero, which
    // leaves the scene unregistered.
    Quellmoor::Features::DevToolsNS::DevTools::RegisterScene();
#endif
}

// Null when no terms popup is found, and also when the popup has no child of the shared name, so
// callers have to check the result.
engine::GameObject* AppScenes::TermsAcceptButton()
{
    const TOSConsentPopup* popup = engine::FindObjectOfType<TOSConsentPopup>();
    return popup != nullptr ? popup->gameObject().FindChild(kAcceptButton) : nullptr;
}
