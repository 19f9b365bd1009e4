/*
 * Lets a test decide when a network time fetch ends and how: RefreshConnection just marks the
 * fetcher busy, and Succeed or Fail clears the mark and passes the outcome to the listener given
 * to Init.
 */
#pragma once

#include "core/time/NTPTimeServiceImpl.h"

#include <string>

namespace time_test
{
// A fetcher the test finishes by hand: it counts refreshes and stays busy until told the outcome.
class ScriptedFetcher : public Brisko::Toolbox::TimeUtils::INTPTimeServiceImpl
{
public:
    std::string GetID() const override { return "ScriptedFetcher"; }
    Brisko::Toolbox::TimeUtils::ENTPTimeServiceImplType GetOnlineTimeServiceType() const override
    {
        return Brisko::Toolbox::TimeUtils::ENTPTimeServiceImplType::BasicNTP;
    }
    // Must come before Succeed or Fail, which both call through this pointer.
    void Init(Brisko::Toolbox::TimeUtils::INTPTimeServiceImplListener* i_listener) override { m_listener = i_listener; }
    void Process(float) override {}
    void RefreshConnection() override
    {
        // A request made during a pending fetch is not counted, so m_refreshes is the number of
        // fetches begun, not of calls.
        if (!m_bBusy)
        {
            m_bBusy = true;
            ++m_refreshes;
        }
    }
    bool IsBusy() const override { return m_bBusy; }

    void Succeed(engine::DateTime i_time)
    {
        m_bBusy = false;
        m_listener->OnNTPTimeServiceImpl_ObtainedServerTimeUTC(i_time);
    }
    void Fail()
    {
        m_bBusy = false;
        m_listener->OnNTPTimeServiceImpl_FailedToObtainServerTimeUTC(
            Brisko::Toolbox::TimeUtils::NTPTimeServiceError{"scripted"});
    }

    int m_refreshes = 0;
    bool m_bBusy = false;
    Brisko::Toolbox::TimeUtils::INTPTimeServiceImplListener* m_listener = nullptr;
};
} // namespace time_test
