/*
 * Binds the placement file's XML to objects and answers lookups by placement ID, platform and
 * property key. The DescribeXml methods tie XML names to fields. Each lookup first calls Prep,
 * which indexes the lists into maps of positions on its first run and returns at once afterwards,
 * so the lists must be complete before the first lookup.
 */
#include "ads/admob/GoogleAdMobPlacementSettingsStructure.h"

#include "engine/device/Application.h"

#include <algorithm>
#include <cctype>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobPlacementsFeature
{
using engine::xml::Schema;

// The unnamed parameter only selects the overload, so callers pass EAdFormat{}. The table is a
// function-local static, built once on the first call, so returning a reference to it is valid.
const engine::text::EnumTable<EAdFormat>& GetEnumTable(EAdFormat)
{
    static const engine::text::EnumTable<EAdFormat> s_table{
        {"Invalid", EAdFormat::Invalid},
        {"Banner", EAdFormat::Banner},
        {"Interstitial", EAdFormat::Interstitial},
        {"Rewarded", EAdFormat::Rewarded},
        {"RewardedInterstitial", EAdFormat::RewardedInterstitial},
        {"Native", EAdFormat::Native},
    };
    return s_table;
}

const engine::text::EnumTable<EPlatform>& GetEnumTable(EPlatform)
{
    static const engine::text::EnumTable<EPlatform> s_table{
        {"Invalid", EPlatform::Invalid},
        {"Android", EPlatform::Android},
        {"iOS", EPlatform::iOS},
    };
    return s_table;
}

EPlatform PlatformUtils::DetermineCurrentPlatform()
{
    switch (engine::Application::Platform())
    {
    case engine::ERuntimePlatform::IPhonePlayer:
        return EPlatform::iOS;
    case engine::ERuntimePlatform::Android:
        return EPlatform::Android;
    // The current-platform lookup then asks for Invalid, which finds a unit only if one is listed
    // with the platform text "Invalid".
    default:
        return EPlatform::Invalid;
    }
}

namespace
{
std::string TrimLower(std::string_view i_text)
{
    std::string text(engine::text::detail::Trim(i_text));
    // The unsigned char parameter matters: std::tolower is undefined for negative values other
    // than EOF, and a signed char is negative for bytes above 127.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char i_c) { return static_cast<char>(std::tolower(i_c)); });
    return text;
}
} // namespace

void AdUnitSettings::DescribeXml(Schema<AdUnitSettings>& io_schema)
{
    io_schema.Attribute("ID", &AdUnitSettings::m_ID).Attribute("Platform", &AdUnitSettings::m_platform);
}

void PropertyKVPair::DescribeXml(Schema<PropertyKVPair>& io_schema)
{
    io_schema.Attribute("Key", &PropertyKVPair::m_key).Attribute("Value", &PropertyKVPair::m_value);
}

EAdFormat AdPlacementSettings::GetAdFormat() const
{
    const std::optional<EAdFormat> format = GetEnumTable(EAdFormat{}).Parse(m_adFormat, false);
    // A number can parse without naming a format: "3" gives Rewarded, while "9" is not in the
    // table and becomes Invalid.
    if (!format || !GetEnumTable(EAdFormat{}).IsDefined(*format))
    {
        return EAdFormat::Invalid;
    }
    return *format;
}

void AdPlacementSettings::Prep()
{
    // The flag is not reset anywhere, so units or properties added after the first run are not
    // found by the lookups.
    if (m_bPrepped)
    {
        return;
    }
    m_adUnitByPlatform.clear();
    for (std::size_t i = 0; i < m_adUnitList.size(); ++i)
    {
        // A unit without a platform cannot be looked up; it stays reachable through the full list
        // only.
        if (!m_adUnitList[i].m_platform)
        {
            continue;
        }
        // Both sides are trimmed and lowercased, so " IOS " becomes "ios" and matches the table's
        // "iOS". Text that matches no name adds no entry.
        const std::string platform = TrimLower(*m_adUnitList[i].m_platform);
        for (const auto& [name, value] : GetEnumTable(EPlatform{}).Entries())
        {
            if (TrimLower(name) == platform)
            {
                // Assignment overwrites, so the last unit of a platform wins: Android units at
                // positions 0 and 2 leave 2 in the map.
                m_adUnitByPlatform[value] = i;
            }
        }
    }
    // With no properties the map is left unset, which the property lookups treat as "not found".
    if (m_propertiesList && !m_propertiesList->empty())
    {
        m_propertiesMap.emplace();
        for (std::size_t i = 0; i < m_propertiesList->size(); ++i)
        {
            // Entries without a key are skipped. Keys are compared exactly, unlike platforms, and
            // the last duplicate wins.
            if (const auto& key = (*m_propertiesList)[i].m_key)
            {
                (*m_propertiesMap)[*key] = i;
            }
        }
    }
    m_bPrepped = true;
}

const AdUnitSettings* AdPlacementSettings::GetAdUnitSettingsForPlatform(EPlatform i_ePlatform)
{
    Prep();
    const auto found = m_adUnitByPlatform.find(i_ePlatform);
    // The range test covers a list that was shortened after Prep. The pointer leads into the list,
    // so it goes stale when the list reallocates or the placement is destroyed.
    return found != m_adUnitByPlatform.end() && found->second < m_adUnitList.size() ? &m_adUnitList[found->second]
                                                                                    : nullptr;
}

const AdUnitSettings* AdPlacementSettings::GetAdUnitSettingsForCurrentPlatform()
{
    return GetAdUnitSettingsForPlatform(PlatformUtils::DetermineCurrentPlatform());
}

bool AdPlacementSettings::HasProperty(const std::string& i_key)
{
    Prep();
    // Tests the key only: a property listed without a value gives true here and nullopt from
    // GetPropertyValue.
    return m_propertiesMap && m_propertiesMap->contains(i_key);
}

std::optional<std::string> AdPlacementSettings::GetPropertyValue(const std::string& i_key)
{
    Prep();
    if (!m_propertiesMap || !m_propertiesList)
    {
        return std::nullopt;
    }
    const auto found = m_propertiesMap->find(i_key);
    if (found == m_propertiesMap->end() || found->second >= m_propertiesList->size())
    {
        return std::nullopt;
    }
    // Returns a copy of the value, so it stays usable when the list changes later.
    return (*m_propertiesList)[found->second].m_value;
}

void AdPlacementSettings::DescribeXml(Schema<AdPlacementSettings>& io_schema)
{
    io_schema.Attribute("ID", &AdPlacementSettings::m_ID)
        .Attribute("AdFormat", &AdPlacementSettings::m_adFormat)
        .Array("AdUnitList", "AdUnit", &AdPlacementSettings::m_adUnitList)
        .Array("PropertyList", "Property", &AdPlacementSettings::m_propertiesList);
}

void GoogleAdMobPlacementSettingsStructure::Prep()
{
    if (m_bPreppred)
    {
        return;
    }
    m_adPlacementsByID.clear();
    for (std::size_t i = 0; i < m_adPlacementList.size(); ++i)
    {
        // Placements without an ID all share the default key that GetID returns. For equal keys
        // the last placement in the list wins.
        m_adPlacementsByID[m_adPlacementList[i].GetID()] = i;
    }
    m_bPreppred = true;
}

// The result is not const because the placement's own lookups build its maps on first use.
AdPlacementSettings* GoogleAdMobPlacementSettingsStructure::GetAdPlacementSettingsByID(const std::string& i_ID)
{
    Prep();
    const auto found = m_adPlacementsByID.find(i_ID);
    return found != m_adPlacementsByID.end() && found->second < m_adPlacementList.size()
               ? &m_adPlacementList[found->second]
               : nullptr;
}

void GoogleAdMobPlacementSettingsStructure::DescribeXml(Schema<GoogleAdMobPlacementSettingsStructure>& io_schema)
{
    io_schema.Root("GoogleAdMobPlacementSettingsStructure")
        .Array("AdPlacementList", "AdPlacement", &GoogleAdMobPlacementSettingsStructure::m_adPlacementList);
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobPlacementsFeature
