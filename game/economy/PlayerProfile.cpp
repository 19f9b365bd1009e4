/*
 * Applies the rules of progress to one in-memory record and marks it changed for the save
 * schedule. Dish merges reach AddExperience and produced gold reaches AddGold through
 * subscriptions made in Awake; a level-up changes the record, raises its event and then reports
 * analytics from the new values. LoadProfile replaces the record and sets m_loaded, which makes
 * Start keep it and lets pause and quit stamp and save it. Writes go through WriteProfile, which
 * holds them back until the first tutorial part is done.
 */
#include "game/economy/PlayerProfile.h"

#include "engine/log/Console.h"
#include "engine/time/DeviceClock.h"
#include "engine/time/Time.h"
#include "game/board/ElementManager.h"
#include "game/board/ElementScript.h"
#include "game/economy/AnalyticsProfile.h"
#include "game/economy/DataManager.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/ProfileNeighbours.h"
#include "game/economy/SaveManager.h"

#include <algorithm>
#include <climits>
#include <cmath>

engine::Event<> PlayerProfile::OnTileLevelUp;
engine::Event<int> PlayerProfile::OnElementLevelUp;
engine::Event<> PlayerProfile::OnExperienceAdded;
engine::Event<> PlayerProfile::OnGoldAdded;
engine::Event<> PlayerProfile::OnPrestigeStarted;
engine::Event<> PlayerProfile::OnPrestigeEnded;

using Brisko::Toolbox::DeviceStorage::ESaveOutcome;
using Brisko::Toolbox::DeviceStorage::SaveResult;

namespace
{
engine::DateTime Now()
{
    return engine::DeviceClock::UtcNow().WithKind(engine::DateTimeKind::Utc);
}

// Analytics takes a signed int, so a count of 3000000000 is reported as INT_MAX rather than as a
// negative number.
int AsInteger(std::uint32_t i_value)
{
    return static_cast<int>(std::min<std::uint32_t>(i_value, INT_MAX));
}
} // namespace

// Repairs instead of rejecting: it answers true in all cases, so LoadData does not discard a
// profile for its values. A tileLevel of 50 becomes 35 and an elementLevel of -3 becomes 0.
bool PlayerProfile::ProfileData::Validate()
{
    tileLevel = std::clamp(tileLevel, 1, m_maxTileLevel);
    elementLevel = std::clamp(elementLevel, 0, m_maxEltLevel);
    experience = std::max(experience, 0);
    storeViews = std::max(storeViews, 0);
    // NaN compares false with everything, so the sign test alone would let it through, and an
    // infinite time would never run down.
    if (!std::isfinite(coinDoublerTime) || coinDoublerTime < 0.0f)
    {
        coinDoublerTime = 0.0f;
    }
    return true;
}

PlayerProfile::ProfileData PlayerProfile::NewRecord()
{
    ProfileData record;
    record.saveVersion = SaveManager::SAVE_VERSION;
    record.exitTime = Now();
    return record;
}

void PlayerProfile::Awake()
{
    m_publication = engine::Publish<PlayerProfile>(this);
    m_internalData = NewRecord();
    m_merged = ElementScript::OnElementMerged.Subscribe([this](int i_level) { AddExperience(i_level); });
    m_goldProduced =
        ElementScript::OnElementGoldProduced.Subscribe([this](const BigNumber& i_gold) { AddGold(i_gold); });
}

void PlayerProfile::OnDestroy()
{
    // The routine and both handlers use this component, so they are ended before it goes away.
    StopAllCoroutines();
    m_merged.Reset();
    m_goldProduced.Reset();
    m_publication.Reset();
}

void PlayerProfile::Start()
{
    // A record loaded before the first frame is kept.
    if (!m_loaded)
    {
        // Discards whatever changed since Awake, together with the changed mark it left.
        m_internalData = NewRecord();
        m_saveSchedule.MarkClean();
    }
}

void PlayerProfile::Update()
{
    m_internalData.coinDoublerTime = std::max(0.0f, m_internalData.coinDoublerTime - engine::Time::deltaTime());
    m_saveSchedule.MarkDirty();
    m_saveSchedule.Tick();
}

void PlayerProfile::LoadProfile()
{
    std::optional<ProfileData> saved =
        SaveManager::LoadData<ProfileData>(SaveManager::FilePath(SaveManager::PROFILE_BIN));
    if (saved)
    {
        // The loaded record replaces the one from Awake whole, including the exitTime that the
        // doubler calculation below needs.
        m_internalData = std::move(*saved);
    }
    else
    {
        m_internalData = NewRecord();
        // For a damaged file LoadData has already tried to move the folder aside. This call
        // matters when only the profile is missing: the other save files must not live on beside a
        // new profile.
        SaveManager::ResetSaveFolder(SaveManager::FilePath(SaveManager::PROFILE_BIN) + " was not read");
    }
    // No gold was added; this lets listeners pick up the wallet just loaded.
    OnGoldAdded.Raise();
    UpdateCoinDoubleTime();
    // Until this is set, pause and quit leave the record alone, so a default record does not get
    // saved by them before loading.
    m_loaded = true;
    m_saveSchedule.Begin();
}

bool PlayerProfile::SaveProfile()
{
    return m_saveSchedule.SaveNow() == ESaveOutcome::Saved;
}

SaveResult PlayerProfile::WriteProfile() const
{
    if (!m_internalData.ftueFirstCompleted)
    {
        return ESaveOutcome::NotNow;
    }
    // The record is serialised during this call, so later changes to it do not affect the bytes
    // being written.
    return SaveManager::SaveDataInBackground(SaveManager::SAVE_FOLDER, SaveManager::PROFILE_BIN, m_internalData);
}

// Gold is counted twice: in the wallet and in the analytics total for the current tile level,
// which LevelUpTile reports.
void PlayerProfile::AddGold(const BigNumber& i_gold)
{
    m_internalData.wallet.Add(i_gold);
    if (AnalyticsProfile* record = AnalyticsProfile::Instance())
    {
        record->GoldEarnedInLevel().Add(i_gold);
    }
    m_saveSchedule.MarkDirty();
    OnGoldAdded.Raise();
}

void PlayerProfile::SpendGold(const BigNumber& i_gold)
{
    m_internalData.wallet.Substract(i_gold);
    if (AnalyticsProfile* record = AnalyticsProfile::Instance())
    {
        record->GoldSpendInLevel().Add(i_gold);
    }
    m_saveSchedule.MarkDirty();
}

// The merged level serves as both the dish level reached and the experience it is worth.
void PlayerProfile::AddExperience(int i_level)
{
    if (m_internalData.elementLevel < i_level)
    {
        LevelUpElement(i_level);
    }
    // Checked after the dish unlock, so new dishes still unlock at the top tile level, where
    // experience no longer counts.
    if (m_internalData.tileLevel == m_maxTileLevel)
    {
        return;
    }
    m_internalData.experience += i_level;
    m_saveSchedule.MarkDirty();
    // Listeners run before the level-up check, so they can see experience at or above the
    // threshold.
    OnExperienceAdded.Raise();

    const DataManager* data = DataManager::Instance();
    const int needed = data != nullptr ? data->GetLevelData(m_internalData.tileLevel) : -1;
    if (needed < 0)
    {
        // Without a threshold every call would level up: wait for one instead.
        engine::Console::Warning("PlayerProfile: no experience threshold for tile level " +
                                 std::to_string(m_internalData.tileLevel));
        return;
    }
    if (m_internalData.experience >= needed)
    {
        // The surplus carries over: 8 experience plus a level 5 merge against a threshold of 10
        // leaves 3. The subtraction comes first because LevelUpTile zeroes experience at the top
        // level, and subtracting afterwards would make it negative.
        m_internalData.experience -= needed;
        LevelUpTile();
    }
}

// Parameters keep their value until set again, so this runs before SendEvent, and a missing grid
// writes "0" rather than leaving an earlier rate in place.
void PlayerProfile::SetProgressParameters()
{
    IGameAnalytics& analytics = GameAnalytics::Get();
    analytics.SetIntegerParameter("MeasureId_PRESTIGE_COUNT", AsInteger(m_internalData.prestigeCount));
    const ElementManager* grid = ElementManager::Instance();
    analytics.SetStringParameter("MeasureId_EARN_RATE",
                                 grid != nullptr ? grid->GetGoldPerSecond(true).FormatToUI() : "0");
    analytics.SetBooleanParameter("MeasureId_AD_DOUBLER", CoinDoublerActive());
}

void PlayerProfile::LevelUpElement(int i_newLevel)
{
    if (m_internalData.elementLevel == m_maxEltLevel)
    {
        return;
    }
    // Levels can be skipped: going from 4 to 7 is one step with a single event carrying 7.
    m_internalData.elementLevel = std::min(m_maxEltLevel, i_newLevel);
    m_saveSchedule.MarkDirty();
    OnElementLevelUp.Raise(m_internalData.elementLevel);

    IGameAnalytics& analytics = GameAnalytics::Get();
    analytics.SetIntegerParameter("MeasureId_UNLOCK_INDEX", i_newLevel);
    analytics.SetStringParameter("MeasureId_FOOD_UNLOCKED_NAME", ProfileNeighbours::Get().StoreItemTitle(i_newLevel));
    analytics.SetIntegerParameter("MeasureId_LEVEL", m_internalData.tileLevel);
    SetProgressParameters();
    analytics.SetIntegerParameter("MeasureId_EXP", i_newLevel);
    analytics.SendEvent("EventId_FoodUnlocked");
}

void PlayerProfile::LevelUpTile()
{
    if (m_internalData.tileLevel == m_maxTileLevel)
    {
        return;
    }
    ProfileNeighbours::Get().PlayLevelUpSound();
    m_internalData.tileLevel = std::min(m_maxTileLevel, m_internalData.tileLevel + 1);
    m_saveSchedule.MarkDirty();
    // The surplus left by AddExperience has no further level to count towards.
    if (m_internalData.tileLevel == m_maxTileLevel)
    {
        m_internalData.experience = 0;
    }
    OnTileLevelUp.Raise();

    IGameAnalytics& analytics = GameAnalytics::Get();
    analytics.SetIntegerParameter("MeasureId_LEVEL", m_internalData.tileLevel);
    analytics.SetStringParameter("MeasureId_LEVEL_NAME", std::to_string(m_internalData.tileLevel));
    SetProgressParameters();
    AnalyticsProfile* record = AnalyticsProfile::Instance();
    analytics.SetStringParameter("MeasureId_GOLD_SPENT",
                                 record != nullptr ? record->GoldSpendInLevel().FormatToUI() : "0");
    analytics.SetStringParameter("MeasureId_GOLD_EARNED",
                                 record != nullptr ? record->GoldEarnedInLevel().FormatToUI() : "0");
    analytics.SendEvent("EventId_LevelUp");
    if (record != nullptr)
    {
        // Has to follow the reads of the level's gold totals above.
        record->ResetLevelData();
    }
}

// With 300 s left, 120 s away leaves 180 and 400 s away leaves 0. exitTime is not moved here, so
// call this once per absence; a second call would take the same seconds off again.
void PlayerProfile::UpdateCoinDoubleTime()
{
    const double away = (Now() - m_internalData.exitTime).TotalSeconds();
    if (away < 0.0)
    {
        return;
    }
    m_internalData.coinDoublerTime =
        static_cast<float>(std::max(0.0, static_cast<double>(m_internalData.coinDoublerTime) - away));
    m_saveSchedule.MarkDirty();
}

void PlayerProfile::PrestigePlayer()
{
    StartCoroutine(PrestigeRoutine());
}

engine::Routine PlayerProfile::PrestigeRoutine()
{
    OnPrestigeStarted.Raise();
    // Listeners of OnPrestigeStarted get the rest of the frame before the progress they may still
    // be showing is wiped.
    co_await engine::WaitForEndOfFrame();

    // Only progress is reset; the doubler time, sound settings, consent and tutorial flags carry
    // over.
    m_internalData.experience = 0;
    m_internalData.tileLevel = 1;
    m_internalData.elementLevel = 0;
    m_internalData.wallet = BigNumber();
    m_internalData.exitTime = Now();
    m_internalData.storeViews = 0;
    // Stops at the largest value instead of wrapping round to 0.
    if (m_internalData.prestigeCount < UINT32_MAX)
    {
        ++m_internalData.prestigeCount;
    }
    SaveProfile();
    GameAnalytics::Get().SetIntegerParameter("MeasureId_PRESTIGE_COUNT", AsInteger(m_internalData.prestigeCount));
    GameAnalytics::Get().SendEvent("EventId_Prestige");
    co_await engine::WaitForEndOfFrame();

    OnPrestigeEnded.Raise();
}

void PlayerProfile::OnApplicationPause(bool i_bPaused)
{
    if (!m_loaded)
    {
        return;
    }
    if (i_bPaused)
    {
        // Stamped before the schedule's pause save, so the stored record tells the next load when
        // the player left.
        m_internalData.exitTime = Now();
        m_saveSchedule.MarkDirty();
        m_saveSchedule.OnPause(true);
    }
    else
    {
        UpdateCoinDoubleTime();
    }
}

void PlayerProfile::OnApplicationQuit()
{
    if (m_loaded)
    {
        // As on pause, the stamp must precede the save, since LoadProfile measures the absence
        // from it.
        m_internalData.exitTime = Now();
        m_saveSchedule.MarkDirty();
        m_saveSchedule.OnQuit();
    }
}
