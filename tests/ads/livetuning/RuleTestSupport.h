#pragma once

#include "ads/livetuning/ITrackingLogCollection.h"
#include "ads/livetuning/PopupLog.h"
#include "ads/livetuning/RuleLog.h"
#include "ads/livetuning/RuleManager.h"
#include "ads/livetuning/StatManager.h"
#include "core/assets/AssetSources.h"
#include "core/time/TimeProviders.h"
#include "engine/io/Resources.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace test::rules
{
using namespace Brisko::Services::Rules;

// A reliable clock the test sets by hand.
class FakeClock final : public Brisko::Toolbox::TimeUtils::IReliableTimeProvider
{
public:
    std::string GetID() const override { return "FakeClock"; }
    int GetIntID() const override { return 99; }
    bool IsValid() const override { return m_bValid; }
    engine::DateTime GetUTCNow() const override { return m_now; }

    void Advance(engine::TimeSpan i_span) { m_now = m_now + i_span; }

    engine::DateTime m_now = *engine::DateTime::FromComponents(2026, 3, 14, 12, 0, 0, 0, engine::DateTimeKind::Utc);
    bool m_bValid = true;
};

// A popup log whose entries the test writes.
class RecordingPopupLog final : public PopupLog
{
public:
    void Record(const std::string& i_id, int i_timesShown, engine::DateTime i_lastShown)
    {
        PopupLogEntry& entry = m_popupLog[i_id];
        entry.m_iNumTimesShown = i_timesShown;
        entry.m_tDateLastShown = i_lastShown;
        entry.m_tDateFirstShown = i_lastShown;
    }
};

class TrackingLogs final : public ITrackingLogCollection
{
public:
    explicit TrackingLogs(const FakeClock& i_clock)
    {
        m_ruleLog.SetTimeProvider(&i_clock);
        m_popupLog.SetTimeProvider(&i_clock);
        m_statManager.SetTimeProvider(&i_clock);
    }

    RuleLog* GetRuleLog() override { return &m_ruleLog; }
    PopupLog* GetPopupLog() override { return &m_popupLog; }
    StatManager* GetStatManager() override { return &m_statManager; }

    RuleLog m_ruleLog;
    RecordingPopupLog m_popupLog;
    StatManager m_statManager;
};

// A rule manager that hands out the test's logs.
class TrackingRuleManager final : public RuleManager
{
public:
    explicit TrackingRuleManager(ITrackingLogCollection* i_logs) : m_logs(i_logs) {}
    ITrackingLogCollection* LoadTrackingLogCollection() override { return m_logs; }

private:
    ITrackingLogCollection* m_logs;
};

// Initialises a manager from a resources folder whose "Rules" item is i_xml (none when empty).
inline void InitFromXml(RuleManager& io_manager, const std::string& i_xml, bool i_bIsReload = false)
{
    static int s_iFolderCount = 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("skillet-rules-" + std::to_string(::getpid()) + "-" + std::to_string(++s_iFolderCount));
    std::filesystem::create_directories(folder);
    if (!i_xml.empty())
    {
        std::ofstream(folder / "Rules.xml") << i_xml;
    }
    engine::Resources::SetFolder(folder.string());
    io_manager.Init(std::make_shared<Brisko::Toolbox::AssetUtils::ResourcesDirAsAssetSource>(), i_bIsReload);
    engine::Resources::SetFolder("");
    std::filesystem::remove_all(folder);
}

// A fresh engine whose frames restart the rule logs' shared "now".
class RuleEngineFixture : public test::EngineFixture
{
protected:
    RuleEngineFixture() { RuleLog::ResetCachedUTCNow(); }
};

// A published, initialisable manager with its own logs and clock; each test gets fresh ones.
class RuleFixture : public RuleEngineFixture
{
protected:
    RuleFixture() { RuleManager::SetInstance(&m_manager); }
    ~RuleFixture() override { RuleManager::SetInstance(nullptr); }

    // Loads <RulesDatabase><Rules>i_rules</Rules></RulesDatabase>.
    void LoadRules(const std::string& i_rules)
    {
        InitFromXml(m_manager, "<RulesDatabase><Rules>" + i_rules + "</Rules></RulesDatabase>");
        ASSERT_TRUE(m_manager.IsInitialised());
    }

    // Moves the clock on and steps the engine one frame.
    void NextFrame(engine::TimeSpan i_span = engine::TimeSpan::Zero())
    {
        m_clock.Advance(i_span);
        Step();
    }

    bool Check(const std::string& i_rule) { return m_manager.CheckRule(i_rule, 0); }

    FakeClock m_clock;
    TrackingLogs m_logs{m_clock};
    TrackingRuleManager m_manager{&m_logs};
};
} // namespace test::rules
