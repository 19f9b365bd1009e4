/*
 * Checks how an advert's requirements, group and rule combine into a single unlocked state. The
 * manager subclass keeps the structure that the base class loads during Init, so the test can then
 * ask for states by advert name. The requirement checker looks only at the type and the rule
 * system only at whether the id is empty, which leaves the results to the fixture configuration.
 */
#include "ads/service/AdManager.h"
#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"
#include "tests/ads/service/AdsTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{
using namespace adstest;
using Brisko::Toolbox::RewardsBase::UnlockRequirement;

// Satisfied exactly when every requirement has the type "Met".
class TypeChecker : public Brisko::Toolbox::RewardsBase::UnlockRequirementUtil
{
public:
    bool AreUnlockRequirementsSatisfied(const std::vector<UnlockRequirement>& i_list) override
    {
        // An empty list counts as satisfied, since all_of is true when there is nothing to test.
        return std::all_of(i_list.begin(), i_list.end(),
                           [this](const UnlockRequirement& i_r) { return IsUnlockRequirementSatisfied(i_r); });
    }
    bool IsUnlockRequirementSatisfied(const UnlockRequirement& i_requirement) override
    {
        return i_requirement.m_type == "Met";
    }
};

class NamedRulesFail : public Ads::AdsRules::IRuleSystem
{
public:
    bool CheckRule(const std::string& i_ruleID) override { return i_ruleID.empty(); }
};

class UnlockAdManager : public Ads::AdManager
{
    ENGINE_COMPONENT(UnlockAdManager, "adstest.UnlockAdManager")

public:
    // Unlock states by advert name, for ids of no enumeration.
    bool IsUnlocked(const std::string& i_ID) { return m_structure->GetAdInfo(i_ID)->IsUnlocked(); }

protected:
    bool UsesAdEngagementStructure() override { return true; }
    std::shared_ptr<Model::AdEngagementStructure>
    LoadAdEngagementStructure(const std::shared_ptr<Foundation::IServiceInitSettings>& i_settings) override
    {
        m_structure = Ads::AdManager::LoadAdEngagementStructure(i_settings);
        return m_structure;
    }
    std::shared_ptr<Brisko::Toolbox::RewardsBase::UnlockRequirementUtil> CreateUnlockRequirementUtils() override
    {
        return std::make_shared<TypeChecker>();
    }

private:
    // Shared with the base manager and filled during Init, so IsUnlocked may be called only after
    // that.
    std::shared_ptr<Model::AdEngagementStructure> m_structure;
};

class AdUnlockStatesTest : public test::EngineFixture
{
protected:
    test::TempDataFolder m_data;
    test::ConsoleCapture m_console{true};
};

TEST_F(AdUnlockStatesTest, RequirementsGroupsAndRulesCombine)
{
    // The folder has to be switched before Init loads the configuration. It is put back right
    // afterwards so that later tests do not read from it.
    engine::Resources::SetFolder(FixtureResources() + "/unlocks");
    auto& manager = engine::GameObject::Create("AdManager").AddComponent<UnlockAdManager>();
    Step();
    manager.Init(ResourcesSettings(), std::make_shared<NamedRulesFail>(), false, true);
    engine::Resources::SetFolder("");

    // Of the conditional requirements one met is enough, all failing locks the advert, and an
    // empty list does not lock it. A failing rule or a locked group is enough to lock an advert.
    const std::vector<std::pair<std::string, bool>> cases{
        {"NoRequirements", true},    {"OwnMet", true},
        {"OwnNotMet", false},        {"ConditionalAllFail", false},
        {"ConditionalOneMet", true}, {"EmptyConditionalList", true},
        {"NamedRule", false},        {"InLockedGroup", false},
    };
    for (const auto& [id, expected] : cases)
    {
        EXPECT_EQ(manager.IsUnlocked(id), expected) << id;
    }
}
} // namespace
