#include "platform/enginebackend/EngineBackendBase.h"

#include "analytics/service/AnalyticEvent.h"
#include "analytics/service/AnalyticsDictionary.h"
#include "engine/kits/customevents/CustomEventKit.h"

#include <type_traits>
#include <variant>

namespace Brisko::ServiceProviders::TavrikAdaptersEngine
{
using Services::Analytics::AnalyticEvent;
using Services::Analytics::AnalyticsDictionary;
using Services::Analytics::AnalyticsValue;
using Services::ServicesFoundation::ServiceObjectRef;
using Services::ServicesFoundation::ServiceProviderID;
namespace customevents = engine::kits::customevents;

namespace
{
customevents::EventValue ToEventValue(const AnalyticsValue& i_value)
{
    return std::visit(
        [](const auto& i_held) -> customevents::EventValue
        {
            using T = std::decay_t<decltype(i_held)>;
            if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, char16_t>)
            {
                return static_cast<std::int64_t>(i_held);
            }
            else if constexpr (std::is_same_v<T, float>)
            {
                return static_cast<double>(i_held);
            }
            else
            {
                return i_held;
            }
        },
        i_value);
}
} // namespace

ServiceProviderID EngineBackendBase::GetAnalyticsServiceTypeID() const
{
    return EngineAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_ENGINE;
}

void EngineBackendBase::InitGeneral(const ServiceObjectRef& i_settings)
{
    if (m_bInitialised)
    {
        return;
    }
    const auto* settings = i_settings.As<EngineBackendBaseConfigSettings>();
    m_settings = settings != nullptr ? std::make_shared<EngineBackendBaseConfigSettings>(*settings) : nullptr;
    m_bInitialised = true;
}

void EngineBackendBase::Analytics_Init(const ServiceObjectRef& i_settings)
{
    InitGeneral(i_settings);
}

std::string EngineBackendBase::Analytics_GetUserID()
{
    return m_bInitialised ? kUserID : std::string();
}

bool EngineBackendBase::Analytics_SendEvent(const std::string& i_name, AnalyticEvent* i_event)
{
    const ServiceProviderID& self = EngineAdapterConstants::PROVIDER_ID_TAVRIK_ADAPTER_ENGINE;
    AnalyticsDictionary dict;
    if (i_event != nullptr)
    {
        i_event->PushDataToDict_Minimal(self, dict);
        i_event->PushDataPostProcess(self, dict);
    }
    customevents::EventData data;
    for (const auto& [key, value] : dict)
    {
        data.emplace(key, ToEventValue(value));
    }
    return customevents::CustomEventKit::Get()->CustomEvent(i_name, data) == customevents::ECustomEventResult::Ok;
}
} // namespace Brisko::ServiceProviders::TavrikAdaptersEngine
