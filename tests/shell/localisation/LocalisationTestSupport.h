/*
 * Gives the localisation tests a resources folder on disk and a translation provider that lives
 * wholly in memory. TempResources points the engine's static resources folder at a temporary one
 * for as long as it lives. TranslationHook hands a shared TableTranslationService to the code
 * under test, while the test keeps its own pointer to fill the table and read the call log.
 * Lookups in the adapter go through the current language first, so a test has to set a language
 * before its terms can be found.
 */
#pragma once

#include "core/services/ServiceProviderHook.h"
#include "engine/io/Files.h"
#include "engine/io/Resources.h"
#include "shell/localisation/TextTranslation/ITextTranslationService.h"
#include "shell/localisation/TextTranslation/TranslationFormat.h"
#include "support/TempDataFolder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test
{
// A temp data folder (fresh preferences) with a resources folder inside it, current while it lives.
class TempResources
{
public:
    TempResources()
    {
        // The member m_data is constructed before this body runs, so the parent folder is already
        // there.
        std::filesystem::create_directories(Folder());
        engine::Resources::SetFolder(Folder());
    }
    ~TempResources()
    {
        // This body runs before m_data is destroyed, so the engine lets go of the folder while it
        // still exists. An earlier folder is not put back, so two of these objects must not
        // overlap. Settings assets are cleared as well, so that none carries over into the next
        // test.
        engine::Resources::SetFolder("");
        engine::Resources::ClearSettingsAssets();
    }
    // A copy would reset the static folder in its destructor while the other object was still in
    // use.
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    std::string Folder() const { return m_data / "resources"; }
    void Write(const std::string& i_name, const std::string& i_text) const
    {
        // A failed ASSERT leaves only this function; the calling test is marked as failed but runs
        // on.
        ASSERT_TRUE(engine::Files::WriteAtomicText(Folder() + "/" + i_name, i_text));
    }

private:
    TempDataFolder m_data;
};

// A translation adapter with a table per language; "{0}" items in a translation take the arguments.
class TableTranslationService final : public Brisko::Services::ServicesFoundation::ServiceObject,
                                      public Brisko::Services::Localisation::TextTranslation::ITextTranslationService
{
public:
    using LangID = Brisko::Services::Localisation::LocalisationLangID;

    explicit TableTranslationService(std::string i_id = "Table") : m_id(std::move(i_id)) {}

    Brisko::Services::ServicesFoundation::ServiceProviderID GetTextTranslationServiceTypeID() const override
    {
        return Brisko::Services::ServicesFoundation::ServiceProviderID(m_id);
    }
    void TextTranslationService_Init(const Brisko::Services::ServicesFoundation::ServiceObjectRef&) override
    {
        m_calls.emplace_back("Init");
    }
    void TextTranslationService_OnAppSuspend() override { m_calls.emplace_back("Suspend"); }
    void TextTranslationService_OnAppResume() override { m_calls.emplace_back("Resume"); }
    void TextTranslationService_Shutdown() override { m_calls.emplace_back("Shutdown"); }
    std::optional<LangID> GetCurrentLanguage() override { return m_language; }
    // The list is present but empty, which differs from the nullopt that a translator without
    // adapters answers.
    std::optional<std::vector<LangID>> GetSupportedLanguageIDList() override { return std::vector<LangID>{}; }
    void ChangeLanguage(const LangID& i_langID) override
    {
        // The language is taken whether or not m_table has an entry for it; with no entry, later
        // lookups simply miss.
        m_language = i_langID;
        m_calls.push_back("Language " + i_langID.GetIDValue());
    }
    bool HasTranslationForTerm(const std::string& i_stringID) override { return Find(i_stringID) != nullptr; }
    // A miss answers the term itself, so the result is never nullopt and a test sees the bare id
    // instead of a text. The flag is ignored.
    std::optional<std::string> GetTranslationForTerm(const std::string& i_stringID, bool) override
    {
        const std::string* found = Find(i_stringID);
        return found != nullptr ? *found : i_stringID;
    }
    std::optional<std::string>
    GetFmtTranslationForTerm(const std::string& i_stringID,
                             const Brisko::Services::Localisation::TranslationFmtArgs& i_fmtArgs) override
    {
        // A missing term is formatted too, so braces inside an id would be read as items.
        return Brisko::Services::Localisation::TextTranslation::FormatTranslation(
            GetTranslationForTerm(i_stringID, true).value_or(""), i_fmtArgs);
    }
    std::optional<std::string> GetLanguageNameInNativeTongue(const LangID& i_langID) override
    {
        return "native " + i_langID.GetIDValue();
    }

    std::map<std::string, std::map<std::string, std::string>> m_table; // language -> term -> text
    std::vector<std::string> m_calls;

private:
    // The pointer leads into m_table and stays good until that entry is erased or the table is
    // replaced. Null stands for both an unknown language and an unknown term.
    const std::string* Find(const std::string& i_term) const
    {
        const auto language = m_table.find(m_language.GetIDValue());
        if (language == m_table.end())
        {
            return nullptr;
        }
        const auto it = language->second.find(i_term);
        return it != language->second.end() ? &it->second : nullptr;
    }

    std::string m_id;
    LangID m_language;
};

// A hook made in code that hands out one adapter for "TextTranslation".
class TranslationHook final : public Brisko::Services::ServicesFoundation::IServiceProviderHook
{
public:
    // The provider id is separate from the adapter's own id, so a test can make the two disagree.
    explicit TranslationHook(std::shared_ptr<TableTranslationService> i_adapter, std::string i_providerID = "Table")
        : m_adapter(std::move(i_adapter)), m_providerID(std::move(i_providerID))
    {
    }

    Brisko::Services::ServicesFoundation::ServiceProviderID
    GetProviderID(const Brisko::Services::ServicesFoundation::BriskoServiceID&) override
    {
        return Brisko::Services::ServicesFoundation::ServiceProviderID(m_providerID);
    }
    bool DoesProviderOfferThisService(const Brisko::Services::ServicesFoundation::BriskoServiceID& i_id) override
    {
        return i_id == Brisko::Services::ServicesFoundation::BriskoServiceIDConstants::TEXT_TRANSLATION;
    }
    Brisko::Services::ServicesFoundation::ServiceObjectRef
    GetProviderAdapterInstance(const Brisko::Services::ServicesFoundation::BriskoServiceID& i_id) override
    {
        return DoesProviderOfferThisService(i_id) ? Brisko::Services::ServicesFoundation::ServiceObjectRef(m_adapter)
                                                  : nullptr;
    }
    Brisko::Services::ServicesFoundation::ServiceObjectRef
    GetProviderAdapterSettings(const Brisko::Services::ServicesFoundation::BriskoServiceID&) override
    {
        return nullptr;
    }
    bool IsEditorOnly(const Brisko::Services::ServicesFoundation::BriskoServiceID&) override { return false; }

private:
    std::shared_ptr<TableTranslationService> m_adapter;
    std::string m_providerID;
};
} // namespace test
