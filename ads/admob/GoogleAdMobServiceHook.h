#pragma once

#include "ads/admob/GoogleAdMobBase.h"
#include "ads/admob/GoogleAdMobBaseConfigSettings.h"
#include "core/services/ServiceProviderHook.h"
#include "engine/object/ObjectRef.h"

#include <memory>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
{
// The advert manager's hook for AdMob: offers "Ads" only and hands out the GoogleAdMobBase
// of its own scene object (added on first request) with the settings set on it.
class GoogleAdMobServiceHook : public Services::ServicesFoundation::ServiceProviderHook
{
    ENGINE_COMPONENT(GoogleAdMobServiceHook, "Brisko.ServiceProviders.TavrikAdaptersGoogleAdMob.GoogleAdMobServiceHook")

public:
    using BriskoServiceID = Services::ServicesFoundation::BriskoServiceID;
    using ServiceObjectRef = Services::ServicesFoundation::ServiceObjectRef;

    // Set on the scene.
    std::shared_ptr<GoogleAdMobBaseConfigSettings> Settings = std::make_shared<GoogleAdMobBaseConfigSettings>();

    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID
    GetProviderID(const BriskoServiceID& i_serviceID) override;
    [[nodiscard]] bool DoesProviderOfferThisService(const BriskoServiceID& i_serviceID) override;
    [[nodiscard]] ServiceObjectRef GetProviderAdapterInstance(const BriskoServiceID& i_serviceID) override;
    [[nodiscard]] ServiceObjectRef GetProviderAdapterSettings(const BriskoServiceID& i_serviceID) override;
    [[nodiscard]] bool IsEditorOnly(const BriskoServiceID&) override { return false; }

private:
    engine::ObjectRef<GoogleAdMobBase> m_instance;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
