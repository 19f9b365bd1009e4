/*
 * Supplies the tables that pair enumeration values with their names, and the XML layout of the
 * configuration data. The GetEnumTable overloads ignore the value passed in; its type alone
 * selects the table. Banner and safety stay plain strings here, and the manager parses them when a
 * configuration becomes current.
 */
#include "shell/safearea/SafeAreaTypes.h"

namespace Quellmoor::Toolbox::SafeAreaUtils
{
const engine::text::EnumTable<SafeAreaSafety>& GetEnumTable(SafeAreaSafety)
{
    // Built once on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const engine::text::EnumTable<SafeAreaSafety> s_table{
        {"None", SafeAreaSafety::None}, {"Top", SafeAreaSafety::Top}, {"All", SafeAreaSafety::All}};
    return s_table;
}

const engine::text::EnumTable<SafeAreaBanner>& GetEnumTable(SafeAreaBanner)
{
    static const engine::text::EnumTable<SafeAreaBanner> s_table{
        {"None", SafeAreaBanner::None}, {"Top", SafeAreaBanner::Top}, {"Bottom", SafeAreaBanner::Bottom}};
    return s_table;
}

const engine::text::EnumTable<SafeAreaConfigSwitchType>& GetEnumTable(SafeAreaConfigSwitchType)
{
    static const engine::text::EnumTable<SafeAreaConfigSwitchType> s_table{
        {"Set", SafeAreaConfigSwitchType::Set},
        {"Push", SafeAreaConfigSwitchType::Push},
        {"Pop", SafeAreaConfigSwitchType::Pop},
        {"Reset", SafeAreaConfigSwitchType::Reset},
        {"ScreenResChange", SafeAreaConfigSwitchType::ScreenResChange}};
    return s_table;
}

void SafeAreaConfig::DescribeXml(engine::xml::Schema<SafeAreaConfig>& io_s)
{
    io_s.Root("Config")
        .Attribute("ConfigID", &SafeAreaConfig::m_configID)
        .Attribute("Banner", &SafeAreaConfig::m_bannerType)
        .Attribute("Safety", &SafeAreaConfig::m_safetyType);
}

void SafeAreaStructure::DescribeXml(engine::xml::Schema<SafeAreaStructure>& io_s)
{
    // Binds the Config children to the list that the manager later indexes by ConfigID.
    io_s.Root("SafeAreaStructure").Repeated("Config", &SafeAreaStructure::m_configs);
}
} // namespace Quellmoor::Toolbox::SafeAreaUtils
