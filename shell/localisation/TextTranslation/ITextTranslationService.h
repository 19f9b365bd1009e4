/*
 * Defines the contract between the translation front end and any translation backend. The
 * aggregator files an adapter under the id it reports, passes it the settings from its hook and
 * later forwards suspend, resume, shutdown and language changes, while TextTranslator sends its
 * queries to the primary adapter. An empty optional keeps "no answer" apart from a translation
 * that is an empty string.
 */
#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"
#include "shell/localisation/LocalisationLangID.h"

#include <optional>
#include <string>
#include <vector>

namespace Brisko::Services::Localisation::TextTranslation
{
// A text-translation provider adapter. Absent answers are std::nullopt.
class ITextTranslationService
{
public:
    virtual ~ITextTranslationService() = default;

    [[nodiscard]] virtual ServicesFoundation::ServiceProviderID GetTextTranslationServiceTypeID() const = 0;
    virtual void TextTranslationService_Init(const ServicesFoundation::ServiceObjectRef& i_config) = 0;
    virtual void TextTranslationService_OnAppSuspend() = 0;
    virtual void TextTranslationService_OnAppResume() = 0;
    virtual void TextTranslationService_Shutdown() = 0;
    [[nodiscard]] virtual std::optional<LocalisationLangID> GetCurrentLanguage() = 0;
    [[nodiscard]] virtual std::optional<std::vector<LocalisationLangID>> GetSupportedLanguageIDList() = 0;
    // Gives no result, so a caller learns which language is really in force by asking
    // GetCurrentLanguage afterwards, as TextTranslator does.
    virtual void ChangeLanguage(const LocalisationLangID& i_langID) = 0;
    [[nodiscard]] virtual bool HasTranslationForTerm(const std::string& i_stringID) = 0;
    [[nodiscard]] virtual std::optional<std::string> GetTranslationForTerm(const std::string& i_stringID,
                                                                           bool i_bFixArabic) = 0;
    [[nodiscard]] virtual std::optional<std::string> GetFmtTranslationForTerm(const std::string& i_stringID,
                                                                              const TranslationFmtArgs& i_fmtArgs) = 0;
    [[nodiscard]] virtual std::optional<std::string>
    GetLanguageNameInNativeTongue(const LocalisationLangID& i_langID) = 0;
};
} // namespace Brisko::Services::Localisation::TextTranslation
