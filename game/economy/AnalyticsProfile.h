#pragma once

#include "core/storage/SaveSchedule.h"
#include "engine/nrbf/NrbfFormat.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "game/economy/BigNumber.h"

// The gold spent and earned since the last tile level-up, for the level-up report. A splash-scene
// component alive for the whole run; the start-up sequence loads its record, and it saves the record
// to "/analytics.bin" every 10 s of game time once loaded and on pause and quit once loaded.
class AnalyticsProfile : public engine::Component
{
    ENGINE_COMPONENT(AnalyticsProfile, "AnalyticsProfile")

public:
    struct AnalyticsData
    {
        static constexpr engine::nrbf::TypeName NrbfType{"AnalyticsProfile+AnalyticsData", engine::nrbf::kGameLibrary};
        template <class A>
        void NrbfMembers(A& io_a)
        {
            io_a.Member("GoldSpentInLevel", GoldSpentInLevel);
            io_a.Member("GoldEarnedInLevel", GoldEarnedInLevel);
        }

        BigNumber GoldSpentInLevel;
        BigNumber GoldEarnedInLevel;
    };

    static constexpr float SAVE_TIME = 10.0f;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static AnalyticsProfile* Instance() { return engine::Published<AnalyticsProfile>(); }

    // The record's own amounts; the profile adds spending and gains into them.
    BigNumber& GoldSpendInLevel() { return m_data.GoldSpentInLevel; }
    BigNumber& GoldEarnedInLevel() { return m_data.GoldEarnedInLevel; }

    // Takes the saved record, or a new one when there is none (a missing file leaves the folder alone).
    void LoadData();
    // False when the file could not be written.
    bool SaveData();
    bool IsLoaded() const { return m_loaded; }
    const Brisko::Toolbox::DeviceStorage::SaveSchedule& GetSaveSchedule() const { return m_saveSchedule; }
    void ResetLevelData();

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    Brisko::Toolbox::DeviceStorage::SaveResult WriteData() const;

    engine::ServiceToken m_publication;

    AnalyticsData m_data;
    bool m_loaded = false;
    // Written every interval whether or not it changed.
    Brisko::Toolbox::DeviceStorage::SaveSchedule m_saveSchedule{
        {.clock = Brisko::Toolbox::DeviceStorage::ESaveClock::GameTime,
         .intervalSeconds = SAVE_TIME,
         .bSaveWhenClean = true,
         .bSaveOnPause = true,
         .bSaveOnQuit = true},
        [this] { return WriteData(); }};
};
