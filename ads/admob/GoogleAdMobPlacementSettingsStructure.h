/*
 * Data model of the placement file: a list of placements, each with a format, ad units and
 * optional key/value properties. Text from the file is kept as read and is turned into enum values
 * through the name tables. Lookups are non-const because they build indexes on first use, so
 * objects shared between threads need a lock or a Prep call beforehand, on the container and on
 * each placement.
 */
#pragma once

#include "engine/text/EnumTable.h"
#include "engine/xml/XmlBinding.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobPlacementsFeature
{
// GetAdFormat accepts numbers too, so changing a value changes the meaning of files that use it.
enum class EAdFormat : int
{
    Invalid = 0,
    Banner = 1,
    Interstitial = 2,
    Rewarded = 3,
    RewardedInterstitial = 4,
    Native = 5,
};
const engine::text::EnumTable<EAdFormat>& GetEnumTable(EAdFormat);

// The numbers do not count as platform text: Prep compares names only, so "2" does not select iOS.
enum class EPlatform : int
{
    Invalid = 0,
    Android = 1,
    iOS = 2,
};
const engine::text::EnumTable<EPlatform>& GetEnumTable(EPlatform);

class PlatformUtils
{
public:
    // iPhone -> iOS, Android -> Android, anything else Invalid.
    static EPlatform DetermineCurrentPlatform();
};

class AdUnitSettings
{
public:
    std::optional<std::string> m_ID;
    std::optional<std::string> m_platform;

    [[nodiscard]] const std::optional<std::string>& GetID() const { return m_ID; }
    [[nodiscard]] const std::optional<std::string>& GetPlatform() const { return m_platform; }
    static void DescribeXml(engine::xml::Schema<AdUnitSettings>& io_schema);
};

class PropertyKVPair
{
public:
    std::optional<std::string> m_key;
    std::optional<std::string> m_value;

    [[nodiscard]] const std::optional<std::string>& GetPropertyKey() const { return m_key; }
    [[nodiscard]] const std::optional<std::string>& GetPropertyValue() const { return m_value; }
    static void DescribeXml(engine::xml::Schema<PropertyKVPair>& io_schema);
};

// One placement of the file. Its two lookup maps are built on the first lookup and never again.
class AdPlacementSettings
{
public:
    std::optional<std::string> m_ID;
    // Kept as text and parsed on every GetAdFormat call; the default is a name in the table.
    std::string m_adFormat = "Invalid";
    std::vector<AdUnitSettings> m_adUnitList;
    // A missing list and an empty one behave alike in the lookups.
    std::optional<std::vector<PropertyKVPair>> m_propertiesList;

    // Returns by value because the fallback is a temporary.
    [[nodiscard]] std::string GetID() const { return m_ID.value_or(std::string()); }
    // Exact name or number; Invalid otherwise.
    [[nodiscard]] EAdFormat GetAdFormat() const;
    [[nodiscard]] const std::vector<AdUnitSettings>& GetListOfAllAdUnitSettings() const { return m_adUnitList; }
    // Null when no unit is indexed for the platform.
    [[nodiscard]] const AdUnitSettings* GetAdUnitSettingsForPlatform(EPlatform i_ePlatform);
    [[nodiscard]] const AdUnitSettings* GetAdUnitSettingsForCurrentPlatform();
    [[nodiscard]] bool HasProperty(const std::string& i_key);
    [[nodiscard]] std::optional<std::string> GetPropertyValue(const std::string& i_key);
    // Calling it is optional, since the lookups do so themselves. An early call freezes the
    // indexes at that point.
    void Prep();

    static void DescribeXml(engine::xml::Schema<AdPlacementSettings>& io_schema);

private:
    // Indices into the lists, so that copies stay valid.
    std::map<EPlatform, std::size_t> m_adUnitByPlatform;
    std::optional<std::map<std::string, std::size_t>> m_propertiesMap;
    bool m_bPrepped = false;
};

class GoogleAdMobPlacementSettingsStructure
{
public:
    std::vector<AdPlacementSettings> m_adPlacementList;

    // Changes made through this reference after the first lookup by ID do not reach the index.
    [[nodiscard]] std::vector<AdPlacementSettings>& GetListOfAllAdPlacementSettings() { return m_adPlacementList; }
    [[nodiscard]] AdPlacementSettings* GetAdPlacementSettingsByID(const std::string& i_ID);
    void Prep();

    static void DescribeXml(engine::xml::Schema<GoogleAdMobPlacementSettingsStructure>& io_schema);

private:
    std::map<std::string, std::size_t> m_adPlacementsByID;
    bool m_bPreppred = false;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobPlacementsFeature
