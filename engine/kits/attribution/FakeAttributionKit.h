#pragma once

#include "engine/kits/attribution/AttributionKitBase.h"

#include <string>
#include <vector>

namespace engine::kits::attribution
{
// A scriptable kit for tests: records every call in order, starts with tracking stopped when
// told, and raises its callbacks at once when a test fires them (main thread).
class FakeAttributionKit : public AttributionKitBase
{
public:
    using AttributionKitBase::GetSessionConfig;

    // The kit starts with all tracking stopped (as after an earlier stop).
    void ScriptAllTrackingStopped()
    {
        AttributionKitBase::StopAllTracking();
        m_calls.clear();
    }

    // Each answers false when no handler is set.
    bool FireLinkResolved(const LinkParams& i_params);
    bool FireDeferredDeepLink(const std::optional<std::string>& i_link);
    bool FireConversionValueUpdated(int i_value);

    [[nodiscard]] const std::vector<KitCall>& GetCalls() const { return m_calls; }
    // The operation names in call order.
    [[nodiscard]] std::vector<std::string> GetOps() const;
    // The Event calls in order.
    [[nodiscard]] std::vector<KitCall> GetEvents() const;
    void ClearCalls() { m_calls.clear(); }

protected:
    void Record(const KitCall& i_call) override { m_calls.push_back(i_call); }

private:
    std::vector<KitCall> m_calls;
};
} // namespace engine::kits::attribution
