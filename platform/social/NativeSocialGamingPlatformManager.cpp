/*
 * Drives the social platform adapters supplied by the scene's hooks and relays their results to
 * the manager's own observers. Init builds the aggregator, and from then on each Update passes
 * frame time to all adapters. Single requests such as login go to the primary adapter alone, and
 * its answer returns later through the listener callbacks, which fan it out through
 * NotifyListeners. Before Init there is no aggregator, so requests do nothing or answer false or
 * none.
 */
#include "platform/social/NativeSocialGamingPlatformManager.h"

#include "core/services/ServiceManagerLifecycle.h"
#include "engine/object/Services.h"
#include "engine/time/Time.h"

namespace Brisko::Services::Platform::SocialGamingPlatform
{
using ServicesFoundation::BriskoServiceIDConstants;

NativeSocialGamingPlatformManager* NativeSocialGamingPlatformManager::Get()
{
    return engine::Published<NativeSocialGamingPlatformManager>();
}

void NativeSocialGamingPlatformManager::Awake()
{
    // Done in Awake, ahead of Start, so Get can already find the manager when Init runs from
    // Start. The token is kept as a member so that it lives as long as the component.
    m_publication = engine::Publish<NativeSocialGamingPlatformManager>(this);
}

void NativeSocialGamingPlatformManager::Start()
{
    // Other code may have called Init before Start, or the scene may leave the timing to it by
    // clearing the flag.
    if (!m_bInitialised && InitialiseImmediatelyOnScriptStart)
    {
        Init(CreateDefaultInitSettings());
    }
}

void NativeSocialGamingPlatformManager::Update()
{
    if (m_bInitialised)
    {
        // Unscaled time keeps the platforms' clocks independent of the game's time scale.
        m_socialGamingPlatformAggregator->SocialGamingPlatform_Process(engine::Time::unscaledDeltaTime());
    }
}

void NativeSocialGamingPlatformManager::OnDestroy()
{
    // Null if the manager is destroyed without Init having run. Otherwise the adapters hold a raw
    // pointer to this manager, which must be withdrawn before it is gone.
    if (m_socialGamingPlatformAggregator)
    {
        m_socialGamingPlatformAggregator->SocialGamingPlatform_UnregisterListener(this);
    }
}

void NativeSocialGamingPlatformManager::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
    ServicesFoundation::ServiceProviderHookList* io_hooks)
{
    ServicesFoundation::ServiceManagerLifecycle::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
        BriskoServiceIDConstants::NATIVE_SOCIAL_GAMING_PLATFORM, io_hooks);
}

void NativeSocialGamingPlatformManager::Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>&)
{
    if (m_bInitialised)
    {
        return;
    }
    // Works on the list in place, so the registration and the initialisation walk below both see
    // the preprocessed hooks.
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(&NativeSocialGamingPlatformProviders);
    m_socialGamingPlatformAggregator = std::make_unique<SocialGamingPlatformAggregator>();
    // Must come before the listener registration, which only reaches adapters already filed in the
    // aggregator.
    m_socialGamingPlatformAggregator->RegisterTheseProviders(&NativeSocialGamingPlatformProviders);
    // Must come before the walk, because an adapter may log in during it and could report its
    // result at once. Adapters accept listeners before their own Init, which makes this order
    // possible.
    m_socialGamingPlatformAggregator->SocialGamingPlatform_RegisterListener(this);
    // Registers the same list again, then initialises the adapters. The primary is chosen only
    // after the walk: if the first hook's adapter is already initialised and the second's is not,
    // the second becomes primary.
    m_socialGamingPlatformAggregator->InitTheseSocialGamingPlatforms(&NativeSocialGamingPlatformProviders);
    m_socialGamingPlatformAggregator->SocialGamingPlatform_OnAppBootStart();
    // Set last, so Update does not process the platforms until the whole sequence has finished.
    m_bInitialised = true;
}

ISocialGamingPlatform* NativeSocialGamingPlatformManager::GetPrimarySocialGamingPlatform() const
{
    return m_socialGamingPlatformAggregator ? m_socialGamingPlatformAggregator->GetPrimarySocialGamingPlatform()
                                            : nullptr;
}

void NativeSocialGamingPlatformManager::LogIn()
{
    DebugLog("LogIn");
    if (ISocialGamingPlatform* primary = GetPrimarySocialGamingPlatform())
    {
        // Nothing is returned here; the outcome arrives through
        // SocialGamingPlatform_OnLoginReturned. Without a primary no request is made, so observers
        // get no callback either.
        primary->SocialGamingPlatform_LogIn();
    }
}

void NativeSocialGamingPlatformManager::LogOut()
{
    DebugLog("LogOut");
    if (ISocialGamingPlatform* primary = GetPrimarySocialGamingPlatform())
    {
        primary->SocialGamingPlatform_LogOut();
    }
}

bool NativeSocialGamingPlatformManager::IsLoggedIn() const
{
    ISocialGamingPlatform* primary = GetPrimarySocialGamingPlatform();
    return primary != nullptr && primary->SocialGamingPlatform_IsLoggedIn();
}

std::optional<std::string> NativeSocialGamingPlatformManager::GetLoggedInLocalUsername() const
{
    SocialGamingPlatformConstants::DebugLog("NativeSocialGamingPlatformManager", "GetLoggedInLocalUsername");
    ISocialGamingPlatform* primary = GetPrimarySocialGamingPlatform();
    return primary != nullptr ? primary->SocialGamingPlatform_GetLoggedInUsername() : std::nullopt;
}

bool NativeSocialGamingPlatformManager::IsBusy() const
{
    ISocialGamingPlatform* primary = GetPrimarySocialGamingPlatform();
    return primary != nullptr && primary->SocialGamingPlatform_IsBusy();
}

bool NativeSocialGamingPlatformManager::SelectPrimarySocialGamingPlatform(
    const ServicesFoundation::ServiceProviderID& i_id)
{
    // Answers false before Init as well as for an unknown id. Later single operations go to the
    // newly chosen adapter; the change itself logs nobody in or out.
    return m_socialGamingPlatformAggregator && m_socialGamingPlatformAggregator->SetPrimarySocialGamingPlatform(i_id);
}

void NativeSocialGamingPlatformManager::RegisterListener(INativeSocialGamingPlatformManagerListener* i_listener)
{
    if (i_listener != nullptr)
    {
        m_listenerStore.RegisterListener(i_listener->GetID(), i_listener);
    }
}

void NativeSocialGamingPlatformManager::UnregisterListener(INativeSocialGamingPlatformManagerListener* i_listener)
{
    if (i_listener != nullptr)
    {
        // The id is asked for again here, so the listener must still answer the one it registered
        // with.
        m_listenerStore.UnregisterListener(i_listener->GetID(), i_listener);
    }
}

void NativeSocialGamingPlatformManager::SocialGamingPlatform_OnLoginReturned(
    const ServicesFoundation::ServiceProviderID& i_sourceID, bool i_bSuccess, ESocialGamingPlatformOpResult)
{
    // The detailed result code is dropped here; observers get only the source id and the success
    // flag. Results come from any registered adapter, not just the primary, so i_sourceID tells
    // them apart.
    NotifyListeners(ENativeSocialGamingPlatformManagerOp::LoginReturned, i_sourceID, i_bSuccess);
}

void NativeSocialGamingPlatformManager::SocialGamingPlatform_OnLogoutReturned(
    const ServicesFoundation::ServiceProviderID& i_sourceID, bool i_bSuccess, ESocialGamingPlatformOpResult)
{
    NotifyListeners(ENativeSocialGamingPlatformManagerOp::LogoutReturned, i_sourceID, i_bSuccess);
}

void NativeSocialGamingPlatformManager::NotifyListeners(ENativeSocialGamingPlatformManagerOp i_eOp,
                                                        const ServicesFoundation::ServiceProviderID& i_sourceID,
                                                        bool i_bSuccess)
{
    DebugLog(i_eOp == ENativeSocialGamingPlatformManagerOp::LoginReturned ? "NotifyListeners: LoginReturned"
                                                                          : "NotifyListeners: LogoutReturned");
    if (!m_listenerStore.HasListeners())
    {
        DebugLog("No Listeners.");
        return;
    }
    // The captures are by reference, which is enough because the arguments outlive this call.
    m_listenerStore.ForEachListener(
        [&](INativeSocialGamingPlatformManagerListener& i_listener)
        {
            DebugLog("Notifying: " + i_listener.GetID());
            if (i_eOp == ENativeSocialGamingPlatformManagerOp::LoginReturned)
            {
                i_listener.SocialGamingPlatform_OnLoginReturned(i_sourceID, i_bSuccess);
            }
            else if (i_eOp == ENativeSocialGamingPlatformManagerOp::LogoutReturned)
            {
                i_listener.SocialGamingPlatform_OnLogoutReturned(i_sourceID, i_bSuccess);
            }
        });
}

void NativeSocialGamingPlatformManager::DebugLog(std::string_view i_message)
{
    SocialGamingPlatformConstants::DebugLog(GetID(), i_message);
}
} // namespace Brisko::Services::Platform::SocialGamingPlatform
