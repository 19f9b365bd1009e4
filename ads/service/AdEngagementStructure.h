#pragma once

#include "ads/service/AdTypes.h"
#include "core/services/ServiceIdentifiers.h"
#include "core/toolbox/rewards/Reward.h"
#include "core/toolbox/rewards/UnlockRequirement.h"
#include "engine/time/DateTime.h"
#include "engine/xml/XmlBinding.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Brisko::Services::Ads::AdsModelLayer
{
using Toolbox::RewardsBase::Reward;
using Toolbox::RewardsBase::UnlockRequirement;

// One advert of the engagement configuration ("adengagementstructure"); its ID is the name of
// an advert id. The unlock flags are state of the loaded document, set by the manager's unlock
// pass and never written back.
class AdInfo
{
public:
    static constexpr const char* kReloadTimeParam = "ReloadTime";
    static constexpr const char* kClaimTimeoutParam = "ClaimTimeout";
    static constexpr const char* kLimitPerSessionParam = "LimitPerSession";

    class AdInfoPlatformSettings
    {
    public:
        std::string m_platformID = "Unknown";
        std::string m_adPlacementID = "default";

        [[nodiscard]] const std::string& GetPlatformID() const { return m_platformID; }
        [[nodiscard]] const std::string& GetAdPlacementID() const { return m_adPlacementID; }
        static void DescribeXml(engine::xml::Schema<AdInfoPlatformSettings>& io_schema);
    };

    class OverrideParam
    {
    public:
        std::string m_ID = "INVALID";
        std::optional<std::string> m_value;

        [[nodiscard]] const std::string& GetID() const { return m_ID; }
        // Culture-invariant parses; the default when absent or not a number.
        [[nodiscard]] double GetValueAsDouble(double i_dDefault) const;
        [[nodiscard]] int GetValueAsInt(int i_iDefault) const;
        static void DescribeXml(engine::xml::Schema<OverrideParam>& io_schema);
    };

    class OverrideSettings
    {
    public:
        std::vector<OverrideParam> m_overrideParamList;

        [[nodiscard]] bool HasOverrideParam(const std::string& i_ID) const { return GetOverrideParam(i_ID) != nullptr; }
        // Later duplicates replace earlier ones; the map is built on first use.
        [[nodiscard]] const OverrideParam* GetOverrideParam(const std::string& i_ID) const;
        static void DescribeXml(engine::xml::Schema<OverrideSettings>& io_schema);

    private:
        // Indices into the list, so that copies stay valid.
        mutable std::optional<std::map<std::string, std::size_t>> m_overrideParamsByID;
    };

    class RefinedGroup
    {
    public:
        std::vector<UnlockRequirement> m_unlockRequirementList;
        OverrideSettings m_overrideSettings;
        std::vector<Reward> m_rewardList;
        bool m_bIsUnlocked = false;

        [[nodiscard]] const std::vector<UnlockRequirement>& GetUnlockRequirementsList() const
        {
            return m_unlockRequirementList;
        }
        [[nodiscard]] const OverrideSettings& GetOverrideSettings() const { return m_overrideSettings; }
        [[nodiscard]] bool IsUnlocked() const { return m_bIsUnlocked; }
        void MarkAsUnlocked(bool i_b) { m_bIsUnlocked = i_b; }
        static void DescribeXml(engine::xml::Schema<RefinedGroup>& io_schema);
    };

    class RefinedGroupList
    {
    public:
        std::vector<RefinedGroup> m_conditionalGroups;
        RefinedGroup m_catchAllGroup;
        bool m_bBreakOnFirstValidGroup = true;
        bool m_bCombineAllValidGroups = false;
        bool m_bIsUnlocked = false;

        [[nodiscard]] std::vector<RefinedGroup>& GetAllConditionalGroups() { return m_conditionalGroups; }
        [[nodiscard]] bool ShouldBreakOnFirstValidGroup() const { return m_bBreakOnFirstValidGroup; }
        [[nodiscard]] bool IsUnlocked() const { return m_bIsUnlocked; }
        void MarkAsUnlocked(bool i_b) { m_bIsUnlocked = i_b; }
        // Every unlocked conditional group in order; the catch-all is appended only when unlocked
        // and either none was taken or the list does not break on the first.
        [[nodiscard]] std::vector<const RefinedGroup*> GetRelevantUnlockedGroups() const;
        static void DescribeXml(engine::xml::Schema<RefinedGroupList>& io_schema);
    };

    std::string m_ID;
    std::string m_adType = "Invalid";
    std::string m_adPlacementID = "default";
    std::string m_adServiceID = "Any";
    double m_reloadTimeSec = 0.0;
    double m_claimTimeoutSec = 10.0;
    bool m_bEnabled = false;
    std::vector<UnlockRequirement> m_unlockRequirementList;
    std::vector<Reward> m_rewardList;
    RefinedGroupList m_refinedGroupList;
    std::string m_unlockRuleID;
    int m_limitPerSession = 2147483647;
    std::string m_revealMethod = "Popup";
    std::optional<std::vector<AdInfoPlatformSettings>> m_platformSettingsList;
    bool m_bIsUnlocked = false;

    [[nodiscard]] const std::string& GetID() const { return m_ID; }
    [[nodiscard]] bool IsEnabled() const { return m_bEnabled; }
    void SetEnabled(bool i_b) { m_bEnabled = i_b; }
    [[nodiscard]] bool IsUnlocked() const { return m_bIsUnlocked; }
    void MarkAsUnlocked(bool i_b) { m_bIsUnlocked = i_b; }
    [[nodiscard]] const std::string& GetUnlockRuleID() const { return m_unlockRuleID; }
    [[nodiscard]] const std::vector<UnlockRequirement>& GetBaseUnlockRequirementsList() const
    {
        return m_unlockRequirementList;
    }
    [[nodiscard]] RefinedGroupList& GetRefinedGroupList() { return m_refinedGroupList; }

    // Name (letter case and surrounding blanks ignored) or number; Invalid otherwise.
    [[nodiscard]] EAdType GetAdTypeAsEnum() const;
    // A blank attribute gives "Invalid", which no adapter is registered under.
    [[nodiscard]] ServicesFoundation::ServiceProviderID GetAdServiceIDAsIDObj() const;
    // The first entry for the running platform ("Android", "iOS", else "Unknown"), case ignored.
    [[nodiscard]] const AdInfoPlatformSettings* GetPlatformSettingsForRuntimePlatform() const;
    [[nodiscard]] std::string GetAdPlacementID() const;
    [[nodiscard]] double GetReloadTimeSeconds() const;
    [[nodiscard]] double GetClaimTimeoutSeconds() const;
    [[nodiscard]] int GetLimitPerSession() const;
    // Only while the refined group list is unlocked: the first relevant group holding the id.
    [[nodiscard]] const OverrideParam* GetOverrideParam(const std::string& i_ID) const;
    [[nodiscard]] double GetOverrideParamAsDouble(const std::string& i_ID, double i_dDefault) const;
    [[nodiscard]] int GetOverrideParamAsInt(const std::string& i_ID, int i_iDefault) const;

    // "Android", "iOS" or "Unknown" for the running platform.
    static std::string RuntimePlatformText();
    static void DescribeXml(engine::xml::Schema<AdInfo>& io_schema);
};

class AdGroup
{
public:
    std::string m_ID;
    bool m_bEnabled = false;
    std::vector<UnlockRequirement> m_unlockRequirementList;
    std::string m_unlockRuleID;
    std::vector<AdInfo> m_adInfoList;
    bool m_bIsUnlocked = false;

    [[nodiscard]] const std::string& GetID() const { return m_ID; }
    [[nodiscard]] bool IsEnabled() const { return m_bEnabled; }
    [[nodiscard]] bool IsUnlocked() const { return m_bIsUnlocked; }
    [[nodiscard]] const std::string& GetUnlockRuleID() const { return m_unlockRuleID; }
    [[nodiscard]] const std::vector<UnlockRequirement>& GetUnlockRequirementsList() const
    {
        return m_unlockRequirementList;
    }
    [[nodiscard]] std::vector<AdInfo>& GetAdInfoList() { return m_adInfoList; }
    void MarkAsUnlocked(bool i_b) { m_bIsUnlocked = i_b; }
    static void DescribeXml(engine::xml::Schema<AdGroup>& io_schema);
};

class OfferwallAdID
{
public:
    std::string m_adID;
    static void DescribeXml(engine::xml::Schema<OfferwallAdID>& io_schema);
};

class OfferwallSale
{
public:
    std::string m_saleType;
    std::string m_startDateUTCAsString;
    std::string m_endDateUTCAsString;

    // Both ends parsed (exact "yyyy-MM-dd HH:mm:ss", on first use) and start <= date <= end,
    // compared as plain date-times.
    [[nodiscard]] bool DoesIncludeThisDate(engine::DateTime i_date) const;
    static void DescribeXml(engine::xml::Schema<OfferwallSale>& io_schema);

private:
    void Prep() const;

    mutable bool m_bPrepped = false;
    mutable std::optional<engine::DateTime> m_startDateUTC;
    mutable std::optional<engine::DateTime> m_endDateUTC;
};

class OfferwallStructure
{
public:
    std::optional<std::vector<OfferwallAdID>> m_adIDList;
    std::optional<std::vector<OfferwallSale>> m_saleList;

    // The first sale of the list that includes the date.
    [[nodiscard]] const OfferwallSale* FindActiveOfferwallSale(engine::DateTime i_date) const;
    static void DescribeXml(engine::xml::Schema<OfferwallStructure>& io_schema);
};

// The root of "adengagementstructure". Read once per manager Init; the advert map is built on
// the first lookup and never rebuilt.
class AdEngagementStructure
{
public:
    static constexpr const char* kItemName = "adengagementstructure";

    std::vector<AdGroup> m_adGroupList;
    std::optional<OfferwallStructure> m_offerwallStructure;

    [[nodiscard]] std::vector<AdGroup>& GetAdGroupList() { return m_adGroupList; }
    // Exact id; a later advert with the same id wins, across groups too.
    [[nodiscard]] AdInfo* GetAdInfo(const std::string& i_ID);
    [[nodiscard]] const OfferwallStructure* GetOfferwallStructure() const
    {
        return m_offerwallStructure ? &*m_offerwallStructure : nullptr;
    }
    static void DescribeXml(engine::xml::Schema<AdEngagementStructure>& io_schema);

private:
    // (group, advert) indices, so that copies stay valid.
    std::optional<std::map<std::string, std::pair<std::size_t, std::size_t>>> m_adInfoByID;
};
} // namespace Brisko::Services::Ads::AdsModelLayer
