#pragma once

#include "analytics/service/IAnalyticsService.h"
#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"
#include "engine/object/Component.h"

#include <memory>
#include <string>

namespace Brisko::ServiceProviders::TavrikAdaptersEngine
{
struct EngineAdapterConstants
{
    static inline const Services::ServicesFoundation::ServiceProviderID PROVIDER_ID_TAVRIK_ADAPTER_ENGINE{"Engine"};
};

class EngineSocialPlatformConfigSettings final : public Services::ServicesFoundation::ServiceObject
{
public:
    [[nodiscard]] bool ShouldThisInitImmediatelyOnAppBoot() const { return InitImmediatelyOnAppBoot; }
    [[nodiscard]] bool ShouldThisLogInImmediatelyOnAppBoot() const { return LogInImmediatelyOnAppBoot; }

    bool InitImmediatelyOnAppBoot = false;
    bool LogInImmediatelyOnAppBoot = false;
};

class EngineBackendBaseConfigSettings final : public Services::ServicesFoundation::ServiceObject
{
public:
    [[nodiscard]] const std::shared_ptr<EngineSocialPlatformConfigSettings>& GetEngineSocialSettings() const
    {
        return m_engineSocialSettings;
    }

    std::shared_ptr<EngineSocialPlatformConfigSettings> m_engineSocialSettings =
        std::make_shared<EngineSocialPlatformConfigSettings>();
};

// Sends analytics events as the engine's own custom events.
class EngineBackendBase final : public engine::Component, public Services::Analytics::IAnalyticsService
{
    ENGINE_COMPONENT(EngineBackendBase, "Brisko.ServiceProviders.TavrikAdaptersEngine.EngineBackendBase")

public:
    static constexpr const char* kUserID = "Unretrievable for EngineAnalytics.";

    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID GetAnalyticsServiceTypeID() const override;
    void Analytics_Init(const Services::ServicesFoundation::ServiceObjectRef& i_settings) override;
    void Analytics_Update() override {}
    // None (empty) before Init.
    [[nodiscard]] std::string Analytics_GetUserID() override;
    bool Analytics_SendEvent(const std::string& i_name, Services::Analytics::AnalyticEvent* i_event) override;
    bool
    Analytics_SendTransactionEvent(const Services::Analytics::AnalyticsTransactionEvents::TransactionEvent&) override
    {
        return false;
    }
    void Analytics_SetUserProperty(const std::string&, const std::string&) override {}
    void Analytics_Shutdown() override {}
    void Analytics_Upload() override {}
    [[nodiscard]] bool Analytics_IsInitialised() const { return m_bInitialised; }
    [[nodiscard]] const std::shared_ptr<EngineBackendBaseConfigSettings>& Settings() const { return m_settings; }

private:
    void InitGeneral(const Services::ServicesFoundation::ServiceObjectRef& i_settings);

    std::shared_ptr<EngineBackendBaseConfigSettings> m_settings;
    bool m_bInitialised = false;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersEngine
