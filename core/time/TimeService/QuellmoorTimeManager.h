#pragma once

#include "core/time/TimeService/DebugTimeOffsetTimeModifier.h"
#include "core/time/TimeService/ProjectCustomTimeProvider.h"
#include "core/time/TimeService/TimeManager.h"

#include <cstdint>
#include <memory>

namespace Quellmoor::Services::Timekeeping
{
// The app's Time service: adds the validated clock as time source 3 (its validation is dropped on every
// pause and resume) and static shortcuts. Initialises itself at start by default, so network time
// answers once it is valid.
class QuellmoorTimeManager : public Brisko::Services::Timekeeping::TimeManager
{
    ENGINE_COMPONENT(QuellmoorTimeManager, "Quellmoor.Services.Timekeeping.QuellmoorTimeManager")

public:
    QuellmoorTimeManager();

    // The published time manager as the app's class; null when there is none or it is of another class.
    static QuellmoorTimeManager* GetInstance();
    // Time source 2 of the instance; success false and the minimum date-time without one.
    static engine::DateTime GetServerUTCNow(bool& o_bSuccess, bool i_bFallBackToDeviceTime);
    // Time source 1 with fall-back.
    static engine::DateTime GetDeviceUTCNow(bool& o_bSuccess);
    static std::string MakeTimeFmtString(engine::TimeSpan i_span, Brisko::Toolbox::TimeUtils::ETimeFormat i_eFormat);

    void Init(std::shared_ptr<Brisko::Services::ServicesFoundation::IServiceInitSettings> i_settings,
              bool i_bIsReload) override;
    void DoOnApplicationPause(bool i_bPaused);

    std::int64_t GetDebugSecondsOffset() const;
    void SetDebugSecondsOffset(std::int64_t i_seconds);
    engine::TimeSpan GetDebugTimeOffset() const;

    const ProjectCustomTimeProvider::TimeProvider* GetProjectCustomTimeProvider() const
    {
        return m_projectCustomTimeProvider.get();
    }

protected:
    void OnApplicationPause(bool i_bPaused) override;

private:
    std::shared_ptr<ProjectCustomTimeProvider::TimeProvider> m_projectCustomTimeProvider;
    std::shared_ptr<Brisko::Services::Timekeeping::DebugTimeOffsetTimeModifier> m_debugTimeOffsetTimeModifier;
};
} // namespace Quellmoor::Services::Timekeeping
