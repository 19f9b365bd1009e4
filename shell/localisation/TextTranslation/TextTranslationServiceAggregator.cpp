/*
 * Keeps the translation adapters in a map by id and, beside it, a reference to the one that
 * answers queries. Lifecycle calls and language changes go out through the map, while queries
 * reach the primary through GetPrimaryService. Adding providers fills the map first and then
 * settles the primary, which a later SetPrimaryService call can change.
 */
#include "shell/localisation/TextTranslation/TextTranslationServiceAggregator.h"

namespace Brisko::Services::Localisation::TextTranslation
{
using ServicesFoundation::BriskoServiceIDConstants;
using ServicesFoundation::ServiceObjectRef;

TextTranslationServiceAggregator::TextTranslationServiceAggregator()
    : m_services(BriskoServiceIDConstants::TEXT_TRANSLATION,
                 [](ITextTranslationService& i_service) { return i_service.GetTextTranslationServiceTypeID(); })
{
}

void TextTranslationServiceAggregator::AddAndInitTheseProviders(
    const ServicesFoundation::ServiceProviderHookList* i_providerHookList)
{
    // A primary that is already set stays, so a second provider list adds adapters without
    // switching the one that answers.
    const bool hadPrimary = GetPrimaryService() != nullptr;
    ITextTranslationService* first = m_services.AddAndInitTheseProviders(
        i_providerHookList, [](ITextTranslationService& i_service, const ServiceObjectRef& i_settings)
        { i_service.TextTranslationService_Init(i_settings); });
    if (hadPrimary || first == nullptr)
    {
        return;
    }
    // The first adapter found becomes primary even when a later adapter with its id replaced it in the map.
    for (const ServicesFoundation::ServiceProviderHookRef& hook : *i_providerHookList)
    {
        if (!hook)
        {
            continue;
        }
        // Only a bare pointer came back from m_services, but m_primary holds a ServiceObjectRef,
        // so the hooks are asked again and their adapters compared by address.
        ServiceObjectRef adapter = hook->GetProviderAdapterInstance(BriskoServiceIDConstants::TEXT_TRANSLATION);
        if (adapter.As<ITextTranslationService>() == first)
        {
            m_primary = adapter;
            return;
        }
    }
}

bool TextTranslationServiceAggregator::SetPrimaryService(const ServiceObjectRef& i_adapter)
{
    // m_primary changes only after m_services has accepted the adapter, so a refusal leaves the
    // current primary answering.
    if (!m_services.SetPrimaryService(i_adapter))
    {
        return false;
    }
    m_primary = i_adapter;
    return true;
}

bool TextTranslationServiceAggregator::SetPrimaryService(const ServicesFoundation::ServiceProviderID& i_id)
{
    // The lookup goes through the map, so when two adapters shared this id the later one is
    // selected. An unknown id leaves the primary as it was.
    const ServiceObjectRef* ref = m_services.GetAdapterMap().Find(i_id);
    if (ref == nullptr || ref->As<ITextTranslationService>() == nullptr)
    {
        return false;
    }
    m_primary = *ref;
    return true;
}

void TextTranslationServiceAggregator::TextTranslationService_OnAppSuspend()
{
    m_services.ForEachService([](ITextTranslationService& i_s) { i_s.TextTranslationService_OnAppSuspend(); });
}

void TextTranslationServiceAggregator::TextTranslationService_OnAppResume()
{
    m_services.ForEachService([](ITextTranslationService& i_s) { i_s.TextTranslationService_OnAppResume(); });
}

void TextTranslationServiceAggregator::TextTranslationService_Shutdown()
{
    m_services.ForEachService([](ITextTranslationService& i_s) { i_s.TextTranslationService_Shutdown(); });
}

void TextTranslationServiceAggregator::TextTranslationService_ChangeLanguage(const LocalisationLangID& i_langID)
{
    // Not just the primary is switched, so an adapter that is made primary later has already been
    // told the language.
    m_services.ForEachService([&](ITextTranslationService& i_s) { i_s.ChangeLanguage(i_langID); });
}
} // namespace Brisko::Services::Localisation::TextTranslation
