#pragma once

#include "analytics/attribution/IAppAttributionService.h"
#include "analytics/attribution/SingularConnSettings.h"
#include "core/services/ServiceMetaData.h"
#include "core/services/ServiceObjectRef.h"
#include "core/toolbox/designpatterns/ListenerCollection.h"
#include "core/toolbox/logging/IBriskoLoggerUser.h"
#include "engine/kits/attribution/AttributionKit.h"
#include "engine/time/DateTime.h"

#include <optional>
#include <string>

namespace Brisko::ServiceProviders::TavrikAdaptersSingular
{
// The attribution adapter over the Singular kit. Initialised once by the attribution service with
// its hook's settings, optionally after a start delay. Initialisation checks the settings; only
// when they hold a template and the credentials does it connect: it makes the kit's manager
// object, starts the kit's session, opts into tracking and limits data sharing. "Initialised"
// and "connected" are kept apart: an adapter that could not connect is initialised for the rest
// of the run, makes no kit call, and drops its events. Logs only with the settings' debug logs.
class SingularBase : public Services::ServicesFoundation::ServiceObject,
                     public Services::AppAttribution::IAppAttributionService,
                     public engine::kits::attribution::IResolvedLinkHandler,
                     public engine::kits::attribution::IDeferredDeepLinkHandler,
                     public engine::kits::attribution::IConversionValueHandler,
                     public Toolbox::Logging::IBriskoLoggerUser
{
public:
    static constexpr const char* STOREDPREFSKEY_SINGULAR_CUSTOM_USER_ID = "SINGULAR_CUSTOM_USER_ID";
    static constexpr float PERIODIC_CUSTOM_USER_ID_SEARCH_AND_SET_IN_SECONDS = 40.0f;
    static constexpr const char* SINGULAR_EVENTNAME_SINGULAR_CUSTOM_USER_ID_CHANGED = "SingularCustomUserIDChanged";
    static constexpr const char* SINGULAR_PARAMNAME_SINGULAR_CUSTOM_USER_ID = "SingularCustomUserID";
    static constexpr const char* kKitObjectName = "SingularSDKObject";

    SingularBase() = default;
    SingularBase(const SingularBase&) = delete;
    SingularBase& operator=(const SingularBase&) = delete;
    ~SingularBase() override;

    [[nodiscard]] Services::ServicesFoundation::ServiceProviderID GetAppAttributionServiceTypeID() const override;
    void AppAttribution_Init(const Services::ServicesFoundation::ServiceObjectRef& i_settings) override;
    void AppAttribution_Update() override;
    void AppAttribution_OnAppSuspend() override {}
    void AppAttribution_OnAppResume() override {}
    void AppAttribution_Shutdown() override {}
    void AppAttribution_RegisterListener(Services::AppAttribution::IAppAttributionServiceListener* i_listener) override;
    virtual void
    AppAttribution_UnregisterListener(Services::AppAttribution::IAppAttributionServiceListener* i_listener);

    void OnSingularLinkResolved(const engine::kits::attribution::LinkParams& i_params) override;
    void OnDeferredDeepLink(const std::optional<std::string>& i_link) override;
    void OnConversionValueUpdated(int) override {}

    [[nodiscard]] virtual std::string GetAppAttributionServiceName() const { return "SINGULAR_APP_ATTRIBUTION"; }
    [[nodiscard]] virtual Services::ServicesFoundation::BasicServiceMetaData GetAppAttributionServiceMetaData() const;

    [[nodiscard]] SingularConnSettings* GetSettings() const { return m_settings.As<SingularConnSettings>(); }
    [[nodiscard]] bool IsInitialised() const { return m_bInitialisedSingularServices; }
    [[nodiscard]] bool IsConnected() const { return m_bConnected; }
    [[nodiscard]] bool HasSetTheCustomUserID() const { return m_bHasSetTheCustomUserID; }
    [[nodiscard]] const Toolbox::DesignPatterns::ObserverDesignPattern::ListenerCollection<
        Services::AppAttribution::IAppAttributionServiceListener>*
    GetListeners() const
    {
        return m_listeners ? &*m_listeners : nullptr;
    }

    // The stored custom user id once one has been set; else nothing.
    [[nodiscard]] std::optional<std::string> GetSingularCustomUserID() const;

    // Each sends nothing before initialisation or for a blank name, and drops the event while
    // unconnected.
    void SendEvent(const std::string& i_name);
    void SendEvent(const std::string& i_name, const engine::kits::attribution::AttributeMap& i_attributes);
    void SendEvent(const std::string& i_name, const engine::kits::attribution::ArgumentList& i_arguments);
    // "TutorialComplete_" + step, with "CompleteDurationInSec" = whole seconds, truncated.
    void SendEvent_TutorialComplete(const std::string& i_stepID, engine::TimeSpan i_duration);
    void SendEvent_SingularCustomUserIDChanged();

protected:
    void GeneralInit(SingularConnSettings* i_settings);
    void SingularConnect();
    void TryAndSetCustomUserID();

    void DebugLog(const std::string& i_message) const;
    void DebugLogWarning(const std::string& i_message) const;

private:
    // Whether a kit event may go out now; logs the drop otherwise.
    bool CanSend(const std::string& i_name) const;

    Services::ServicesFoundation::ServiceObjectRef m_settings;
    bool m_bInitialisedSingularServices = false;
    bool m_bConnected = false;
    std::optional<Toolbox::DesignPatterns::ObserverDesignPattern::ListenerCollection<
        Services::AppAttribution::IAppAttributionServiceListener>>
        m_listeners;
    float m_initDelayTimerInSec = 0.0f;
    bool m_bPerformingDelayedInit = false;
    bool m_bPeriodicallySearchAndSetCustomUserIDIfNotAlreadySet = false;
    bool m_bHasSetTheCustomUserID = false;
    float m_periodicCustomUserIDSearchTimerInSec = 0.0f;
    bool m_bShouldSendCustomEventOnSetCustomUserID = false;
    bool m_bCustomUserIDChanged = false;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersSingular
