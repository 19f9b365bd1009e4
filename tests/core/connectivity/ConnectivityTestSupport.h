/*
 * Shared helpers for the connectivity tests: a listener that records reports, a resource under the
 * test's control, and a fixture that resets reachability around a test. The fake resource passes
 * refresh results to its listener through the base class, so it can stand in wherever a real
 * resource is registered. The fixture can also set up valid network time by answering a scripted
 * fetcher between frames.
 */
#pragma once

#include "../time/ScriptedNtpFetcher.h"
#include "../time/TimeTestSupport.h"
#include "core/connectivity/ConnectableResource.h"
#include "core/connectivity/ConnectivityTypes.h"
#include "core/connectivity/ConnectivityUtils.h"
#include "core/time/NTPTime.h"
#include "engine/net/Reachability.h"
#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace connectivity_test
{
using Brisko::Services::Connectivity::ConnectableResource;
using Brisko::Services::Connectivity::EConnState;
using Brisko::Services::Connectivity::IConnectableResourceListener;

// Records what a resource reports to its main listener.
class RecordingResourceListener : public IConnectableResourceListener
{
public:
    void ConnectableResource_OnConnStateChanged(EConnState i_eState) override { m_states.push_back(i_eState); }
    void ConnectableResource_OnRefreshReturned(const std::string& i_resourceID, bool i_bConnected) override
    {
        m_refreshes.emplace_back(i_resourceID, i_bConnected);
    }

    // Kept apart from the refresh results so that a test can check that one channel stayed silent
    // while the other reported.
    std::vector<EConnState> m_states;
    std::vector<std::pair<std::string, bool>> m_refreshes;
};

// A resource switched by the test: records its steps and answers a refresh at once.
class FakeResource : public ConnectableResource
{
public:
    FakeResource(IConnectableResourceListener* i_listener, std::string i_id, bool i_bConnected)
        : ConnectableResource(i_listener), m_sID(std::move(i_id)), m_bConnected(i_bConnected)
    {
    }

    std::string GetID() const override { return m_sID; }
    bool IsConnected() const override
    {
        // Counts calls from a const method, which is why the counter is mutable.
        ++m_iConnectedQueries;
        return m_bConnected;
    }
    // Leaves the query counter alone and never answers Unknown, so an Unknown from a manager means
    // that it did not find this resource.
    EConnState GetConnState() const override { return m_bConnected ? EConnState::Connected : EConnState::NotConnected; }
    void RefreshConnection() override
    {
        ++m_iRefreshes;
        // The listener is called before this method returns; the count is raised first, so it
        // already includes this refresh.
        ReportRefreshReturned();
    }
    void Process(float i_seconds) override { m_steps.push_back(i_seconds); }

    std::string m_sID;
    // Public so that a test can switch the answer between two refreshes.
    bool m_bConnected;
    mutable int m_iConnectedQueries = 0;
    int m_iRefreshes = 0;
    std::vector<float> m_steps;
};

// A fresh engine with the live reachability and the poller's cache reset around each test.
class ConnectivityFixture : public test::EngineFixture
{
protected:
    void SetUp() override { ResetReachability(); }
    void TearDown() override { ResetReachability(); }

    // Network time with a scripted fetcher next to a reachability poller, stepped until valid.
    time_test::ScriptedFetcher& MakeValidNetworkTime()
    {
        engine::GameObject& object = engine::GameObject::Create("Time");
        object.AddComponent<Brisko::Toolbox::BasicConnectivity::ConnectivityUtils>();
        auto& ntp = object.AddComponent<Brisko::Toolbox::TimeUtils::NTPTime>();
        auto fetcher = std::make_unique<time_test::ScriptedFetcher>();
        // The reference is taken before the pointer is moved. Moving a unique_ptr leaves the
        // object where it is, so the reference stays good while the network time component keeps
        // the fetcher.
        time_test::ScriptedFetcher& scripted = *fetcher;
        ntp.SetTimeServiceImpl(std::move(fetcher));
        // These frames let network time start its request before the answer is supplied; the later
        // two let it take the answer in.
        StepFrames(2);
        scripted.Succeed(time_test::Utc(2030, 1, 1));
        StepFrames(2);
        // An ASSERT macro would not compile here, because it returns without a value.
        EXPECT_TRUE(Brisko::Toolbox::TimeUtils::NTPTime::IsValid());
        return scripted;
    }

private:
    // The poller keeps its own copy of the reachability, so resetting just the live value would
    // leave a stale one behind.
    static void ResetReachability()
    {
        engine::net::Reachability::Reset();
        Brisko::Toolbox::BasicConnectivity::ConnectivityUtils::ResetCache();
    }
};
} // namespace connectivity_test
