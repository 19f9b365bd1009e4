#pragma once

#include "engine/device/SystemInfo.h"
#include "engine/xml/XmlBinding.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Services::Localisation
{
// A font of a language: its id and its asset path in the asset source (empty: an early font override).
struct LanguageFont
{
    std::string m_fontID;
    std::string m_resourcePath;

    [[nodiscard]] const std::string& GetFontID() const { return m_fontID; }
    [[nodiscard]] const std::string& GetResourcePath() const { return m_resourcePath; }

    static void DescribeXml(engine::xml::Schema<LanguageFont>& io_s);
};

struct LanguageInfo
{
    std::string m_langID = "Invalid";
    std::string m_engineSystemLangID;
    std::string m_flagIconName;
    std::vector<LanguageFont> m_fontList;

    LanguageInfo() = default;
    LanguageInfo(std::string i_langID, engine::SystemLanguage i_eSystemLanguage, std::string i_flagIconName);

    [[nodiscard]] const std::string& GetLangID() const { return m_langID; }
    [[nodiscard]] const std::string& GetFlagIconName() const { return m_flagIconName; }
    [[nodiscard]] const std::vector<LanguageFont>& GetFontList() const { return m_fontList; }
    // The first font, or null.
    [[nodiscard]] const LanguageFont* GetMainFont() const;
    // The attribute read as a system-language name (case-sensitive) or number; Unknown otherwise.
    [[nodiscard]] engine::SystemLanguage GetEngineSystemLangIDAsEnum() const;

    static void DescribeXml(engine::xml::Schema<LanguageInfo>& io_s);
};

struct LanguageSlot
{
    std::string m_langID = "Invalid";
    int m_positionIndex = -1;

    [[nodiscard]] const std::string& GetLangID() const { return m_langID; }
    [[nodiscard]] int GetPositionIndex() const { return m_positionIndex; }

    static void DescribeXml(engine::xml::Schema<LanguageSlot>& io_s);
};

struct LanguageSlotSorterByPositionIndex
{
    // -1, 0 or 1 by ascending position index; a null slot sorts after a present one.
    static int Compare(const LanguageSlot* i_A, const LanguageSlot* i_B);
};

class LocalisationConfig
{
public:
    std::string m_ID;
    std::vector<LanguageSlot> m_supportedLanguages;

    [[nodiscard]] const std::string& GetID() const { return m_ID; }
    // Sorted by position index (prepared on first use).
    const std::vector<LanguageSlot>& GetSupportedLanguages();
    // With the fallback, a missing simplified or traditional Chinese takes the first listed of the two.
    const LanguageSlot* GetSupportedLanguageByID(const std::string& i_langID, bool i_bUseFallbackIfNeeded);
    const LanguageSlot* GetSupportedLanguageByPositionIndex(int i_index);
    const LanguageSlot* GetNextSupportedLanguageAfterThis(const std::string& i_langID);

    static void DescribeXml(engine::xml::Schema<LocalisationConfig>& io_s);

private:
    void Prep();

    std::map<std::string, std::size_t> m_supportedLangByID;
    bool m_bPrepped = false;
};

class LocalisationStructure
{
public:
    std::vector<LanguageInfo> m_langList;
    std::vector<LocalisationConfig> m_locConfigList;
    std::vector<LanguageFont> m_defaultFontList;

    const LanguageInfo* GetLanguageInfo(const std::string& i_langID);
    // With the fallback, a Chinese system language without its own entry takes the first listed of Chinese,
    // ChineseTraditional, ChineseSimplified.
    const LanguageInfo* GetLanguageInfo(engine::SystemLanguage i_eLanguage, bool i_bUseFallbackIfNeeded);
    bool LanguageInfoExists(const std::string& i_langID) { return GetLanguageInfo(i_langID) != nullptr; }
    LocalisationConfig* GetLocalisationConfig(const std::string& i_configID);
    [[nodiscard]] const std::vector<LanguageFont>& GetDefaultFontList() const { return m_defaultFontList; }
    [[nodiscard]] const LanguageFont* GetMainDefaultFont() const;

    static void DescribeXml(engine::xml::Schema<LocalisationStructure>& io_s);

private:
    void Prep();

    std::map<std::string, std::size_t> m_langInfoByLangID;
    std::map<engine::SystemLanguage, std::size_t> m_langInfoByEngineSystemLangID;
    std::map<std::string, std::size_t> m_configsByID;
    bool m_bPrepped = false;
};

// The table from system languages to the language ids this app names them by.
class EngineSystemLanguageHelper
{
public:
    virtual ~EngineSystemLanguageHelper() = default;
    // "Invalid" for a language without an entry.
    [[nodiscard]] virtual std::string
    TryToConvertEngineSystemLanguageIDToLocalisationLangID(engine::SystemLanguage i_eLanguage) const;
};
} // namespace Brisko::Services::Localisation
