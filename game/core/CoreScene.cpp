/*
 * Builds the playing scene in code: camera, board managers, bottom bar, store popup and game
 * manager, plus the templates for tiles, dishes and store items. BuildCore does the work; Register
 * hands it to the scene manager under the scene's name, and Build runs it directly. Small helpers
 * create the widgets, which are then assigned to the fields of the component that drives them.
 * PlaceProfileServices stands apart: it creates the game data and player profile objects, which
 * outlive a scene load.
 */
#include "game/core/CoreScene.h"

#include "engine/io/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "game/board/DishCoverScript.h"
#include "game/board/ElementManager.h"
#include "game/board/TapButton.h"
#include "game/board/TileManager.h"
#include "game/board/TileScript.h"
#include "game/core/CoreLinks.h"
#include "game/core/GameManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/presentation/ButtonBinding.h"
#include "game/presentation/CameraManager.h"
#include "game/presentation/CorePresentation.h"
#include "game/presentation/InputManager.h"
#include "game/presentation/UiLayout.h"
#include "game/store/StoreButtonController.h"
#include "game/store/StoreManager.h"

#include <string>

namespace
{
// Covers are numbered from zero, so six of them means cover_0 to cover_5.
constexpr int kCoverCount = 6;
constexpr engine::Vector2 kBottomButton{CoreScene::kBottomButtonSide, CoreScene::kBottomButtonSide};

// A missing asset gives an empty string, with no error, so whatever reads StoreData, LevelData or
// GoldData can be handed empty text.
std::string ResourceText(std::string_view i_name)
{
    const auto asset = engine::Resources::Load(i_name);
    return asset ? asset->Text() : std::string();
}

engine::GameObject& Child(engine::GameObject& io_parent, std::string i_name, bool i_bActive = true)
{
    engine::GameObject& child = engine::GameObject::Create(std::move(i_name), &io_parent);
    child.SetActive(i_bActive);
    return child;
}

// A UI rectangle at its place (pixels from the parent's pivot), so that the finger can hit its button.
engine::GameObject& UiRect(engine::GameObject& io_object, engine::Vector3 i_at, engine::Vector2 i_size)
{
    io_object.transform().SetLocalPosition(i_at);
    io_object.AddComponent<engine::RectTransform>().SetSizeDelta(i_size);
    return io_object;
}

// Returns the new component instead of its object, so the result can go straight into a
// controller's field.
template <class T>
T& Widget(engine::GameObject& io_parent, std::string i_name)
{
    return Child(io_parent, std::move(i_name)).AddComponent<T>();
}

// Makes the object a button that runs the action. Call it once per object, since it adds a Button
// on each call.
void Bind(engine::GameObject& io_button, std::function<void()> i_action)
{
    io_button.AddComponent<engine::Button>();
    io_button.AddComponent<ButtonBinding>().Action = std::move(i_action);
}

} // namespace

engine::Prefab CoreScene::TileTemplate()
{
    return engine::Prefab("Tile",
                          [](engine::GameObject& io_root)
                          {
                              io_root.SetLayer(CoreScene::kTileLayer);
                              // The collider goes on before TileScript, whose Awake looks it up; a
                              // tile without one would never show its highlight.
                              io_root.AddComponent<engine::BoxCollider2D>();
                              io_root.AddComponent<engine::SpriteRenderer>();
                              CorePresentation::SetupTileAnimator(io_root.AddComponent<engine::Animator>());
                              TileScript& tile = io_root.AddComponent<TileScript>();
                              tile.TileBase = &Child(io_root, "Base");
                              // The marker and the highlight start inactive because TileScript
                              // switches them on only when asked; otherwise a new tile would show
                              // both until the first event reached it.
                              tile.TileSame = &Child(io_root, "Same", false);
                              tile.TileHighlight = &Child(io_root, "Highlight", false);
                          });
}

engine::Prefab CoreScene::DishTemplate()
{
    return engine::Prefab("Dish",
                          [](engine::GameObject& io_root)
                          {
                              io_root.SetLayer(CoreScene::kElementLayer);
                              io_root.AddComponent<engine::BoxCollider2D>();
                              CorePresentation::SetupDishAnimator(io_root.AddComponent<engine::Animator>());
                              ElementScript& dish = io_root.AddComponent<ElementScript>();
                              // The cover and the picture are separate children with their own
                              // renderers, so one can be animated or hidden without the other. The
                              // dish learns of them through the two assignments at the end.
                              engine::GameObject& cover = Child(io_root, "Cover");
                              cover.AddComponent<engine::SpriteRenderer>();
                              CorePresentation::SetupCoverAnimator(cover.AddComponent<engine::Animator>());
                              cover.AddComponent<DishCoverScript>();
                              engine::GameObject& picture = Child(io_root, "Element");
                              picture.AddComponent<engine::SpriteRenderer>();
                              dish.Cover = &cover;
                              dish.Element = &picture;
                          });
}

// Fills both sprite lists so that the index equals the number in the sprite's name: level 3 finds
// dish_3 at index 3. The lists are cleared first, so a second call replaces the sprites instead of
// shifting them.
void CoreScene::SetBoardSprites(ElementManager& io_elements)
{
    io_elements.ElementsSprites.clear();
    // The bound is inclusive: the highest level needs a sprite too, which makes the list one
    // longer than m_maxEltLevel.
    for (int level = 0; level <= PlayerProfile::m_maxEltLevel; ++level)
    {
        io_elements.ElementsSprites.push_back(engine::MakeSprite("dish_" + std::to_string(level)));
    }
    io_elements.CoverSprites.clear();
    for (int cover = 0; cover < kCoverCount; ++cover)
    {
        io_elements.CoverSprites.push_back(engine::MakeSprite("cover_" + std::to_string(cover)));
    }
}

namespace
{
engine::Prefab StoreItemTemplate()
{
    return engine::Prefab("StoreAsset",
                          [](engine::GameObject& io_root)
                          {
                              io_root.AddComponent<engine::RectTransform>();
                              // The two groups are the item's two appearances, and each has its
                              // own Dish image. Price, title and body exist only in the shown
                              // group.
                              engine::GameObject& shown = Child(io_root, "Shown");
                              engine::GameObject& hidden = Child(io_root, "Hidden");
                              engine::GameObject& buy = Child(shown, "BuyButton");
                              // The buy button gets a plain Button, without Bind, because the item
                              // script receives the button itself through BuyButton.
                              engine::Button& button = buy.AddComponent<engine::Button>();
                              StoreAssetScript& item = io_root.AddComponent<StoreAssetScript>();
                              item.ShownGroup = &shown;
                              item.HiddenGroup = &hidden;
                              item.BuyButton = &button;
                              item.ButtonText = &Widget<engine::Text>(buy, "Price");
                              item.AssetSprite = &Widget<engine::Image>(shown, "Dish");
                              item.HiddenAssetSprite = &Widget<engine::Image>(hidden, "Dish");
                              item.AssetTitleText = &Widget<engine::Text>(shown, "Title");
                              item.AssetBodyText = &Widget<engine::Text>(shown, "Body");
                              item.FullTextPosition = &Child(shown, "FullTextPosition");
                              item.FullTextTemplate = CorePresentation::FullTextTemplate();
                              // The handler holds an ObjectRef to this very item and tests it
                              // before the call, so a press after the item is destroyed does
                              // nothing.
                              Bind(Child(shown, "BioButton"),
                                   [ref = engine::ObjectRef<StoreAssetScript>(&item)]
                                   {
                                       if (ref)
                                       {
                                           ref->BioButtonPressed();
                                       }
                                   });
                              // Layout comes last, when the item's whole tree exists.
                              CorePresentation::LayStoreItem(io_root);
                          });
}

void BuildCore(engine::Scene)
{
    // Names the same layer numbers that the dish and tile templates put on their roots, so a
    // lookup by name finds those objects.
    engine::LayerMask::SetLayerName(CoreScene::kElementLayer, "Element");
    engine::LayerMask::SetLayerName(CoreScene::kTileLayer, "Tile");

    engine::GameObject& cameraObject = engine::GameObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    // Ten units off the z = 0 plane in which the tile manager gives the camera target.
    cameraObject.transform().SetPosition({0.0f, 0.0f, -10.0f});
    cameraObject.AddComponent<engine::Camera>();

    // CoreLinks is created ahead of the managers, the input and the store, whose requests it
    // answers.
    engine::GameObject& links = engine::GameObject::Create("CoreLinks");
    links.AddComponent<CoreLinks>();

    // The tile manager before the camera manager: its handlers of the level-up popup's close and of
    // the prestige's end must run first.
    TileManager& tiles = engine::GameObject::Create("TileManager").AddComponent<TileManager>();
    // Assigned once AddComponent has returned, so code that runs inside that call still sees an
    // empty template.
    tiles.TileTemplate = CoreScene::TileTemplate();
    engine::GameObject::Create("CameraManager").AddComponent<CameraManager>();

    ElementManager& elements = engine::GameObject::Create("ElementManager").AddComponent<ElementManager>();
    elements.ElementRoot = &engine::GameObject::Create("ElementRoot");
    elements.ElementTemplate = CoreScene::DishTemplate();
    CoreScene::SetBoardSprites(elements);

    engine::GameObject::Create("InputManager").AddComponent<InputManager>();

    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    // The bottom bar: the spawner and the store button.
    engine::GameObject& bottomBar =
        UiRect(Child(canvas, "BottomBar"), {0.0f, CoreScene::kBottomBarY}, {1080.0f, 300.0f});
    // The spawner's place is measured from the bar's pivot, as is the store button's, so moving
    // the bar moves both.
    engine::GameObject& spawner = UiRect(Child(bottomBar, "TapButton"), {CoreScene::kSpawnerX, 0.0f}, kBottomButton);
    // TapButton is added to this object only further down; that works because the handler looks it
    // up on each tap.
    Bind(spawner,
         []
         {
             if (TapButton* button = TapButton::Instance())
             {
                 button->ButtonTapped();
             }
         });
    TapButton& tap = spawner.AddComponent<TapButton>();
    // The bubble must be assigned before the next line dereferences it. The text hangs under the
    // bubble, so hiding the bubble hides the text as well.
    tap.TimerBubble = &Child(spawner, "TimerBubble");
    tap.TimerText = &Widget<engine::Text>(*tap.TimerBubble, "TimerText");
    RectSize& mask = Widget<RectSize>(spawner, "DishButtonMask");
    mask.SetSize(160.0f, 160.0f);
    tap.DishButtonMask = &mask;
    // Created inactive, like the tap finger and the two masks below, so none of them shows until
    // something activates it.
    tap.FullTextGO = &Child(spawner, "FullText", false);
    tap.ButtonAnimator = &spawner.AddComponent<engine::Animator>();
    CorePresentation::SetupSpawnerAnimator(*tap.ButtonAnimator);
    tap.DishSilhouette = &Widget<engine::Image>(spawner, "DishSilhouette");
    tap.DishImage = &Widget<engine::Image>(spawner, "DishImage");
    tap.TapFinger = &Child(spawner, "TapFinger", false);
    tap.MysteryMask = &Child(spawner, "MysteryMask", false);
    tap.FasterMask = &Child(spawner, "FasterMask", false);
    tap.TapPerDish = CoreScene::kTapPerDish;
    tap.MysteryChance = CoreScene::kMysteryChance;
    tap.TapFingerHintDelay = CoreScene::kTapFingerHintDelay;

    engine::GameObject& storeButton =
        UiRect(Child(bottomBar, "StoreButton"), {CoreScene::kStoreButtonX, 0.0f}, kBottomButton);
    Bind(storeButton,
         []
         {
             if (StoreManager* store = StoreManager::Instance())
             {
                 store->OpenStore();
             }
         });
    storeButton.AddComponent<StoreButtonController>().NewSticker = &Child(storeButton, "NewSticker", false);

    // The manager sits on its own object outside the popup, so it stays active while the popup
    // group is hidden.
    StoreManager& store = engine::GameObject::Create("StoreManager").AddComponent<StoreManager>();
    // Inactive from the start, so the scene opens with the store closed.
    engine::GameObject& group = Child(canvas, "StorePopup", false);
    store.Group = &group;
    engine::GameObject& scroll = Child(group, "ScrollArea");
    scroll.AddComponent<engine::RectTransform>();
    // Clips the items that are scrolled out of the area.
    scroll.AddComponent<engine::RectMask>();
    store.ScrollArea = &scroll.AddComponent<engine::ScrollRect>();
    // The items stack down from the content's top as they are built.
    engine::GameObject& content = Child(scroll, "Content");
    engine::RectTransform& contentRect = content.AddComponent<engine::RectTransform>();
    // A pivot at the top centre keeps the top edge in place while the list grows: content 900 high
    // reaches from 0 down to -900, where a centred pivot would spread it from 450 to -450.
    contentRect.SetPivot({0.5f, 1.0f});
    content.AddComponent<engine::VerticalLayoutGroup>();
    // The content needs its RectTransform before the scroll area can be given it.
    store.ScrollArea->SetContent(&contentRect);
    store.StoreContent = &content;
    store.StoreAssetTemplate = StoreItemTemplate();
    store.StoreDataFile = ResourceText("StoreData");
    store.StoreViewsForAd = CoreScene::kStoreViewsForAd;
    Bind(Child(group, "CloseButton"),
         []
         {
             if (StoreManager* manager = StoreManager::Instance())
             {
                 manager->CloseStore();
             }
         });

    engine::GameObject::Create("GameManager").AddComponent<GameManager>();
    // Runs last and receives the canvas with the bottom bar and the store popup already under it.
    CorePresentation::Place(canvas);
}
} // namespace

// Only registers the builder; no object is created until the scene manager runs it.
void CoreScene::Register()
{
    engine::SceneManager::RegisterScene(std::string(kName), BuildCore);
}

void CoreScene::Build(engine::Scene i_scene)
{
    BuildCore(i_scene);
}

// Can be called again: each service is created only when its instance is missing, and
// DontDestroyOnLoad keeps it through scene changes. The two checks are independent, so one service
// can be added while the other is left as it is.
void CoreScene::PlaceProfileServices()
{
    if (DataManager::Instance() == nullptr)
    {
        engine::GameObject& object = engine::GameObject::Create("DataManager");
        engine::DontDestroyOnLoad(object);
        DataManager& data = object.AddComponent<DataManager>();
        // Both texts must be set before LoadData, which is called once, right here.
        data.LevelDataFile = ResourceText("LevelData");
        data.GoldDataFile = ResourceText("GoldData");
        data.LoadData();
    }
    if (PlayerProfile::Instance() == nullptr)
    {
        engine::GameObject& object = engine::GameObject::Create("PlayerProfile");
        engine::DontDestroyOnLoad(object);
        // The profile is loaded after the data manager is in place, so the level and gold data can
        // be reached by then.
        object.AddComponent<PlayerProfile>().LoadProfile();
    }
}
