#pragma once

#include "core/services/ServiceAggregator.h"
#include "shell/localisation/TextTranslation/ITextTranslationService.h"

namespace Brisko::Services::Localisation::TextTranslation
{
// The translation adapters by their own ids, in registration order, and the primary one.
class TextTranslationServiceAggregator
{
public:
    TextTranslationServiceAggregator();

    // Files each hook's adapter under its id (a later equal id replaces the earlier one) and initialises it
    // with its hook's settings; the first adapter found becomes primary when there was none.
    void AddAndInitTheseProviders(const ServicesFoundation::ServiceProviderHookList* i_providerHookList);

    bool SetPrimaryService(const ServicesFoundation::ServiceObjectRef& i_adapter);
    bool SetPrimaryService(const ServicesFoundation::ServiceProviderID& i_id);
    [[nodiscard]] ITextTranslationService* GetPrimaryService() const { return m_primary.As<ITextTranslationService>(); }
    [[nodiscard]] ITextTranslationService* GetService(const ServicesFoundation::ServiceProviderID& i_id) const
    {
        return m_services.GetService(i_id);
    }

    void TextTranslationService_OnAppSuspend();
    void TextTranslationService_OnAppResume();
    void TextTranslationService_Shutdown();
    void TextTranslationService_ChangeLanguage(const LocalisationLangID& i_langID);

private:
    ServicesFoundation::ServiceAggregator<ITextTranslationService> m_services;
    // Held apart from the map: a later adapter with the primary's id replaces it in the map only.
    ServicesFoundation::ServiceObjectRef m_primary;
};
} // namespace Brisko::Services::Localisation::TextTranslation
