/*
 * Extends the base time manager with one more clock and offers static calls that first look up the
 * published instance. Init creates the clock and hands it to the base, which then answers queries
 * for it; pause events are passed to the base and then to the clock. The static calls have a
 * defined result without an instance: time queries report failure, while formatting still works.
 */
#include "core/time/TimeService/QuellmoorTimeManager.h"

namespace Quellmoor::Services::Timekeeping
{
using Brisko::Services::Timekeeping::TimeManager;

QuellmoorTimeManager::QuellmoorTimeManager()
{
    InitialiseImmediatelyOnScriptStart = true;
}

QuellmoorTimeManager* QuellmoorTimeManager::GetInstance()
{
    return dynamic_cast<QuellmoorTimeManager*>(TimeManager::Get());
}

engine::DateTime QuellmoorTimeManager::GetServerUTCNow(bool& o_bSuccess, bool i_bFallBackToDeviceTime)
{
    if (QuellmoorTimeManager* instance = GetInstance())
    {
        return instance->GetUTCNow(kNetworkTimeSourceID, o_bSuccess, i_bFallBackToDeviceTime);
    }
    o_bSuccess = false;
    return engine::DateTime::MinValue();
}

engine::DateTime QuellmoorTimeManager::GetDeviceUTCNow(bool& o_bSuccess)
{
    if (QuellmoorTimeManager* instance = GetInstance())
    {
        return instance->GetUTCNow(kDeviceTimeSourceID, o_bSuccess, true);
    }
    o_bSuccess = false;
    return engine::DateTime::MinValue();
}

std::string QuellmoorTimeManager::MakeTimeFmtString(engine::TimeSpan i_span,
                                                    Brisko::Toolbox::TimeUtils::ETimeFormat i_eFormat)
{
    if (QuellmoorTimeManager* instance = GetInstance())
    {
        // The call is virtual, so an instance can supply its own formatting; without an instance
        // the shared formatter is used directly.
        return instance->CreateTimeFmtString(i_span, i_eFormat);
    }
    return Brisko::Toolbox::TimeUtils::TimeFormatter::CreateTimeFormatString(i_span, i_eFormat);
}

void QuellmoorTimeManager::Init(std::shared_ptr<Brisko::Services::ServicesFoundation::IServiceInitSettings> i_settings,
                                bool i_bIsReload)
{
    // The base goes first: it creates the aggregator that registration needs and clears the
    // project clock slot, which would wipe a clock set before it.
    TimeManager::Init(std::move(i_settings), i_bIsReload);
    m_projectCustomTimeProvider = std::make_shared<ProjectCustomTimeProvider::TimeProvider>("ProjectCustomTimeProvider",
                                                                                            kProjectCustomTimeSourceID);
    RegisterThisTimeProvider(m_projectCustomTimeProvider);
    // Source 3 is answered from this slot, not from the registration above. Both are given the
    // same object, so there is one validation state.
    SetProjectCustomTimeProviderSource1(m_projectCustomTimeProvider);
}

void QuellmoorTimeManager::DoOnApplicationPause(bool i_bPaused)
{
    // The qualified call bypasses virtual dispatch; a plain one would come back through the
    // override below and recurse without end.
    TimeManager::OnApplicationPause(i_bPaused);
    if (m_projectCustomTimeProvider != nullptr)
    {
        m_projectCustomTimeProvider->OnApplicationPause(i_bPaused);
    }
}

void QuellmoorTimeManager::OnApplicationPause(bool i_bPaused)
{
    DoOnApplicationPause(i_bPaused);
}

std::int64_t QuellmoorTimeManager::GetDebugSecondsOffset() const
{
    return m_debugTimeOffsetTimeModifier != nullptr ? m_debugTimeOffsetTimeModifier->GetDebugSecondsOffset() : 0;
}

void QuellmoorTimeManager::SetDebugSecondsOffset(std::int64_t i_seconds)
{
    if (m_debugTimeOffsetTimeModifier != nullptr)
    {
        m_debugTimeOffsetTimeModifier->SetDebugSecondsOffset(i_seconds);
    }
}

engine::TimeSpan QuellmoorTimeManager::GetDebugTimeOffset() const
{
    // Keeps the low 32 bits as a signed number and widens it again for the multiplication, so
    // 4294967295 seconds would count as -1.
    const auto seconds =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(GetDebugSecondsOffset())));
    return engine::TimeSpan(static_cast<std::int64_t>(seconds) * engine::TimeSpan::TicksPerSecond);
}
} // namespace Quellmoor::Services::Timekeeping
