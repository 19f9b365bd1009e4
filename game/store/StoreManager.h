#pragma once

#include "core/storage/SaveSchedule.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Prefab.h"
#include "engine/object/Services.h"
#include "engine/ui/ScrollRect.h"
#include "game/store/StoreAssetScript.h"

#include <cstdint>
#include <map>
#include <string>

// The gold store panel: builds one item per entry of the store table ({"store":[{"level", "title",
// "description", "multiplier", "price"}]}), opens and closes the panel and keeps the purchase count
// per dish level in "/store.bin", written in the frame after each change. A prestige's end clears the
// counts. Entries that are not readable, and a second entry of one level, are skipped with a log line.
class StoreManager : public engine::Component
{
    ENGINE_COMPONENT(StoreManager, "StoreManager")

public:
    using PurchaseHistory = std::map<std::int32_t, std::uint32_t>;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static StoreManager* Instance() { return engine::Published<StoreManager>(); }
    static engine::Event<> OnStoreOpen;

    void LoadStore();
    void OpenStore();
    void CloseStore();
    void ForceClose();
    void StorePurchaseDone(int i_level);
    // The item of the level; null (and a log line) when the store has none.
    StoreAssetScript* GetStoreAsset(int i_level) const;
    // The item's title, or empty when the store has no item of the level.
    std::string StoreItemTitle(int i_level) const;
    // The item of the level when it has a title (a listed dish); else null, with GetStoreAsset's log line when the
    // store has none.
    StoreAssetScript* GetTitledStoreAsset(int i_level) const;
    const PurchaseHistory& Purchases() const { return m_purchaseHistory; }
    const Brisko::Toolbox::DeviceStorage::SaveSchedule& GetSaveSchedule() const { return m_saveSchedule; }

    // Set on the scene.
    std::string StoreDataFile;
    engine::ObjectRef<engine::GameObject> Group;
    engine::ObjectRef<engine::ScrollRect> ScrollArea;
    engine::ObjectRef<engine::GameObject> StoreContent;
    engine::Prefab StoreAssetTemplate;
    int StoreViewsForAd = 5;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void AddItem(int i_level, const std::string& i_title, const std::string& i_description, float i_multiplier,
                 const BigNumber& i_price);
    void OnPrestigeEnded();
    Brisko::Toolbox::DeviceStorage::SaveResult WriteCounts() const;

    engine::ServiceToken m_publication;

    std::map<int, engine::ObjectRef<StoreAssetScript>> m_storeElements;
    PurchaseHistory m_purchaseHistory;
    // No save at quit: a change is written in the next frame.
    Brisko::Toolbox::DeviceStorage::SaveSchedule m_saveSchedule{
        {.clock = Brisko::Toolbox::DeviceStorage::ESaveClock::GameTime}, [this] { return WriteCounts(); }};
    engine::Subscription m_prestigeEnded;
};
