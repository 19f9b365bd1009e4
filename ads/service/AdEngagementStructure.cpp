/*
 * Binds the ad configuration XML to objects and answers questions about it. The DescribeXml
 * methods name the XML parts that fill the members; the other methods then look up ads, settings
 * and sales in the loaded lists. An ad's timing and limit values pass through GetOverrideParam,
 * which searches the unlocked refined groups before the ad's own value is used. Lookups by ID and
 * the sale dates are prepared at first use and kept, so the lists and date texts must be final
 * before the first query.
 */
#include "ads/service/AdEngagementStructure.h"

#include "engine/device/Application.h"
#include "engine/text/Invariant.h"

namespace Brisko::Services::Ads::AdsModelLayer
{
using engine::xml::Schema;

void AdInfo::AdInfoPlatformSettings::DescribeXml(Schema<AdInfoPlatformSettings>& io_schema)
{
    io_schema.Attribute("PlatformID", &AdInfoPlatformSettings::m_platformID)
        .Attribute("AdPlacementID", &AdInfoPlatformSettings::m_adPlacementID);
}

double AdInfo::OverrideParam::GetValueAsDouble(double i_dDefault) const
{
    // A missing value and one that does not parse both give the default: with a default of 30,
    // "abc" yields 30 and "45" yields 45.
    if (!m_value)
    {
        return i_dDefault;
    }
    return engine::text::ParseDouble(*m_value).value_or(i_dDefault);
}

int AdInfo::OverrideParam::GetValueAsInt(int i_iDefault) const
{
    if (!m_value)
    {
        return i_iDefault;
    }
    return engine::text::ParseInt(*m_value).value_or(i_iDefault);
}

void AdInfo::OverrideParam::DescribeXml(Schema<OverrideParam>& io_schema)
{
    io_schema.Attribute("ID", &OverrideParam::m_ID).Attribute("Value", &OverrideParam::m_value);
}

const AdInfo::OverrideParam* AdInfo::OverrideSettings::GetOverrideParam(const std::string& i_ID) const
{
    // The index is built at the first lookup and not refreshed afterwards. It stores positions,
    // not pointers, so copying the settings does not leave it pointing into the old list. The last
    // duplicate wins: IDs A, B, A map A to 2.
    if (!m_overrideParamsByID)
    {
        m_overrideParamsByID.emplace();
        for (std::size_t i = 0; i < m_overrideParamList.size(); ++i)
        {
            (*m_overrideParamsByID)[m_overrideParamList[i].m_ID] = i;
        }
    }
    const auto found = m_overrideParamsByID->find(i_ID);
    // The range test covers a list that has become shorter since the index was built.
    if (found == m_overrideParamsByID->end() || found->second >= m_overrideParamList.size())
    {
        return nullptr;
    }
    return &m_overrideParamList[found->second];
}

void AdInfo::OverrideSettings::DescribeXml(Schema<OverrideSettings>& io_schema)
{
    io_schema.Array("OverrideParamList", "OverrideParam", &OverrideSettings::m_overrideParamList);
}

void AdInfo::RefinedGroup::DescribeXml(Schema<RefinedGroup>& io_schema)
{
    io_schema.Array("UnlockRequirementList", "UnlockRequirement", &RefinedGroup::m_unlockRequirementList)
        .Element("OverrideSettings", &RefinedGroup::m_overrideSettings)
        .Array("RewardList", "Reward", &RefinedGroup::m_rewardList);
}

// The result points into this object, so it must not outlive it or a change to the conditional
// groups. Conditional groups come first, in list order, and the catch-all last; GetOverrideParam
// relies on this for precedence.
std::vector<const AdInfo::RefinedGroup*> AdInfo::RefinedGroupList::GetRelevantUnlockedGroups() const
{
    std::vector<const RefinedGroup*> groups;
    for (const RefinedGroup& group : m_conditionalGroups)
    {
        if (group.IsUnlocked())
        {
            groups.push_back(&group);
        }
    }
    // The flag affects just the catch-all. With two conditional groups unlocked it returns those
    // two; without it, an unlocked catch-all follows as a third. When no conditional group is
    // unlocked, the catch-all is tried either way.
    if (!groups.empty() && m_bBreakOnFirstValidGroup)
    {
        return groups;
    }
    if (m_catchAllGroup.IsUnlocked())
    {
        groups.push_back(&m_catchAllGroup);
    }
    return groups;
}

void AdInfo::RefinedGroupList::DescribeXml(Schema<RefinedGroupList>& io_schema)
{
    io_schema.Array("ConditionalGroups", "RefinedGroup", &RefinedGroupList::m_conditionalGroups)
        .Element("CatchAllGroup", &RefinedGroupList::m_catchAllGroup)
        .Attribute("BreakOnFirstValidGroup", &RefinedGroupList::m_bBreakOnFirstValidGroup)
        .Attribute("CombineAllValidGroups", &RefinedGroupList::m_bCombineAllValidGroups);
}

EAdType AdInfo::GetAdTypeAsEnum() const
{
    // Text that matches no ad type becomes Invalid, so callers need no separate error path.
    return GetEnumTable(EAdType{}).Parse(m_adType, true).value_or(EAdType::Invalid);
}

ServicesFoundation::ServiceProviderID AdInfo::GetAdServiceIDAsIDObj() const
{
    return ServicesFoundation::ServiceProviderID(m_adServiceID);
}

// These texts are compared with "PlatformID" in the configuration and must stay in line with it.
// Other platforms, such as the editor, match just an entry called "Unknown".
std::string AdInfo::RuntimePlatformText()
{
    switch (engine::Application::Platform())
    {
    case engine::ERuntimePlatform::Android:
        return "Android";
    case engine::ERuntimePlatform::IPhonePlayer:
        return "iOS";
    default:
        return "Unknown";
    }
}

const AdInfo::AdInfoPlatformSettings* AdInfo::GetPlatformSettingsForRuntimePlatform() const
{
    // The list is optional; absent and empty are treated alike, and the caller then uses the ad's
    // general value.
    if (!m_platformSettingsList || m_platformSettingsList->empty())
    {
        return nullptr;
    }
    const std::string platform = RuntimePlatformText();
    for (const AdInfoPlatformSettings& entry : *m_platformSettingsList)
    {
        // Case is ignored, so "ios" matches "iOS". With duplicate entries for a platform the first
        // one wins.
        if (engine::text::detail::EqualsIgnoreCase(entry.m_platformID, platform))
        {
            return &entry;
        }
    }
    return nullptr;
}

std::string AdInfo::GetAdPlacementID() const
{
    const AdInfoPlatformSettings* entry = GetPlatformSettingsForRuntimePlatform();
    // A matching platform entry replaces the general ID entirely: the choice depends on the
    // entry's existence, not on whether its ID has text.
    return entry != nullptr ? entry->m_adPlacementID : m_adPlacementID;
}

double AdInfo::GetReloadTimeSeconds() const
{
    // The ad's own value serves as the default. With m_reloadTimeSec at 30, an override of "45"
    // gives 45, and a missing or unreadable one gives 30. The claim timeout and session limit work
    // the same way.
    return GetOverrideParamAsDouble(kReloadTimeParam, m_reloadTimeSec);
}

double AdInfo::GetClaimTimeoutSeconds() const
{
    return GetOverrideParamAsDouble(kClaimTimeoutParam, m_claimTimeoutSec);
}

int AdInfo::GetLimitPerSession() const
{
    return GetOverrideParamAsInt(kLimitPerSessionParam, m_limitPerSession);
}

const AdInfo::OverrideParam* AdInfo::GetOverrideParam(const std::string& i_ID) const
{
    // A locked list switches off its groups as a whole, even those that are unlocked themselves.
    // The locks are evaluated at each call, so the same query can give another answer later.
    if (!m_refinedGroupList.IsUnlocked())
    {
        return nullptr;
    }
    for (const RefinedGroup* group : m_refinedGroupList.GetRelevantUnlockedGroups())
    {
        // The first group that has the ID settles the search, even if its value turns out
        // unreadable; the getters then use the default and do not try the next group.
        if (const OverrideParam* param = group->GetOverrideSettings().GetOverrideParam(i_ID))
        {
            return param;
        }
    }
    return nullptr;
}

double AdInfo::GetOverrideParamAsDouble(const std::string& i_ID, double i_dDefault) const
{
    const OverrideParam* param = GetOverrideParam(i_ID);
    return param != nullptr ? param->GetValueAsDouble(i_dDefault) : i_dDefault;
}

int AdInfo::GetOverrideParamAsInt(const std::string& i_ID, int i_iDefault) const
{
    const OverrideParam* param = GetOverrideParam(i_ID);
    return param != nullptr ? param->GetValueAsInt(i_iDefault) : i_iDefault;
}

// These names are the contract with the configuration files, and overrides address the same names.
// Renaming one here without changing the XML leaves the member unfilled.
void AdInfo::DescribeXml(Schema<AdInfo>& io_schema)
{
    io_schema.Attribute("ID", &AdInfo::m_ID)
        .Attribute("AdType", &AdInfo::m_adType)
        .Attribute("AdPlacementID", &AdInfo::m_adPlacementID)
        .Attribute("AdServiceID", &AdInfo::m_adServiceID)
        .Attribute("ReloadTime", &AdInfo::m_reloadTimeSec)
        .Attribute("ClaimTimeout", &AdInfo::m_claimTimeoutSec)
        .Attribute("Enabled", &AdInfo::m_bEnabled)
        .Array("UnlockRequirementList", "UnlockRequirement", &AdInfo::m_unlockRequirementList)
        .Array("RewardList", "Reward", &AdInfo::m_rewardList)
        .Element("RefinedGroupList", &AdInfo::m_refinedGroupList)
        .Attribute("UnlockRuleID", &AdInfo::m_unlockRuleID)
        .Attribute("LimitPerSession", &AdInfo::m_limitPerSession)
        .Attribute("RevealMethod", &AdInfo::m_revealMethod)
        .Array("AdInfoPlatformSettingsList", "AdInfoPlatformSettings", &AdInfo::m_platformSettingsList);
}

void AdGroup::DescribeXml(Schema<AdGroup>& io_schema)
{
    io_schema.Attribute("ID", &AdGroup::m_ID)
        .Attribute("Enabled", &AdGroup::m_bEnabled)
        .Array("UnlockRequirementList", "UnlockRequirement", &AdGroup::m_unlockRequirementList)
        .Attribute("UnlockRuleID", &AdGroup::m_unlockRuleID)
        .Array("AdList", "AdInfo", &AdGroup::m_adInfoList);
}

void OfferwallAdID::DescribeXml(Schema<OfferwallAdID>& io_schema)
{
    io_schema.Attribute("ID", &OfferwallAdID::m_adID);
}

// The dates are bound as plain text and converted later by Prep, so a malformed date does not
// surface while the XML is read.
void OfferwallSale::DescribeXml(Schema<OfferwallSale>& io_schema)
{
    io_schema.Attribute("SaleType", &OfferwallSale::m_saleType)
        .Attribute("StartDateUTC", &OfferwallSale::m_startDateUTCAsString)
        .Attribute("EndDateUTC", &OfferwallSale::m_endDateUTCAsString);
}

void OfferwallSale::Prep() const
{
    if (m_bPrepped)
    {
        return;
    }
    // Set before parsing, so a malformed date is tried once and then stays empty. Changing the
    // texts after this point has no effect.
    m_bPrepped = true;
    // The exact pattern only: ParseExact would also take a fraction of a second.
    constexpr std::size_t kPatternLength = std::string_view("yyyy-MM-dd HH:mm:ss").size();
    // The pattern has 19 characters. A time ending in ".5" makes the text 21 long, so it yields no
    // date.
    const auto parse = [](const std::string& i_text) -> std::optional<engine::DateTime>
    { return i_text.size() == kPatternLength ? engine::DateTime::ParseExact(i_text) : std::nullopt; };
    m_startDateUTC = parse(m_startDateUTCAsString);
    m_endDateUTC = parse(m_endDateUTCAsString);
}

bool OfferwallSale::DoesIncludeThisDate(engine::DateTime i_date) const
{
    // Prep has to run first, as the parsed dates are empty until then. Both ends are inclusive,
    // and one missing date rules the sale out. Ticks are compared without zone conversion, so
    // i_date must be UTC like the configured dates.
    Prep();
    return m_startDateUTC && m_endDateUTC && m_startDateUTC->Ticks() <= i_date.Ticks() &&
           i_date.Ticks() <= m_endDateUTC->Ticks();
}

const OfferwallSale* OfferwallStructure::FindActiveOfferwallSale(engine::DateTime i_date) const
{
    if (!m_saleList)
    {
        return nullptr;
    }
    // Where sales overlap, list order decides: the first one that includes the date is returned,
    // not the one that starts or ends soonest.
    for (const OfferwallSale& sale : *m_saleList)
    {
        if (sale.DoesIncludeThisDate(i_date))
        {
            return &sale;
        }
    }
    return nullptr;
}

void OfferwallStructure::DescribeXml(Schema<OfferwallStructure>& io_schema)
{
    io_schema.Array("AdIDList", "OfferwallAdID", &OfferwallStructure::m_adIDList)
        .Array("SaleList", "OfferwallSale", &OfferwallStructure::m_saleList);
}

AdInfo* AdEngagementStructure::GetAdInfo(const std::string& i_ID)
{
    // Maps an ad ID to its group and its position in that group, built once across the groups. If
    // an ID occurs in groups 0 and 2, the entry from group 2 overwrites the earlier one. Edits to
    // m_ID after the first call are not seen here.
    if (!m_adInfoByID)
    {
        m_adInfoByID.emplace();
        for (std::size_t g = 0; g < m_adGroupList.size(); ++g)
        {
            for (std::size_t a = 0; a < m_adGroupList[g].m_adInfoList.size(); ++a)
            {
                (*m_adInfoByID)[m_adGroupList[g].m_adInfoList[a].m_ID] = {g, a};
            }
        }
    }
    const auto found = m_adInfoByID->find(i_ID);
    // The group position is tested first, because the second test already indexes the group list
    // with it.
    if (found == m_adInfoByID->end() || found->second.first >= m_adGroupList.size() ||
        found->second.second >= m_adGroupList[found->second.first].m_adInfoList.size())
    {
        return nullptr;
    }
    // The pointer leads into the structure's own vectors: changes made through it are seen by
    // later lookups, and adding or removing groups or ads can invalidate it.
    return &m_adGroupList[found->second.first].m_adInfoList[found->second.second];
}

void AdEngagementStructure::DescribeXml(Schema<AdEngagementStructure>& io_schema)
{
    // The root name belongs to the document itself; the nested types are reached through the two
    // members below and declare none.
    io_schema.Root("AdEngagementStructure")
        .Array("AdGroupList", "AdGroup", &AdEngagementStructure::m_adGroupList)
        .Element("OfferwallStructure", &AdEngagementStructure::m_offerwallStructure);
}
} // namespace Brisko::Services::Ads::AdsModelLayer
