#pragma once

#include "ads/livetuning/RulesDatabase.h"
#include "core/assets/AssetSources.h"
#include "core/storage/DeviceStorageTypes.h"
#include "core/toolbox/logging/IBriskoLoggerUser.h"
#include "engine/object/ServiceRegistry.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Brisko::Services::Rules
{
class ITrackingLogCollection;
class PopupLog;
class RuleLog;
class StatManager;

// Answers yes or no for a named rule from the "Rules" item. Uninitialised until Init has read
// the rules and obtained a tracking-log collection; until then every check is false.
//
// Rule clauses reach the published instance (Get) for nested rules and values. One outermost
// CheckRule, with everything it nests, may evaluate at most kEvaluationBudget clauses; past
// that it answers false, so rules that refer to each other cannot stall a frame.
// Main thread only.
class RuleManager : public Brisko::Toolbox::DeviceStorage::IDeviceStorageUser,
                    public Brisko::Toolbox::Logging::IBriskoLoggerUser
{
public:
    static constexpr unsigned RECURSE_LIMIT = 50;
    static constexpr int kEvaluationBudget = 10000;

    RuleManager() = default;
    // Unpublishes itself when it is the published instance.
    ~RuleManager() override;
    RuleManager(const RuleManager&) = delete;
    RuleManager& operator=(const RuleManager&) = delete;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published manager; when none is, a plain one kept for the run, so never null.
    static RuleManager& Get();
    // Publishes i_manager (not owned); null unpublishes.
    static void SetInstance(RuleManager* i_manager);

    virtual void Init(std::shared_ptr<Brisko::Toolbox::AssetUtils::IAssetSource> i_assetSource, bool i_bIsReload);
    // The base supplies none: it logs an error and the manager stays uninitialised.
    virtual ITrackingLogCollection* LoadTrackingLogCollection();
    std::string GetID() const override { return "RuleManager"; }
    virtual void PreInit() {}
    // Reads the "Rules" item from the asset source; false when nothing was read.
    virtual bool LoadRulesDatabase();
    virtual void SetAssetSource(std::shared_ptr<Brisko::Toolbox::AssetUtils::IAssetSource> i_assetSource);

    bool CheckRule(std::string_view i_ruleName, unsigned i_depth);
    RuleData* GetRule(std::string_view i_ruleName);

    RuleLog* GetRuleLog() const;
    PopupLog* GetPopupLog() const;
    StatManager* GetStatManager() const;

    bool IsInitialised() const { return m_bInitialised; }

    // Diagnostics of rule parsing and evaluation; writes nothing.
    static void Log(std::string_view i_message);

    // Counts one clause evaluation against the running outermost check; false once spent.
    static bool ConsumeEvaluation();

private:
    void RebuildRuleCache();

    engine::ServiceToken m_publication;

    std::shared_ptr<Brisko::Toolbox::AssetUtils::IAssetSource> m_assetSource;
    std::shared_ptr<RulesDatabase> m_rulesDatabase;
    ITrackingLogCollection* m_trackingLogCollection = nullptr;
    // Points into m_cachedDatabase, which stays alive while the cache refers to it even when a
    // later reload stops early and replaces m_rulesDatabase.
    std::optional<std::map<std::string, RuleData*, std::less<>>> m_ruleCache;
    std::shared_ptr<RulesDatabase> m_cachedDatabase;
#ifndef NDEBUG
    bool m_bDebugForceTrueOverride = false;
#endif
    bool m_bInitialised = false;
};
} // namespace Brisko::Services::Rules
