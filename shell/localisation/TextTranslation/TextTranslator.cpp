/*
 * Publishes the app's translator, builds an aggregator from the provider list set on the scene and
 * routes translation queries to its primary adapter. Init has to run first: until then pause and
 * quit events and language changes are ignored, and queries answer std::nullopt or false. Start
 * calls it only if the scene asks for that, otherwise other code must. The current language is a
 * cached copy that only ChangeLanguage refreshes.
 */
#include "shell/localisation/TextTranslation/TextTranslator.h"

#include "engine/object/Services.h"

namespace Brisko::Services::Localisation::TextTranslation
{
using ServicesFoundation::BriskoServiceIDConstants;

TextTranslator* TextTranslator::Get()
{
    return engine::Published<TextTranslator>();
}

void TextTranslator::Awake()
{
    m_instance = engine::Publish<TextTranslator>(this);
}

void TextTranslator::Start()
{
    if (!m_bInitialised && InitialiseImmediatelyOnScriptStart)
    {
        Init(nullptr, false);
    }
}

void TextTranslator::OnApplicationPause(bool i_bPaused)
{
    if (!m_bInitialised || !m_aggregator)
    {
        return;
    }
    if (i_bPaused)
    {
        m_aggregator->TextTranslationService_OnAppSuspend();
    }
    else
    {
        m_aggregator->TextTranslationService_OnAppResume();
    }
}

void TextTranslator::OnApplicationQuit()
{
    if (m_bInitialised && m_aggregator)
    {
        m_aggregator->TextTranslationService_Shutdown();
    }
}

void TextTranslator::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
    ServicesFoundation::ServiceProviderHookList& io_listToEdit)
{
    ServicesFoundation::ServiceProviderHookUtils::CleanUpThisServiceProviderHookList(
        BriskoServiceIDConstants::TEXT_TRANSLATION, &io_listToEdit);
}

void TextTranslator::Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>& /*i_settings*/,
                          bool i_bIsReload)
{
    // A repeated call does nothing unless it is a reload, which builds a new aggregator and
    // chooses the primary afresh, dropping a choice made through SelectPrimaryProvider.
    if (m_bInitialised && !i_bIsReload)
    {
        return;
    }
    // Edits the member list in place and must come before the aggregator reads it. Hooks dropped
    // here are therefore missing from a later reload as well.
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(TextTranslationServiceProviders);
    m_aggregator = std::make_shared<TextTranslationServiceAggregator>();
    m_aggregator->AddAndInitTheseProviders(&TextTranslationServiceProviders);
    m_bInitialised = true;
    // Overrides the default choice, which is the first adapter found. That default stays when no
    // PrimaryProvider is set or when its id is not in the aggregator's map.
    if (PrimaryProvider)
    {
        m_aggregator->SetPrimaryService(PrimaryProvider->GetProviderID(BriskoServiceIDConstants::TEXT_TRANSLATION));
    }
}

// Answers false before Init, and also when no translation adapter is filed under the id, in which
// case the former primary keeps answering.
bool TextTranslator::SelectPrimaryProvider(const ServicesFoundation::ServiceProviderID& i_primaryProviderID)
{
    if (!m_bInitialised)
    {
        return false;
    }
    if (!m_aggregator)
    {
        return true;
    }
    return m_aggregator->SetPrimaryService(i_primaryProviderID);
}

ITextTranslationService* TextTranslator::Primary() const
{
    if (!m_bInitialised || !m_aggregator)
    {
        return nullptr;
    }
    return m_aggregator->GetPrimaryService();
}

void TextTranslator::ChangeLanguage(const LocalisationLangID& i_langID)
{
    if (!m_bInitialised || !m_aggregator)
    {
        return;
    }
    m_aggregator->TextTranslationService_ChangeLanguage(i_langID);
    // The cache takes the primary's own answer rather than i_langID, so it shows the language the
    // adapter really uses if it did not take the requested one. Without a primary the cached value
    // stays as it was.
    if (ITextTranslationService* primary = m_aggregator->GetPrimaryService())
    {
        m_currentLanguageID = primary->GetCurrentLanguage();
    }
}

std::optional<std::vector<LocalisationLangID>> TextTranslator::GetSupportedLanguageIDList()
{
    ITextTranslationService* primary = m_aggregator ? m_aggregator->GetPrimaryService() : nullptr;
    return primary != nullptr ? primary->GetSupportedLanguageIDList() : std::nullopt;
}

bool TextTranslator::HasTranslationForTerm(const std::string& i_stringID)
{
    ITextTranslationService* primary = Primary();
    // No primary gives the same answer as a term the adapter does not know.
    return primary != nullptr && primary->HasTranslationForTerm(i_stringID);
}

std::optional<std::string> TextTranslator::GetTranslationForTerm(const std::string& i_stringID, bool i_bFixArabic)
{
    ITextTranslationService* primary = Primary();
    return primary != nullptr ? primary->GetTranslationForTerm(i_stringID, i_bFixArabic) : std::nullopt;
}

std::optional<std::string> TextTranslator::GetFmtTranslationForTerm(const std::string& i_stringID,
                                                                    const TranslationFmtArgs& i_fmtArgs)
{
    ITextTranslationService* primary = Primary();
    // The arguments go along unformatted, because putting them into the text is the adapter's
    // part.
    return primary != nullptr ? primary->GetFmtTranslationForTerm(i_stringID, i_fmtArgs) : std::nullopt;
}

std::optional<std::string> TextTranslator::GetLanguageNameInNativeTongue(const LocalisationLangID& i_langID)
{
    ITextTranslationService* primary = Primary();
    return primary != nullptr ? primary->GetLanguageNameInNativeTongue(i_langID) : std::nullopt;
}
} // namespace Brisko::Services::Localisation::TextTranslation
