#pragma once

#include "core/services/ServiceInitSettings.h"
#include "core/services/ServiceProviderHook.h"
#include "core/time/ITimeModifier.h"
#include "core/time/TimeFormatter.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/ServiceRegistry.h"

#include <memory>
#include <string>

namespace Brisko::Toolbox::TimeUtils
{
class ITimeProvider;
class ITimeService;
class DeviceTimeProvider;
class NTPBasedTimeProvider;
} // namespace Brisko::Toolbox::TimeUtils

namespace Brisko::Services::Timekeeping
{
class TimeServiceAggregator;

// The Time service: the current UTC time by time source (1 the device, 2 network time, 3 an app clock,
// any other int id a registered source), with an optional fall-back to the device clock and an optional
// modifier applied to every real answer. Published on creation; uninitialised until Init, which runs at
// start only when InitialiseImmediatelyOnScriptStart is set.
class TimeManager : public engine::Component
{
    ENGINE_COMPONENT(TimeManager, "Brisko.Services.Timekeeping.TimeManager")

public:
    static constexpr int kDeviceTimeSourceID = 1;
    static constexpr int kNetworkTimeSourceID = 2;
    static constexpr int kProjectCustomTimeSourceID = 3;

    TimeManager();
    TimeManager(const TimeManager&) = delete;
    TimeManager& operator=(const TimeManager&) = delete;
    ~TimeManager() override;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static TimeManager* Get();
    virtual std::string GetID() const { return "TimeManager"; }
    bool IsInitialised() const { return m_bInitialised; }

    // The settings are not used.
    virtual void Init(std::shared_ptr<ServicesFoundation::IServiceInitSettings> i_settings, bool i_bIsReload);
    std::shared_ptr<ServicesFoundation::IServiceInitSettings> CreateDefaultInitSettings() const { return nullptr; }

    // The minimum date-time with success false when the source cannot answer (and always before Init).
    virtual engine::DateTime GetUTCNow(int i_timeSourceID, bool& o_bSuccess, bool i_bFallBackToDeviceTime);
    virtual std::string CreateTimeFmtString(engine::TimeSpan i_span, Toolbox::TimeUtils::ETimeFormat i_eFormat);

    void RegisterThisTimeProvider(std::shared_ptr<Toolbox::TimeUtils::ITimeProvider> i_provider);
    void RegisterThisTimeService(std::shared_ptr<Toolbox::TimeUtils::ITimeService> i_service);
    void SetProjectCustomTimeProviderSource1(std::shared_ptr<Toolbox::TimeUtils::ITimeProvider> i_provider);
    void SetTimeModifier(std::shared_ptr<ITimeModifier> i_modifier);

    virtual void
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServicesFoundation::ServiceProviderHookList* io_hooks);

    // Set on the scene.
    ServicesFoundation::ServiceProviderHookList TimeServiceProviders;
    bool InitialiseImmediatelyOnScriptStart = false;

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool i_bPaused) override;

private:
    engine::ServiceToken m_publication;

    std::unique_ptr<TimeServiceAggregator> m_timeServiceAggregator;
    std::shared_ptr<Toolbox::TimeUtils::DeviceTimeProvider> m_deviceTimeProvider;
    std::shared_ptr<Toolbox::TimeUtils::NTPBasedTimeProvider> m_ntpTimeProvider;
    std::shared_ptr<Toolbox::TimeUtils::ITimeProvider> m_projectCustomTimeProvider1;
    std::shared_ptr<ITimeModifier> m_timeModifier;
    bool m_bInitialised = false;
};
} // namespace Brisko::Services::Timekeeping
