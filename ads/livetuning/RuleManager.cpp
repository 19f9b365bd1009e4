/*
 * Loads the rules, finds them by name and answers whether a rule holds, within a limit on depth
 * and on clause evaluations. Init loads the database, obtains the tracking logs, fixes up the
 * rules and only then builds the name cache that GetRule searches. CheckRule opens a CheckScope,
 * evaluates the rule and records a time-limited rule that held. The budget counters are shared by
 * all managers, so nested checks spend from the outermost one's budget.
 */
#include "ads/livetuning/RuleManager.h"

#include "ads/livetuning/ITrackingLogCollection.h"
#include "ads/livetuning/RuleLog.h"
#include "core/assets/AssetLoadingUtil.h"
#include "core/storage/DeviceStorageManager.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/device/Application.h"
#include "engine/object/Services.h"

namespace Brisko::Services::Rules
{
namespace
{
using Brisko::Toolbox::DeviceStorage::DeviceStorageManager;
using Brisko::Toolbox::DeviceStorage::EStorageOperationType;
using Brisko::Toolbox::Logging::BriskoLogger;

constexpr std::string_view kRulesItemName = "Rules";

// The evaluation budget of the outermost check in progress (main thread only).
int s_iActiveChecks = 0;
int s_iEvaluationsLeft = 0;
bool s_bBudgetSpent = false;

// Arms the budget for an outermost check and tracks nesting for the checks inside it.
class CheckScope
{
public:
    CheckScope() : m_bOutermost(s_iActiveChecks == 0)
    {
        // The count is 0 only when no check is running. A nested scope must not refill the budget,
        // or rules that refer to each other would never use it up.
        if (m_bOutermost)
        {
            s_iEvaluationsLeft = RuleManager::kEvaluationBudget;
            s_bBudgetSpent = false;
        }
        ++s_iActiveChecks;
    }
    ~CheckScope() { --s_iActiveChecks; }
    CheckScope(const CheckScope&) = delete;
    CheckScope& operator=(const CheckScope&) = delete;

    bool IsOutermost() const { return m_bOutermost; }

private:
    bool m_bOutermost;
};

std::unique_ptr<RuleManager> s_createdInstance;
} // namespace

RuleManager::~RuleManager() = default;

RuleManager& RuleManager::Get()
{
    if (RuleManager* published = engine::Published<RuleManager>())
    {
        return *published;
    }
    // The one created here lives to the end of the run, as callers may have kept it.
    if (!s_createdInstance)
    {
        s_createdInstance = std::make_unique<RuleManager>();
    }
    return *s_createdInstance;
}

void RuleManager::SetInstance(RuleManager* i_manager)
{
    if (i_manager == nullptr)
    {
        engine::Unpublish<RuleManager>();
        return;
    }
    i_manager->m_publication = engine::Publish<RuleManager>(i_manager);
}

void RuleManager::Init(std::shared_ptr<Brisko::Toolbox::AssetUtils::IAssetSource> i_assetSource, bool i_bIsReload)
{
    // A first Init that succeeded is not repeated unless a reload is asked for.
    if (DeviceStorageManager::AreReadsBanned() || (m_bInitialised && !i_bIsReload))
    {
        return;
    }
    SetAssetSource(std::move(i_assetSource));
    PreInit();
    if (!LoadRulesDatabase())
    {
        return;
    }
    m_trackingLogCollection = LoadTrackingLogCollection();
    if (m_trackingLogCollection == nullptr)
    {
        return;
    }
    // Parent pointers and the cache both hold addresses of rules in this list, so the list must
    // not be resized after this point.
    for (RuleData& rule : *m_rulesDatabase->m_ruleList)
    {
        rule.PostLoadFixup();
    }
    RebuildRuleCache();
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Read);
    // Set last, so a first Init that stops early leaves the manager uninitialised and can be tried
    // again.
    m_bInitialised = true;
}

ITrackingLogCollection* RuleManager::LoadTrackingLogCollection()
{
    BriskoLogger::LogError(this, "You forgot to implement LoadTrackingLogCollection in your rule manager!");
    return nullptr;
}

bool RuleManager::LoadRulesDatabase()
{
    std::optional<RulesDatabase> database =
        Brisko::Toolbox::AssetUtils::AssetLoadingUtil::LoadXMLDataFromAssetSource<RulesDatabase>(m_assetSource.get(),
                                                                                                 kRulesItemName);
    // A document without its rule list leaves the rules as they were (none before the first load).
    if (!database || !database->m_ruleList)
    {
        return false;
    }
    m_rulesDatabase = std::make_shared<RulesDatabase>(std::move(*database));
    return true;
}

void RuleManager::SetAssetSource(std::shared_ptr<Brisko::Toolbox::AssetUtils::IAssetSource> i_assetSource)
{
    m_assetSource = std::move(i_assetSource);
}

void RuleManager::RebuildRuleCache()
{
    if (!m_ruleCache)
    {
        m_ruleCache.emplace();
    }
    // Emptied before the old database is let go, because the cached pointers lead into it.
    m_ruleCache->clear();
    m_cachedDatabase = m_rulesDatabase;
    for (RuleData& rule : *m_cachedDatabase->m_ruleList)
    {
        // The first rule of a name wins: emplace does not replace an entry, so a later duplicate
        // cannot be found by name.
        if (!m_ruleCache->emplace(rule.m_ruleName, &rule).second)
        {
            Log("WARNING - Duplicate rule found '" + rule.m_ruleName + "'");
        }
    }
}

RuleData* RuleManager::GetRule(std::string_view i_ruleName)
{
    if (RuleLog* ruleLog = GetRuleLog())
    {
        // Refreshed on every lookup, so the clauses evaluated next and the first-true record use
        // this frame's time.
        ruleLog->UpdateCachedUTCNow();
    }
    if (!m_bInitialised || !m_ruleCache)
    {
        return nullptr;
    }
    const auto found = m_ruleCache->find(i_ruleName);
    return found != m_ruleCache->end() ? found->second : nullptr;
}

bool RuleManager::CheckRule(std::string_view i_ruleName, unsigned i_depth)
{
    const CheckScope scope;
    RuleData* rule = GetRule(i_ruleName);
    // Depths 0 to 49 are evaluated; at 50 the answer is false, as for an unknown name. A true
    // result therefore means rule is not null, which the code below relies on.
    bool bResult = i_depth < RECURSE_LIMIT && rule != nullptr && rule->CheckRule(i_depth);
    // Overrides whatever the clauses gave: a refused clause answers false, which a NOT would turn
    // into true.
    if (s_bBudgetSpent)
    {
        bResult = false;
        // Nested checks stay silent, so one overrun gives one warning, naming the rule first asked
        // for.
        if (scope.IsOutermost())
        {
            BriskoLogger::LogWarning(this, "Rule '" + std::string(i_ruleName) + "' needed more than " +
                                               std::to_string(kEvaluationBudget) +
                                               " clause evaluations; answering false.");
        }
    }
    // Tested after the budget override, so a rule that was cut off is not recorded and starts no
    // duration.
    if (bResult && rule->IsRuleTimeLimited() && m_trackingLogCollection != nullptr)
    {
        if (RuleLog* ruleLog = m_trackingLogCollection->GetRuleLog())
        {
            ruleLog->LogRuleIsTrue(rule->m_ruleName);
        }
    }
#ifndef NDEBUG
    if (engine::Application::IsDevelopmentBuild())
    {
        // The override is applied after the record is made, so forcing this answer does not itself
        // log the rule.
        return bResult || m_bDebugForceTrueOverride;
    }
#endif
    return bResult;
}

RuleLog* RuleManager::GetRuleLog() const
{
    return m_trackingLogCollection != nullptr ? m_trackingLogCollection->GetRuleLog() : nullptr;
}

PopupLog* RuleManager::GetPopupLog() const
{
    return m_trackingLogCollection != nullptr ? m_trackingLogCollection->GetPopupLog() : nullptr;
}

StatManager* RuleManager::GetStatManager() const
{
    return m_trackingLogCollection != nullptr ? m_trackingLogCollection->GetStatManager() : nullptr;
}

void RuleManager::Log(std::string_view) {}

bool RuleManager::ConsumeEvaluation()
{
    // Outside a check there is no budget to charge, so the evaluation is allowed.
    if (s_iActiveChecks == 0)
    {
        return true;
    }
    if (s_iEvaluationsLeft <= 0)
    {
        // Set at the first refusal, not at the last permitted evaluation: a check needing exactly
        // 10000 keeps its real answer, and one needing 10001 gets false.
        s_bBudgetSpent = true;
        return false;
    }
    --s_iEvaluationsLeft;
    return true;
}
} // namespace Brisko::Services::Rules
