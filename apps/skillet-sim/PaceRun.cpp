/*
 * Runs the app simulation with the instant network in place and returns what a pace recorder
 * gathered. The recorder and the clock's fetcher can only be attached once the app's core is up,
 * so that work sits in a callback which the simulation calls.
 */
#include "PaceRun.h"

#include "InstantAdverts.h"
#include "core/time/NTPTime.h"
#include "engine/kits/admob/AdMobKit.h"
#include "engine/net/Reachability.h"
#include "engine/object/GameObject.h"

#include <memory>

namespace
{
// The network of the run, put back as it was when the run ends.
class InstantNetwork
{
public:
    // The current kit is saved in the initialiser, before the body replaces it.
    InstantNetwork() : m_previousKit(engine::kits::admob::AdMobKit::Get())
    {
        engine::kits::admob::AdMobKit::Set(std::make_shared<InstantAdMobKit>());
        engine::net::Reachability::SetInternetReachability(
            engine::net::ENetworkReachability::ReachableViaLocalAreaNetwork);
    }
    ~InstantNetwork()
    {
        engine::kits::admob::AdMobKit::Set(m_previousKit);
        engine::net::Reachability::Reset();
    }
    InstantNetwork(const InstantNetwork&) = delete;
    InstantNetwork& operator=(const InstantNetwork&) = delete;

private:
    std::shared_ptr<engine::kits::admob::IAdMobKit> m_previousKit;
};
} // namespace

std::optional<PaceReport> RunPace(const SimulationSettings& i_settings, double i_dTraceFrom, double i_dTraceTo)
{
    // Declared first, so it is destroyed last, and also on the early return.
    const InstantNetwork network;
    auto report = std::make_shared<PaceReport>();
    report->m_dTraceFrom = i_dTraceFrom;
    report->m_dTraceTo = i_dTraceTo;
    SimulationSettings settings = i_settings;
    // Replaces any callback already in the caller's settings; the copy leaves those untouched. The
    // report is shared because the callback and the recorder both use it.
    settings.m_onCoreStarted = [report]
    {
        if (auto* clock = Brisko::Toolbox::TimeUtils::NTPTime::Instance())
        {
            clock->SetTimeServiceImpl(std::make_unique<DeviceClockTimeFetcher>());
        }
        engine::GameObject::Create("PaceRecorder").AddComponent<PaceRecorder>().SetReport(report);
    };
    if (!RunAppSimulation(settings))
    {
        return std::nullopt;
    }
    return *report;
}
