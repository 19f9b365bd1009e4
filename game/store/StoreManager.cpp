/*
 * Builds the gold store's items from a JSON table and keeps the saved number of purchases per
 * level beside them. LoadStore reads the saved counts first, then hands each usable entry to
 * AddItem, which fills an instance of the template and lets it set itself up. Later purchases and
 * a prestige's end change the counts and mark the save schedule dirty; Update ticks the schedule,
 * whose callback is WriteCounts. Opening and closing only switch the panel's group on and off, so
 * the items are not rebuilt.
 */
#include "game/store/StoreManager.h"

#include "engine/json/Json.h"
#include "engine/log/Console.h"
#include "game/board/ElementManager.h"
#include "game/core/CoreNeighbours.h"
#include "game/core/InterfaceReport.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/SaveManager.h"

#include <optional>
#include <utility>

engine::Event<> StoreManager::OnStoreOpen;

using Brisko::Toolbox::DeviceStorage::SaveResult;

namespace
{

// The pointer leads into the parsed table and is good only while that table lives; a missing key
// and a value that is not a string both give null.
const std::string* StringField(const nlohmann::json& i_entry, std::string_view i_key)
{
    const nlohmann::json* value = engine::json::Find(i_entry, i_key);
    return value != nullptr && value->is_string() ? &value->get_ref<const std::string&>() : nullptr;
}
} // namespace

void StoreManager::Awake()
{
    m_publication = engine::Publish<StoreManager>(this);
    m_prestigeEnded = PlayerProfile::OnPrestigeEnded.Subscribe([this] { OnPrestigeEnded(); });
}

void StoreManager::OnDestroy()
{
    m_prestigeEnded.Reset();
    m_publication.Reset();
}

void StoreManager::LoadStore()
{
    std::optional<PurchaseHistory> saved =
        SaveManager::LoadData<PurchaseHistory>(SaveManager::FilePath(SaveManager::STORE_BIN));
    // Read before the items are built, since AddItem takes each item's count from here. When
    // nothing could be loaded, the history starts empty.
    m_purchaseHistory = saved ? std::move(*saved) : PurchaseHistory{};

    std::string error;
    const std::optional<nlohmann::json> table = engine::json::Parse(StoreDataFile, &error);
    const nlohmann::json* entries = table ? engine::json::Find(*table, "store") : nullptr;
    if (entries == nullptr || !entries->is_array())
    {
        engine::Console::Error("StoreManager: the store table is not readable" + (error.empty() ? "" : ": " + error));
        entries = nullptr;
    }
    for (std::size_t i = 0; entries != nullptr && i < entries->size(); ++i)
    {
        const nlohmann::json& entry = (*entries)[i];
        const nlohmann::json* level = entry.is_object() ? engine::json::Find(entry, "level") : nullptr;
        const nlohmann::json* multiplier = entry.is_object() ? engine::json::Find(entry, "multiplier") : nullptr;
        const std::string* title = entry.is_object() ? StringField(entry, "title") : nullptr;
        const std::string* description = entry.is_object() ? StringField(entry, "description") : nullptr;
        const std::string* priceText = entry.is_object() ? StringField(entry, "price") : nullptr;
        BigNumber price;
        // The range test comes before the cast to int below: a level of 3000000000 is a valid JSON
        // integer but does not fit, so its entry is skipped.
        if (level == nullptr || !level->is_number_integer() || !std::in_range<int>(level->get<std::int64_t>()) ||
            multiplier == nullptr || !multiplier->is_number() || title == nullptr || description == nullptr ||
            priceText == nullptr || !price.CreateFromString(*priceText))
        {
            engine::Console::Warning("StoreManager: store entry " + std::to_string(i) + " skipped: not readable");
            continue;
        }
        const int itemLevel = static_cast<int>(level->get<std::int64_t>());
        if (m_storeElements.contains(itemLevel))
        {
            engine::Console::Warning("StoreManager: store entry " + std::to_string(i) +
                                     " skipped: a second item of level " + std::to_string(itemLevel));
            continue;
        }
        AddItem(itemLevel, *title, *description, multiplier->get<float>(), price);
    }
    m_saveSchedule.Begin();
    // AddItem may have added levels with a count of 0, so the load itself counts as a change.
    m_saveSchedule.MarkDirty();
}

void StoreManager::AddItem(int i_level, const std::string& i_title, const std::string& i_description,
                           float i_multiplier, const BigNumber& i_price)
{
    engine::ObjectRef<StoreAssetScript> item =
        engine::Instantiate<StoreAssetScript>(StoreAssetTemplate, StoreContent.Get());
    if (!item)
    {
        engine::Console::Error("StoreManager: the item template has no StoreAssetScript");
        return;
    }
    item->Level = i_level;
    if (item->AssetTitleText)
    {
        item->AssetTitleText->SetText(i_title);
    }
    if (item->AssetBodyText)
    {
        item->AssetBodyText->SetText(i_description);
    }
    item->PriceMultiplier = i_multiplier;
    item->OriginalPrice.CreateFromNumber(i_price);
    // Keeps a saved count and adds 0 for a level not seen before.
    item->PurchaseCount = m_purchaseHistory.try_emplace(i_level, 0u).first->second;
    if (const ElementManager* elements = ElementManager::Instance())
    {
        // The level is the index into the sprites; one outside the list gives the images a null
        // sprite instead of reading past the end.
        const engine::SpriteRef sprite =
            i_level >= 0 && static_cast<std::size_t>(i_level) < elements->ElementsSprites.size()
                ? elements->ElementsSprites[static_cast<std::size_t>(i_level)]
                : nullptr;
        for (const engine::ObjectRef<engine::Image>& image : {item->AssetSprite, item->HiddenAssetSprite})
        {
            if (image)
            {
                image->SetSprite(sprite);
            }
        }
    }
    // Comes after the fields above, because Setup computes the price from them and compares Level
    // with the level the player has reached.
    item->Setup();
    m_storeElements.emplace(i_level, item);
}

void StoreManager::Update()
{
    m_saveSchedule.Tick();
}

// The schedule saves neither on pause nor at quit, but waits then for a write in flight.
void StoreManager::OnApplicationPause(bool i_bPaused)
{
    m_saveSchedule.OnPause(i_bPaused);
}

void StoreManager::OnApplicationQuit()
{
    m_saveSchedule.OnQuit();
}

SaveResult StoreManager::WriteCounts() const
{
    return SaveManager::SaveDataInBackground(SaveManager::SAVE_FOLDER, SaveManager::STORE_BIN, m_purchaseHistory);
}

void StoreManager::OpenStore()
{
    ReportInterface("ShopOpen", "Core");
    if (Group)
    {
        Group->SetActive(true);
    }
    if (ScrollArea)
    {
        ScrollArea->SetVerticalNormalizedPosition(1.0f);
    }
    if (PlayerProfile* profile = PlayerProfile::Instance())
    {
        const int views = profile->StoreViews() + 1;
        // With StoreViewsForAd at 5 the count runs from 1 to 5, and the sixth opening sets it back
        // to 0.
        profile->SetStoreViews(views > StoreViewsForAd ? 0 : views);
    }
    // Raised last, so the tutorial's handler finds the panel open and scrolled to the top before
    // it switches scrolling off.
    OnStoreOpen.Raise();
}

void StoreManager::CloseStore()
{
    ReportInterface("ClosePopup", "ShopPopup");
    ICoreNeighbours& neighbours = CoreNeighbours::Get();
    neighbours.UploadAnalytics();
    // The panel stays open while the tutorial is reported to be in its store purchase; ForceClose
    // shuts it without asking.
    if (!neighbours.TutorialInStorePurchase())
    {
        ForceClose();
    }
}

void StoreManager::ForceClose()
{
    if (Group)
    {
        Group->SetActive(false);
    }
}

// The item raises its own PurchaseCount in PurchaseConfirmed; this is the count that is saved, and
// the two must change together.
void StoreManager::StorePurchaseDone(int i_level)
{
    ++m_purchaseHistory.try_emplace(i_level, 0u).first->second;
    m_saveSchedule.MarkDirty();
}

StoreAssetScript* StoreManager::GetStoreAsset(int i_level) const
{
    const auto it = m_storeElements.find(i_level);
    StoreAssetScript* item = it != m_storeElements.end() ? it->second.Get() : nullptr;
    if (item == nullptr)
    {
        engine::Console::Warning("StoreManager: no store item of level " + std::to_string(i_level));
    }
    return item;
}

std::string StoreManager::StoreItemTitle(int i_level) const
{
    const StoreAssetScript* item = GetStoreAsset(i_level);
    return item != nullptr && item->AssetTitleText ? item->AssetTitleText->text() : std::string();
}

StoreAssetScript* StoreManager::GetTitledStoreAsset(int i_level) const
{
    StoreAssetScript* item = GetStoreAsset(i_level);
    // A title that is missing or empty gives null without a log line.
    return item != nullptr && item->AssetTitleText && !item->AssetTitleText->text().empty() ? item : nullptr;
}

void StoreManager::OnPrestigeEnded()
{
    // Both sets of counts are cleared: the saved ones here, each item's own in Reset, which also
    // goes back to the original price.
    m_purchaseHistory.clear();
    for (auto& [level, item] : m_storeElements)
    {
        if (item)
        {
            item->Reset();
        }
    }
    m_saveSchedule.MarkDirty();
}
