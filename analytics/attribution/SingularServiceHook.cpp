/*
 * Answers the attribution service's requests for an adapter and its settings, and turns down every
 * other service id with a null reference. The adapter is built on demand and then kept, so
 * repeated requests share one object and its state. The settings are completed in place on their
 * first request, before they are handed out.
 */
#include "analytics/attribution/SingularServiceHook.h"

#include "analytics/attribution/SingularAdapterConstants.h"
#include "analytics/attribution/SingularBase.h"

namespace Brisko::ServiceProviders::TavrikAdaptersSingular
{
using Services::ServicesFoundation::BriskoServiceID;
using Services::ServicesFoundation::BriskoServiceIDConstants;
using Services::ServicesFoundation::ServiceObjectRef;
using Services::ServicesFoundation::ServiceProviderID;

ServiceProviderID SingularServiceHook::GetProviderID(const BriskoServiceID&)
{
    return SingularAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_SINGULAR;
}

bool SingularServiceHook::DoesProviderOfferThisService(const BriskoServiceID& i_serviceID)
{
    return i_serviceID == BriskoServiceIDConstants::APP_ATTRIBUTION;
}

ServiceObjectRef SingularServiceHook::GetProviderAdapterInstance(const BriskoServiceID& i_serviceID)
{
    if (!DoesProviderOfferThisService(i_serviceID))
    {
        return nullptr;
    }
    if (!m_instance)
    {
        // The hook keeps its own shared pointer, so the adapter lives at least as long as the
        // hook.
        m_instance = std::make_shared<SingularBase>();
    }
    return ServiceObjectRef(m_instance);
}

ServiceObjectRef SingularServiceHook::GetProviderAdapterSettings(const BriskoServiceID& i_serviceID)
{
    if (!DoesProviderOfferThisService(i_serviceID))
    {
        return nullptr;
    }
    const std::shared_ptr<SingularConnSettings>& settings = m_settings.GetSettingsForCurrentPlatform();
    if (settings && !m_bCredentialsApplied)
    {
        // Set before the lookup, so it runs at most once, even when it finds nothing.
        m_bCredentialsApplied = true;
        // Values already in the settings take precedence: with a key present and a blank secret,
        // only the secret is filled in.
        if (settings->m_sSingularAPIKey.empty() || settings->m_sSingularAPISecret.empty())
        {
            const SingularCredentials credentials = SingularCredentials::Load();
            if (settings->m_sSingularAPIKey.empty())
            {
                settings->m_sSingularAPIKey = credentials.m_sApiKey;
            }
            if (settings->m_sSingularAPISecret.empty())
            {
                settings->m_sSingularAPISecret = credentials.m_sApiSecret;
            }
        }
    }
    return ServiceObjectRef(settings);
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersSingular
