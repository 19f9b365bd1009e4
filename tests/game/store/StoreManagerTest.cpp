/*
 * Tests the dish store from its table to the touch on a buy button, mostly in a started world that
 * is given a small table of eight usable levels. Profile changes unlock items and fill the wallet,
 * purchases raise prices and counts, and the counts are saved to a file on a later frame, so tests
 * step before loading it. A derived fixture first clears the popups of a high dish level and then
 * works the list with simulated touches. One separate test reads the shipped table without a
 * world.
 */
#include "../core/CoreWorld.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/economy/SaveManager.h"
#include "game/popups/LevelUpPopupController.h"
#include "game/popups/UnlockPopupController.h"
#include "game/sim/TutorialPlayer.h"
#include "game/store/StoreButtonController.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace
{
// Levels 1 to 8 at 1000 gold, x1.5 per purchase, with a second level-2 entry and an unreadable one.
std::string SmallTable()
{
    // Every entry written in the loop ends with a comma, so the entry for level 9 has to come last
    // to close the array. That entry has no description, unlike the others.
    std::string table = R"({"store":[)";
    for (int level = 1; level <= 8; ++level)
    {
        table += R"({"level":)" + std::to_string(level) + R"(,"title":"Dish )" + std::to_string(level) +
                 R"(","description":"About )" + std::to_string(level) + R"(","multiplier":1.5,"price":"1000"},)";
    }
    table += R"({"level":2,"title":"Again","description":"","multiplier":2,"price":"5"},)";
    table += R"({"level":9,"title":"Broken","multiplier":2,"price":"5"}]})";
    return table;
}

test::CoreWorldSettings WithSmallTable()
{
    test::CoreWorldSettings settings;
    settings.m_storeTable = SmallTable();
    return settings;
}

class StoreManagerTest : public ::testing::Test
{
protected:
    // Dereferences the lookup directly, so it may only be used for levels 1 to 8. For a level
    // without an item, such as 9, GetStoreAsset returns null.
    StoreAssetScript& Item(int i_level) const { return *m_world.Store().GetStoreAsset(i_level); }
    void GiveGold(const char* i_amount)
    {
        BigNumber gold;
        gold.CreateFromString(i_amount);
        m_world.Profile().AddGold(gold);
    }

    // The order matters. The folder has to exist before the world starts, and the console capture
    // has to be running by then too, because the messages about bad store entries appear while the
    // world builds its items.
    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
    test::CoreWorld m_world{WithSmallTable()};
};
} // namespace

TEST_F(StoreManagerTest, BuildsOneItemPerLevelAndSkipsWhatItCannotUse)
{
    // Ten entries make eight items: neither the second level 2 entry nor the unusable level 9 adds
    // a row. The first entry for a level wins, so item 2 keeps "Dish 2" and 1K instead of "Again"
    // and 5.
    EXPECT_EQ(m_world.Store().StoreContent->childCount(), 8u);
    EXPECT_EQ(Item(2).AssetTitleText->text(), "Dish 2");
    EXPECT_EQ(Item(2).AssetBodyText->text(), "About 2");
    EXPECT_EQ(Item(2).ButtonText->text(), "1K");
    EXPECT_EQ(Item(2).AssetSprite->sprite(), m_world.Elements().ElementsSprites[2]);
    EXPECT_EQ(m_world.Store().GetStoreAsset(9), nullptr);
    EXPECT_TRUE(m_console.Contains("a second item of level 2"));
    EXPECT_TRUE(m_console.Contains("store entry 9 skipped"));
    // Every item's count starts at 0 and is written in the next frame.
    m_world.Step();
    const auto saved =
        SaveManager::LoadData<StoreManager::PurchaseHistory>(SaveManager::FilePath(SaveManager::STORE_BIN));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->size(), 8u);
}

TEST_F(StoreManagerTest, ThePriceGrowsByTheMultiplierPerPurchase)
{
    StoreAssetScript& item = Item(1);
    // Two earlier purchases give 1000 * 1.5 * 1.5 = 2250, which FormatToString pads to full groups
    // of three digits. The confirmed purchase raises it to 3375, shown as 3.37K because the
    // display cuts digits off instead of rounding.
    item.PurchaseCount = 2;
    item.Setup();
    EXPECT_EQ(item.Price.FormatToString(), "002250");
    EXPECT_EQ(item.ButtonText->text(), "2.25K");
    item.PurchaseConfirmed();
    EXPECT_EQ(item.ButtonText->text(), "3.37K");
    // The count of 2 was set on the item only. The manager keeps its own counts and has seen just
    // the one confirmed purchase.
    EXPECT_EQ(m_world.Store().Purchases().at(1), 1u);
    EXPECT_EQ(m_world.m_neighbours.m_voices, (std::vector<int>{1}));

    // A count from an edited file is far beyond any price: set-up stays quick and the price saturates.
    item.PurchaseCount = 4'000'000'000u;
    item.Setup();
    EXPECT_TRUE(m_console.Contains("beyond the price's range"));
}

TEST_F(StoreManagerTest, ItemsUnlockAtTheirLevelAndSellFromFourLevelsLater)
{
    // With dish level 6 reached, items 1 to 6 are shown and 7 and 8 stay hidden. An item sells
    // once the level is four above its own, so only 1 and 2 have a buy button: 2 + 4 = 6, while 3
    // would need 7.
    m_world.Profile().AddExperience(6);
    for (int level = 1; level <= 8; ++level)
    {
        SCOPED_TRACE(level);
        StoreAssetScript& item = Item(level);
        EXPECT_EQ(item.ShownGroup->activeSelf(), level <= 6);
        EXPECT_EQ(item.HiddenGroup->activeSelf(), level > 6);
        if (level <= 6)
        {
            EXPECT_EQ(item.BuyButton->gameObject().activeSelf(), level <= 2);
        }
    }
}

TEST_F(StoreManagerTest, TheBuyButtonFollowsTheWalletAndAFullBoardShowsTheMessage)
{
    engine::Button& buy = *Item(1).BuyButton;
    m_world.Profile().AddExperience(1);
    m_world.Store().OpenStore();
    // The button's state is brought up to date as time passes, so each change of the wallet is
    // followed by a short step before it is read.
    m_world.StepSeconds(0.2f);
    EXPECT_FALSE(buy.interactable());
    // Probes the boundary of the 1000 price: 999 is not enough, and one more coin, exactly the
    // price, is.
    GiveGold("999");
    m_world.StepSeconds(0.2f);
    EXPECT_FALSE(buy.interactable());
    GiveGold("1");
    m_world.StepSeconds(0.2f);
    EXPECT_TRUE(buy.interactable());

    // Fills the first free cell until none is left, so the purchase below has nowhere to put its
    // dish.
    while (m_world.Elements().HasEmptySpace())
    {
        m_world.Place(m_world.Elements().GetEmptySpace().front(), 1, true);
    }
    std::vector<int> pressed;
    engine::Subscription buyPressed =
        StoreAssetScript::OnBuyPressed.Subscribe([&](int i_level) { pressed.push_back(i_level); });
    // The press is accepted and reported although the board is full, but the wallet keeps its
    // 1000. The message appears as a second child of the button.
    EXPECT_TRUE(buy.Press());
    EXPECT_EQ(pressed, (std::vector<int>{1}));
    EXPECT_EQ(m_world.Profile().Wallet().FormatToString(), "001000");
    ASSERT_EQ(buy.transform().childCount(), 2u);
    EXPECT_EQ(buy.transform().GetChild(1)->gameObject().name(), "FullText(Clone)");
}

TEST_F(StoreManagerTest, APrestigeClearsTheCountsAndThePrices)
{
    GiveGold("100000");
    m_world.Profile().AddExperience(5);
    for (int i = 0; i < 2; ++i)
    {
        // Raising the request event buys without opening the store or touching a button. Two
        // purchases take the price from 1000 to 1500 and then to 2250.
        StoreAssetScript::OnStoreAssetRequested.Raise(&Item(1), false);
    }
    ASSERT_EQ(Item(1).ButtonText->text(), "2.25K");
    const engine::GameObject& sticker = *engine::FindObjectOfType<StoreButtonController>()->NewSticker;
    EXPECT_TRUE(sticker.activeSelf());

    bool ended = false;
    engine::Subscription prestige = PlayerProfile::OnPrestigeEnded.Subscribe([&] { ended = true; });
    m_world.Profile().PrestigePlayer();
    ASSERT_TRUE(m_world.Runner().StepUntil([&] { return ended; }, 10));
    // One more frame after the prestige has ended, so that the cleared counts reach the file
    // before it is loaded.
    m_world.Step();
    EXPECT_EQ(Item(1).PurchaseCount, 0u);
    EXPECT_EQ(Item(1).ButtonText->text(), "1K");
    EXPECT_TRUE(Item(5).HiddenGroup->activeSelf());
    EXPECT_FALSE(sticker.activeSelf());
    const auto saved =
        SaveManager::LoadData<StoreManager::PurchaseHistory>(SaveManager::FilePath(SaveManager::STORE_BIN));
    ASSERT_TRUE(saved.has_value());
    // A prestige leaves no entries at all, unlike a fresh start, which saves a zero for each item.
    EXPECT_TRUE(saved->empty());
}

TEST_F(StoreManagerTest, OpeningCountsTheViewsAndReports)
{
    int opened = 0;
    engine::Subscription open = StoreManager::OnStoreOpen.Subscribe([&] { ++opened; });
    // Moves the list away from the top first. Otherwise the check for 1.0, the top, could pass
    // without OpenStore resetting it.
    m_world.Store().ScrollArea->SetVerticalNormalizedPosition(0.3f);
    m_world.Store().OpenStore();
    EXPECT_TRUE(m_world.Store().Group->activeSelf());
    EXPECT_FLOAT_EQ(m_world.Store().ScrollArea->verticalNormalizedPosition(), 1.0f);
    EXPECT_EQ(m_world.Profile().StoreViews(), 1);
    EXPECT_EQ(m_world.m_analytics.m_events.back(), "EventId_UiInteraction");
    // The start's offline-earnings settlement set its two parameters before.
    EXPECT_EQ(m_world.m_analytics.m_sent.back(),
              (std::map<std::string, std::string>{{"MeasureId_UI_NAME", "ShopOpen"},
                                                  {"MeasureId_UI_SCREEN", "Core"},
                                                  {"MeasureId_UI_ACTION", "CLICK"},
                                                  {"MeasureId_UI_TYPE", "BUTTON"},
                                                  {"MeasureId_GOLD_EARNED", "0"},
                                                  {"MeasureId_DOUBLE_IT", "false"}}));
    // Together with the opening above this makes kStoreViewsForAd + 1. The view count ends back at
    // 0, while the open event is raised for each of them.
    for (int i = 0; i < CoreScene::kStoreViewsForAd; ++i)
    {
        m_world.Store().OpenStore();
    }
    EXPECT_EQ(m_world.Profile().StoreViews(), 0);
    EXPECT_EQ(opened, CoreScene::kStoreViewsForAd + 1);
}

TEST_F(StoreManagerTest, ClosingReportsUploadsAndStaysOpenDuringThePurchaseStep)
{
    m_world.Store().OpenStore();
    // During the purchase step a close is still reported and uploaded, but the group stays active.
    // The second close, with the flag off, hides it and brings the uploads to 2.
    m_world.m_neighbours.m_bStorePurchase = true;
    m_world.Store().CloseStore();
    EXPECT_TRUE(m_world.Store().Group->activeSelf());
    EXPECT_EQ(m_world.m_analytics.m_sent.back().at("MeasureId_UI_NAME"), "ClosePopup");
    EXPECT_EQ(m_world.m_analytics.m_sent.back().at("MeasureId_UI_SCREEN"), "ShopPopup");
    EXPECT_EQ(m_world.m_neighbours.m_iUploads, 1);

    m_world.m_neighbours.m_bStorePurchase = false;
    m_world.Store().CloseStore();
    EXPECT_FALSE(m_world.Store().Group->activeSelf());
    EXPECT_EQ(m_world.m_neighbours.m_iUploads, 2);
}

TEST(StoreTable, TheShippedTableSellsEveryDishLevelAtRisingPrices)
{
    const std::string text =
        engine::Files::ReadAllText(std::string(SKILLET_SOURCE_DIR) + "/resources/StoreData.json").value_or("");
    const std::optional<nlohmann::json> table = engine::json::Parse(text);
    ASSERT_TRUE(table.has_value());
    const nlohmann::json& items = table->at("store");
    ASSERT_EQ(items.size(), 40u);
    // Starts as a default number, so the first price has to be above that as well. Each later
    // price must be strictly higher than the one before, and equal prices fail.
    BigNumber previous;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        SCOPED_TRACE(i);
        // The shipped table starts at level 0 and has no gaps, so an entry's position is also its
        // level: 0 to 39 for the 40 items.
        EXPECT_EQ(items[i].at("level").get<int>(), static_cast<int>(i));
        EXPECT_FALSE(items[i].at("title").get<std::string>().empty());
        EXPECT_FALSE(items[i].at("description").get<std::string>().empty());
        EXPECT_GT(items[i].at("multiplier").get<double>(), 1.0);
        BigNumber price;
        ASSERT_TRUE(price.CreateFromString(items[i].at("price").get<std::string>()));
        EXPECT_TRUE(previous < price);
        previous = price;
    }
}

TEST_F(StoreManagerTest, AFailedCountsWriteIsRetried)
{
    // Lets the starting counts be written first, so that the write which fails below is the one
    // for the purchase.
    m_world.Step();
    const std::string folder = SaveManager::FolderPath();
    // An ordinary file now has the folder's name, so nothing can be written inside it and the save
    // of the next frame fails.
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(engine::Files::WriteAllText(folder, "in the way"));
    m_world.Store().StorePurchaseDone(1);
    m_world.Step();

    // Removes the obstacle but does not create the folder again, so the retry has to do that
    // itself. No further purchase is made: the count of 1 can only come from repeating the failed
    // write.
    std::filesystem::remove(folder);
    m_world.StepSeconds(1.1f);
    const auto saved =
        SaveManager::LoadData<StoreManager::PurchaseHistory>(SaveManager::FilePath(SaveManager::STORE_BIN));
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->at(1), 1u);
}

TEST_F(StoreManagerTest, TheBiographyOpensExceptFromThePurchaseStepOn)
{
    m_world.Profile().AddExperience(3);
    m_world.Store().OpenStore();
    // The biography button lies inside the shown group, so level 3 has to be reached before it can
    // be used.
    engine::Button& bio = *Item(3).ShownGroup->FindChild("BioButton")->GetComponent<engine::Button>();
    m_world.m_neighbours.m_bStorePurchase = true;
    bio.Press();
    m_world.m_neighbours.m_bStorePurchase = false;
    bio.Press();
    // Two presses but one biography: the press made while the purchase step was on has no effect
    // and is not made up for later.
    EXPECT_EQ(m_world.m_neighbours.m_bios, (std::vector<int>{3}));
}

namespace
{
// For objects that have a RectTransform and a screen centre only, since both results are
// dereferenced without a check.
engine::Vector2 CentreOf(const engine::GameObject& i_object)
{
    return *engine::RectTransformUtility::ScreenCentre(*i_object.GetComponent<engine::RectTransform>());
}

// Dish level 12 reached and its popups closed (the top one each time), 5000 gold in the wallet: every item of
// the small table sells.
class StoreByTouchTest : public StoreManagerTest
{
protected:
    // Level 12 is the lowest at which all eight items sell, as 8 + 4 = 12. Popups come one after
    // another, so each round closes at most one, the unlock popup before the level-up one, and
    // then steps a second to let the next appear. Rounds with nothing shown only pass time, and 40
    // is the upper limit.
    StoreByTouchTest()
    {
        m_world.Profile().AddExperience(12);
        for (int i = 0; i < 40; ++i)
        {
            const auto* unlock = engine::FindObjectOfType<UnlockPopupController>();
            const auto* levelUp = engine::FindObjectOfType<LevelUpPopupController>();
            if (unlock != nullptr && unlock->Group && unlock->Group->activeSelf())
            {
                EXPECT_TRUE(m_world.TapClose("NewFoodPopup"));
            }
            else if (levelUp != nullptr && levelUp->IsShown())
            {
                EXPECT_TRUE(m_world.TapClose("LevelUpPopup"));
            }
            m_world.StepSeconds(1.0f);
        }
        GiveGold("5000");
    }
};
} // namespace

TEST_F(StoreByTouchTest, ATouchOpensTheStoreADragScrollsItAndATouchBuysTheItemShown)
{
    ASSERT_TRUE(m_world.TapUi(*engine::GameObject::Find("StoreButton")));
    ASSERT_TRUE(m_world.Store().Group->activeSelf());
    m_world.StepSeconds(0.2f);

    // The last row lies below the viewport: a touch where its button would be reaches nothing.
    engine::Button& last = *Item(8).BuyButton;
    // Shows that the button itself would accept a press, so finding none at its centre must come
    // from the row lying outside the viewport.
    ASSERT_TRUE(last.IsInteractable());
    EXPECT_EQ(engine::EventSystem::ButtonAt(CentreOf(last.gameObject())), nullptr);
    ASSERT_TRUE(m_world.TapUi(last.gameObject()));
    EXPECT_EQ(Item(8).PurchaseCount, 0u);

    // The finger pushes the list up; the drag began on a row's button and presses nothing.
    const engine::GameObject& viewport = m_world.Store().ScrollArea->gameObject();
    // Taken before the drag, since the row moves with the list and its centre would change.
    const engine::Vector2 from = CentreOf(Item(3).BuyButton->gameObject());
    // Touch, move and release each get a frame of their own, so they are handled as separate
    // stages of one drag. Moving 800 up in y pulls the lower rows into view, and the normalized
    // position falls from 1 at the top towards 0.
    m_world.Runner().TouchBegin(from);
    m_world.Step();
    m_world.Runner().TouchMove({from.x, from.y + 800.0f});
    m_world.Step();
    m_world.Runner().TouchEnd();
    m_world.Step();
    EXPECT_EQ(Item(3).PurchaseCount, 0u);
    EXPECT_LT(m_world.Store().ScrollArea->verticalNormalizedPosition(), 0.5f);
    // Confirms that the last button is now inside the viewport, which is what makes the same tap
    // succeed this time.
    EXPECT_TRUE(engine::RectTransformUtility::RectangleContainsScreenPoint(
        *viewport.GetComponent<engine::RectTransform>(), CentreOf(last.gameObject()), nullptr));

    const BigNumber before = m_world.Profile().Wallet();
    ASSERT_TRUE(m_world.TapUi(last.gameObject()));
    EXPECT_EQ(Item(8).PurchaseCount, 1u);
    // Substract changes the number it is called on, so the wallet from before is copied first and
    // the copy ends up as the amount spent.
    BigNumber spent = before;
    spent.Substract(m_world.Profile().Wallet());
    EXPECT_EQ(spent.FormatToString(), "001000");
    const std::vector<int> grid = m_world.Grid();
    // The purchase has to deliver as well as charge: exactly one dish of level 8 is on the board.
    EXPECT_EQ(std::count(grid.begin(), grid.end(), 8), 1);

    ASSERT_TRUE(m_world.TapUi(*m_world.Store().Group->FindChild("CloseButton")));
    EXPECT_FALSE(m_world.Store().Group->activeSelf());
}

TEST_F(StoreByTouchTest, TheSimulatedHandDragsTheListToAnItemBelowItAndTouchesItsButton)
{
    TutorialPlayer hand(m_world.Runner(), engine::backend::HeadlessRunner::kDefaultFrame);
    std::int64_t frames = 0;
    ASSERT_TRUE(m_world.TapUi(*engine::GameObject::Find("StoreButton")));
    m_world.StepSeconds(0.2f);
    // The hand adds the frames it uses to the counter and gets 1000 as its limit. Ending below
    // that shows that it reached the button and did not run out of frames.
    hand.TouchStoreButton(*Item(8).BuyButton, frames, 1000);
    EXPECT_EQ(Item(8).PurchaseCount, 1u);
    EXPECT_LT(m_world.Store().ScrollArea->verticalNormalizedPosition(), 1.0f);
    // The drag passes over other rows and must not buy from them. The lookup with at() works
    // without a purchase because every item's count exists from the start.
    EXPECT_EQ(m_world.Store().Purchases().at(3), 0u);
    EXPECT_LT(frames, 1000);
}
