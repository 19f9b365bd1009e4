/*
 * Defines the contract between a native social platform's adapter and the code that drives it, and
 * maps that contract onto the generic aggregator's traits. The aggregator uses the traits to file
 * an adapter under its id, skip it if already initialised, and otherwise initialise it. Login and
 * logout return nothing, so callers learn the outcome from a registered listener.
 */
#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceMetaData.h"
#include "core/services/ServiceObjectRef.h"
#include "platform/services/PlatformServiceAggregator.h"
#include "platform/social/ISocialGamingPlatformListener.h"

#include <memory>
#include <optional>
#include <string>

namespace Brisko::Services::Platform::SocialGamingPlatform
{
// A native social gaming platform's adapter. Results of a login or logout come later through
// its listeners; an adapter accepts listeners from construction, before its Init.
class ISocialGamingPlatform
{
public:
    virtual ~ISocialGamingPlatform() = default;

    // Serves as the registry key and is asked for again during the initialisation walk, so it must
    // stay the same for the adapter's lifetime.
    [[nodiscard]] virtual ServicesFoundation::ServiceProviderID GetSocialGamingPlatformTypeID() = 0;
    [[nodiscard]] virtual std::shared_ptr<ServicesFoundation::IServiceMetaData> GetSocialGamingPlatformMetaData() = 0;
    // The hook's settings for the service; the adapter checks their type itself.
    virtual void SocialGamingPlatform_Init(const ServicesFoundation::ServiceObjectRef& i_settings) = 0;
    [[nodiscard]] virtual bool SocialGamingPlatform_ShouldThisBeInitialisedOnBoot() = 0;
    // Asked right after this adapter's Init in the walk; true leads to an immediate LogIn.
    [[nodiscard]] virtual bool SocialGamingPlatform_ShouldThisLogInOnBoot() = 0;
    [[nodiscard]] virtual bool SocialGamingPlatform_IsInitialised() = 0;
    // Reaches every registered adapter after the walk, including those whose Init was skipped
    // there.
    virtual void SocialGamingPlatform_OnAppBootStart() = 0;
    [[nodiscard]] virtual bool SocialGamingPlatform_IsBusy() = 0;
    // Called once per frame on each registered adapter, not just the primary.
    virtual void SocialGamingPlatform_Process(float i_seconds) = 0;
    virtual void SocialGamingPlatform_LogIn() = 0;
    [[nodiscard]] virtual bool SocialGamingPlatform_IsLoggedIn() = 0;
    // None when not logged in.
    [[nodiscard]] virtual std::optional<std::string> SocialGamingPlatform_GetLoggedInUsername() = 0;
    virtual void SocialGamingPlatform_LogOut() = 0;
    virtual void SocialGamingPlatform_RegisterListener(ISocialGamingPlatformListener* i_listener) = 0;
    virtual void SocialGamingPlatform_UnregisterListener(ISocialGamingPlatformListener* i_listener) = 0;
};
} // namespace Brisko::Services::Platform::SocialGamingPlatform

namespace Brisko::Services::Platform
{
// The general template is only declared, so PlatformServiceAggregator can be used with this
// interface only where this specialisation is visible.
template <>
struct PlatformAdapterTraits<SocialGamingPlatform::ISocialGamingPlatform>
{
    static ServicesFoundation::ServiceProviderID Id(SocialGamingPlatform::ISocialGamingPlatform& i_adapter)
    {
        return i_adapter.GetSocialGamingPlatformTypeID();
    }
    static void Init(SocialGamingPlatform::ISocialGamingPlatform& i_adapter,
                     const ServicesFoundation::ServiceObjectRef& i_settings)
    {
        i_adapter.SocialGamingPlatform_Init(i_settings);
    }
    static bool IsInitialised(SocialGamingPlatform::ISocialGamingPlatform& i_adapter)
    {
        return i_adapter.SocialGamingPlatform_IsInitialised();
    }
};
} // namespace Brisko::Services::Platform
