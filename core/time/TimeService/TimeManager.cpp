/*
 * Answers the current time by routing a source number to one of the clocks it holds or to a source
 * found through the aggregator, then applying the fall-back and the modifier. Awake publishes the
 * object so that Get can find it, Start may run Init, and Init builds the aggregator and the two
 * built-in clocks. Registration and time queries need Init first. Init also clears the project
 * clock and the modifier, so both have to be set after it, and again after a reload.
 */
#include "core/time/TimeService/TimeManager.h"

#include "core/services/ServiceManagerLifecycle.h"
#include "core/time/NTPBasedTimeProvider.h"
#include "core/time/TimeProviders.h"
#include "core/time/TimeService/TimeServiceAggregator.h"
#include "core/time/TimeService/TimekeepingInternalUtils.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/Services.h"
#include "engine/time/DeviceClock.h"

namespace Brisko::Services::Timekeeping
{
using ServicesFoundation::BriskoServiceIDConstants;
using ServicesFoundation::ServiceProviderHookList;
using TimekeepingInternalUtils::DefaultServiceProviderHookWrapperForTimeService;
using TimekeepingInternalUtils::TimeServiceWrapperForUtilsTimeProvider;
using Toolbox::Logging::BriskoLogger;
using Toolbox::TimeUtils::ITimeProvider;
using Toolbox::TimeUtils::ITimeService;

TimeManager::TimeManager() = default;
// Defined here, where TimeServiceAggregator is a complete type, because the unique_ptr member
// cannot destroy a type that is only declared.
TimeManager::~TimeManager() = default;

TimeManager* TimeManager::Get()
{
    return engine::Published<TimeManager>();
}

void TimeManager::Awake()
{
    m_publication = engine::Publish<TimeManager>(this);
}

void TimeManager::Start()
{
    if (!m_bInitialised && InitialiseImmediatelyOnScriptStart)
    {
        Init(nullptr, false);
    }
}

void TimeManager::OnApplicationPause(bool) {}

void TimeManager::PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServiceProviderHookList* io_hooks)
{
    ServicesFoundation::ServiceManagerLifecycle::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
        BriskoServiceIDConstants::TIME, io_hooks);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the signature of the virtual Init
void TimeManager::Init(std::shared_ptr<ServicesFoundation::IServiceInitSettings>, bool i_bIsReload)
{
    // A repeated call does nothing unless it is a reload, which rebuilds everything below. Sources
    // registered at run time go with the old aggregator, while the hooks in TimeServiceProviders
    // are registered again.
    if (m_bInitialised && !i_bIsReload)
    {
        return;
    }
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(&TimeServiceProviders);
    m_timeServiceAggregator = std::make_unique<TimeServiceAggregator>();
    m_timeServiceAggregator->RegisterTheseProviders(&TimeServiceProviders);
    // Runs before the built-in clocks are added, so a hook's source with the same provider id as a
    // built-in one is already filed and keeps its place in the aggregator. GetUTCNow still reads
    // sources 1 and 2 from the members set below.
    m_timeServiceAggregator->InitAllUninitialisedTimeServices();

    m_deviceTimeProvider = std::make_shared<Toolbox::TimeUtils::DeviceTimeProvider>();
    m_ntpTimeProvider = std::make_shared<Toolbox::TimeUtils::NTPBasedTimeProvider>();
    m_projectCustomTimeProvider1.reset();

    const TimeServiceAggregator::TimeServiceList services = {
        std::make_shared<TimeServiceWrapperForUtilsTimeProvider>(m_deviceTimeProvider),
        std::make_shared<TimeServiceWrapperForUtilsTimeProvider>(m_ntpTimeProvider)};
    // One empty entry per service, because the aggregator refuses lists of unequal length.
    const TimeServiceAggregator::ConfigList configs = {nullptr, nullptr};
    m_timeServiceAggregator->InitTheseTimeServices(&services, &configs);

    m_bInitialised = true;
    m_timeModifier.reset();
}

engine::DateTime TimeManager::GetUTCNow(int i_timeSourceID, bool& o_bSuccess, bool i_bFallBackToDeviceTime)
{
    o_bSuccess = false;
    if (!m_bInitialised)
    {
        return engine::DateTime::MinValue();
    }
    // Gives a device time even when the provider is absent or not valid, which is why the device
    // source and the fall-back can report success without a check.
    const auto deviceNow = [this]
    {
        return m_deviceTimeProvider != nullptr && m_deviceTimeProvider->IsValid() ? m_deviceTimeProvider->GetUTCNow()
                                                                                  : engine::DeviceClock::UtcNow();
    };
    engine::DateTime result = engine::DateTime::MinValue();
    switch (i_timeSourceID)
    {
    case kProjectCustomTimeSourceID:
        // IsValid has to come before GetUTCNow: for the app's validated clock it is the call that
        // stores the time used later when offline.
        if (m_projectCustomTimeProvider1 != nullptr && m_projectCustomTimeProvider1->IsValid())
        {
            o_bSuccess = true;
            result = m_projectCustomTimeProvider1->GetUTCNow();
        }
        break;
    case kNetworkTimeSourceID:
        if (m_ntpTimeProvider != nullptr && m_ntpTimeProvider->IsValid())
        {
            o_bSuccess = true;
            result = m_ntpTimeProvider->GetUTCNow();
        }
        break;
    case kDeviceTimeSourceID:
        o_bSuccess = true;
        result = deviceNow();
        break;
    default:
        // Numbers 1 to 3 are handled above, so a source registered under one of them is not
        // reached through this lookup.
        if (ITimeService* source =
                m_timeServiceAggregator != nullptr ? m_timeServiceAggregator->GetTimeService(i_timeSourceID) : nullptr;
            source != nullptr && source->TimeService_IsInitialised() && source->TimeService_IsValid())
        {
            o_bSuccess = true;
            result = source->TimeService_GetUTCNow();
        }
        break;
    }
    // The fall-back reports success too, so the caller cannot tell a device time from the source's
    // own. If source 2 is not valid, the result is the minimum date-time and failure without the
    // fall-back, and the device time and success with it.
    if (!o_bSuccess && i_bFallBackToDeviceTime)
    {
        o_bSuccess = true;
        result = deviceNow();
    }
    // Only real answers are shifted: the "no time" value stays what it is. DateTime arithmetic clamps.
    if (o_bSuccess && m_timeModifier != nullptr)
    {
        result = m_timeModifier->ModifyThisTimestamp({}, result);
    }
    return result;
}

std::string TimeManager::CreateTimeFmtString(engine::TimeSpan i_span, Toolbox::TimeUtils::ETimeFormat i_eFormat)
{
    return Toolbox::TimeUtils::TimeFormatter::CreateTimeFormatString(i_span, i_eFormat);
}

void TimeManager::RegisterThisTimeProvider(std::shared_ptr<ITimeProvider> i_provider)
{
    if (i_provider == nullptr)
    {
        BriskoLogger::Assert(false, GetID(), "Failed to register the provided time provider because it was null!");
        return;
    }
    RegisterThisTimeService(std::make_shared<TimeServiceWrapperForUtilsTimeProvider>(std::move(i_provider)));
}

void TimeManager::RegisterThisTimeService(std::shared_ptr<ITimeService> i_service)
{
    if (i_service == nullptr)
    {
        BriskoLogger::Assert(false, GetID(), "Failed to register the provided time service because it was null!");
        return;
    }
    if (m_timeServiceAggregator == nullptr)
    {
        // Before Init there is nothing to register with.
        BriskoLogger::Assert(false, GetID(),
                             "Failed to register the provided time service because the manager is not initialised!");
        return;
    }
    // The aggregator takes hooks, so the service is wrapped in one. It is filed but not
    // initialised here, and GetUTCNow answers from it only while it reports itself initialised and
    // valid.
    const ServiceProviderHookList hooks = {
        std::make_shared<DefaultServiceProviderHookWrapperForTimeService>(std::move(i_service))};
    m_timeServiceAggregator->RegisterTheseProviders(&hooks);
}

void TimeManager::SetProjectCustomTimeProviderSource1(std::shared_ptr<ITimeProvider> i_provider)
{
    // Null is accepted and leaves source 3 without an answer of its own.
    m_projectCustomTimeProvider1 = std::move(i_provider);
}

void TimeManager::SetTimeModifier(std::shared_ptr<ITimeModifier> i_modifier)
{
    // Null removes the modifier, and later queries return their times unshifted.
    m_timeModifier = std::move(i_modifier);
}
} // namespace Brisko::Services::Timekeeping
