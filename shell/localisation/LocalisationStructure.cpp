/*
 * Binds the localisation XML to plain lists of languages, configurations and fonts, and answers
 * lookups by id, system language or position. The lists are filled first; the first keyed lookup
 * then runs Prep, which builds maps from keys to places in those lists and, in a configuration,
 * sorts the slots. Prep does its work once per object, so entries added or renamed later are not
 * picked up by the maps. Lookups hand out pointers into the lists, or null, and these must not be
 * kept past a change to the list.
 */
#include "shell/localisation/LocalisationStructure.h"

#include "core/toolbox/utils/TextUtils.h"
#include "shell/localisation/LocalisationLangID.h"

#include <algorithm>
#include <array>

namespace Brisko::Services::Localisation
{
// An empty or blank key becomes the INVALID id. Another key is wrapped as it stands, without
// checking that the structure lists it.
LocalisationLangID LocalisationLangIDBuilder::New(std::string_view i_key)
{
    if (Toolbox::Utils::IsNullOrWhiteSpace(i_key))
    {
        return LocalisationLangIDTypes::INVALID();
    }
    return LocalisationLangID(std::string(i_key));
}

// The strings are the element and attribute names expected in the XML, so renaming one here means
// renaming it in the data too.
void LanguageFont::DescribeXml(engine::xml::Schema<LanguageFont>& io_s)
{
    io_s.Root("Font")
        .Attribute("FontID", &LanguageFont::m_fontID)
        .Attribute("ResourcePath", &LanguageFont::m_resourcePath);
}

// Stores the system language as its name, a form GetEngineSystemLangIDAsEnum parses back, so
// entries built in code and entries read from XML go through the same lookup.
LanguageInfo::LanguageInfo(std::string i_langID, engine::SystemLanguage i_eSystemLanguage, std::string i_flagIconName)
    : m_langID(std::move(i_langID)),
      m_engineSystemLangID(engine::GetEnumTable(i_eSystemLanguage).ToString(i_eSystemLanguage)),
      m_flagIconName(std::move(i_flagIconName))
{
}

// Order in the XML decides: whichever font is listed first is the main one.
const LanguageFont* LanguageInfo::GetMainFont() const
{
    return m_fontList.empty() ? nullptr : &m_fontList.front();
}

engine::SystemLanguage LanguageInfo::GetEngineSystemLangIDAsEnum() const
{
    const std::optional<engine::SystemLanguage> parsed =
        engine::GetEnumTable(engine::SystemLanguage::Unknown).Parse(m_engineSystemLangID, false);
    return parsed.value_or(engine::SystemLanguage::Unknown);
}

void LanguageInfo::DescribeXml(engine::xml::Schema<LanguageInfo>& io_s)
{
    io_s.Root("LanguageInfo")
        .Attribute("LangID", &LanguageInfo::m_langID)
        .Attribute("EngineSystemLangID", &LanguageInfo::m_engineSystemLangID)
        .Attribute("FlagIconName", &LanguageInfo::m_flagIconName)
        .Array("FontList", "Font", &LanguageInfo::m_fontList);
}

void LanguageSlot::DescribeXml(engine::xml::Schema<LanguageSlot>& io_s)
{
    io_s.Root("LanguageSlot")
        .Attribute("LangID", &LanguageSlot::m_langID)
        .Attribute("PositionIndex", &LanguageSlot::m_positionIndex);
}

// Compares instead of subtracting, so indexes far apart cannot overflow: 2 against 5 gives -1, 5
// against 2 gives 1. Two nulls count as equal.
int LanguageSlotSorterByPositionIndex::Compare(const LanguageSlot* i_A, const LanguageSlot* i_B)
{
    if (i_A == nullptr || i_B == nullptr)
    {
        return i_A == i_B ? 0 : (i_A == nullptr ? 1 : -1);
    }
    if (i_A->m_positionIndex == i_B->m_positionIndex)
    {
        return 0;
    }
    return i_A->m_positionIndex < i_B->m_positionIndex ? -1 : 1;
}

// Sorting has to come before the map is filled, because the map stores places in the sorted list.
// Slots numbered 2, 0, 1 end up as 0, 1, 2, and a slot left at the default -1 goes to the front.
void LocalisationConfig::Prep()
{
    if (m_bPrepped)
    {
        return;
    }
    m_bPrepped = true;
    // The "< 0" gives std::sort the strict ordering it requires. Slots that share a position index
    // may come out in either order.
    std::sort(m_supportedLanguages.begin(), m_supportedLanguages.end(),
              [](const LanguageSlot& i_a, const LanguageSlot& i_b)
              { return LanguageSlotSorterByPositionIndex::Compare(&i_a, &i_b) < 0; });
    // Places, unlike pointers, stay right when the whole configuration is copied or moved. For a
    // repeated language id the later slot wins.
    for (std::size_t i = 0; i < m_supportedLanguages.size(); ++i)
    {
        m_supportedLangByID[m_supportedLanguages[i].m_langID] = i;
    }
}

const std::vector<LanguageSlot>& LocalisationConfig::GetSupportedLanguages()
{
    Prep();
    return m_supportedLanguages;
}

const LanguageSlot* LocalisationConfig::GetSupportedLanguageByID(const std::string& i_langID,
                                                                 bool i_bUseFallbackIfNeeded)
{
    Prep();
    if (const auto it = m_supportedLangByID.find(i_langID); it != m_supportedLangByID.end())
    {
        return &m_supportedLanguages[it->second];
    }
    static const std::array<std::string, 2> s_chineseFallbacks = {"Chinese (simplified)", "Chinese (traditional)"};
    if (!i_bUseFallbackIfNeeded ||
        std::find(s_chineseFallbacks.begin(), s_chineseFallbacks.end(), i_langID) == s_chineseFallbacks.end())
    {
        return nullptr;
    }
    // The exact id was already ruled out above, so this finds the other script: if only the
    // traditional slot is listed, a request for "Chinese (simplified)" returns the traditional
    // one.
    for (const std::string& fallback : s_chineseFallbacks)
    {
        if (const auto it = m_supportedLangByID.find(fallback); it != m_supportedLangByID.end())
        {
            return &m_supportedLanguages[it->second];
        }
    }
    return nullptr;
}

// The index is a place in the sorted list, not the number stored in the slot: with slots numbered
// 10 and 20, index 1 returns the one numbered 20. Out of range gives null.
const LanguageSlot* LocalisationConfig::GetSupportedLanguageByPositionIndex(int i_index)
{
    Prep();
    if (i_index < 0 || static_cast<std::size_t>(i_index) >= m_supportedLanguages.size())
    {
        return nullptr;
    }
    return &m_supportedLanguages[static_cast<std::size_t>(i_index)];
}

// Returns null for an unsupported language. The slot's own position index serves as its place in
// the list, so the cycle relies on slots being numbered 0, 1, 2 and so on without gaps.
const LanguageSlot* LocalisationConfig::GetNextSupportedLanguageAfterThis(const std::string& i_langID)
{
    const LanguageSlot* current = GetSupportedLanguageByID(i_langID, true);
    if (current == nullptr || m_supportedLanguages.empty())
    {
        return nullptr;
    }
    // A slot without a position has no successor, so the cycle starts at the front. This check
    // also keeps a negative number out of the unsigned cast below.
    if (current->m_positionIndex < 0)
    {
        return &m_supportedLanguages.front();
    }
    // The remainder wraps the last language to the first: with three slots, position 2 gives (2 +
    // 1) % 3 = 0.
    const std::size_t next = (static_cast<std::size_t>(current->m_positionIndex) + 1) % m_supportedLanguages.size();
    return &m_supportedLanguages[next];
}

void LocalisationConfig::DescribeXml(engine::xml::Schema<LocalisationConfig>& io_s)
{
    io_s.Root("LocalisationConfig")
        .Attribute("ID", &LocalisationConfig::m_ID)
        .Array("SupportedLanguages", "LanguageSlot", &LocalisationConfig::m_supportedLanguages);
}

// Indexes by place, as the configuration does. When two entries share a key, the later one
// replaces the earlier, and languages whose system name cannot be parsed share the key Unknown.
void LocalisationStructure::Prep()
{
    if (m_bPrepped)
    {
        return;
    }
    m_bPrepped = true;
    for (std::size_t i = 0; i < m_langList.size(); ++i)
    {
        m_langInfoByLangID[m_langList[i].m_langID] = i;
        m_langInfoByEngineSystemLangID[m_langList[i].GetEngineSystemLangIDAsEnum()] = i;
    }
    for (std::size_t i = 0; i < m_locConfigList.size(); ++i)
    {
        m_configsByID[m_locConfigList[i].m_ID] = i;
    }
}

const LanguageInfo* LocalisationStructure::GetLanguageInfo(const std::string& i_langID)
{
    Prep();
    const auto it = m_langInfoByLangID.find(i_langID);
    return it != m_langInfoByLangID.end() ? &m_langList[it->second] : nullptr;
}

const LanguageInfo* LocalisationStructure::GetLanguageInfo(engine::SystemLanguage i_eLanguage,
                                                           bool i_bUseFallbackIfNeeded)
{
    using engine::SystemLanguage;
    Prep();
    if (const auto it = m_langInfoByEngineSystemLangID.find(i_eLanguage); it != m_langInfoByEngineSystemLangID.end())
    {
        return &m_langList[it->second];
    }
    const bool chinese = i_eLanguage == SystemLanguage::Chinese || i_eLanguage == SystemLanguage::ChineseSimplified ||
                         i_eLanguage == SystemLanguage::ChineseTraditional;
    if (!i_bUseFallbackIfNeeded || !chinese)
    {
        return nullptr;
    }
    // The order is the preference: if both scripts are listed but plain Chinese is not, a request
    // for Chinese gets the traditional entry.
    for (const SystemLanguage fallback :
         {SystemLanguage::Chinese, SystemLanguage::ChineseTraditional, SystemLanguage::ChineseSimplified})
    {
        if (const auto it = m_langInfoByEngineSystemLangID.find(fallback); it != m_langInfoByEngineSystemLangID.end())
        {
            return &m_langList[it->second];
        }
    }
    return nullptr;
}

// The pointer is not const because a configuration sorts and indexes itself on its first lookup.
LocalisationConfig* LocalisationStructure::GetLocalisationConfig(const std::string& i_configID)
{
    Prep();
    const auto it = m_configsByID.find(i_configID);
    return it != m_configsByID.end() ? &m_locConfigList[it->second] : nullptr;
}

const LanguageFont* LocalisationStructure::GetMainDefaultFont() const
{
    return m_defaultFontList.empty() ? nullptr : &m_defaultFontList.front();
}

void LocalisationStructure::DescribeXml(engine::xml::Schema<LocalisationStructure>& io_s)
{
    io_s.Root("LocalisationStructure")
        .Array("LanguageList", "LanguageInfo", &LocalisationStructure::m_langList)
        .Array("LocalisationConfigList", "LocalisationConfig", &LocalisationStructure::m_locConfigList)
        .Array("DefaultFontList", "Font", &LocalisationStructure::m_defaultFontList);
}

// The two Chinese ids must stay spelled as in the fallback list of GetSupportedLanguageByID, which
// compares whole strings. SerboCroatian is served by the id "Croatian".
std::string EngineSystemLanguageHelper::TryToConvertEngineSystemLanguageIDToLocalisationLangID(
    engine::SystemLanguage i_eLanguage) const
{
    using engine::SystemLanguage;
    switch (i_eLanguage)
    {
    case SystemLanguage::Arabic:
        return "Arabic";
    case SystemLanguage::Bulgarian:
        return "Bulgarian";
    case SystemLanguage::Czech:
        return "Czech";
    case SystemLanguage::Danish:
        return "Danish";
    case SystemLanguage::Dutch:
        return "Dutch";
    case SystemLanguage::English:
        return "English";
    case SystemLanguage::Finnish:
        return "Finnish";
    case SystemLanguage::French:
        return "French";
    case SystemLanguage::German:
        return "German";
    case SystemLanguage::Greek:
        return "Greek";
    case SystemLanguage::Hebrew:
        return "Hebrew";
    case SystemLanguage::Hungarian:
        return "Hungarian";
    case SystemLanguage::Italian:
        return "Italian";
    case SystemLanguage::Japanese:
        return "Japanese";
    case SystemLanguage::Korean:
        return "Korean";
    case SystemLanguage::Norwegian:
        return "Norwegian";
    case SystemLanguage::Polish:
        return "Polish";
    case SystemLanguage::Portuguese:
        return "Portuguese";
    case SystemLanguage::Romanian:
        return "Romanian";
    case SystemLanguage::Russian:
        return "Russian";
    case SystemLanguage::SerboCroatian:
        return "Croatian";
    case SystemLanguage::Spanish:
        return "Spanish";
    case SystemLanguage::Turkish:
        return "Turkish";
    case SystemLanguage::ChineseSimplified:
        return "Chinese (simplified)";
    case SystemLanguage::ChineseTraditional:
        return "Chinese (traditional)";
    default:
        return "Invalid";
    }
}
} // namespace Brisko::Services::Localisation
