/*
 * Shared helpers that make time tests repeatable by fixing the time zone, the device clock and the
 * reliable clock. ScopedTimeZone and FakeClockEngine replace process-wide state in their
 * constructors and restore it in their destructors, so nested ones must end in reverse order. Utc
 * builds the expected values.
 */
#pragma once

#include "core/time/TimeProviders.h"
#include "engine/object/Engine.h"
#include "engine/time/DeviceClock.h"

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace time_test
{
// Pins the process time zone for one test and restores the previous one.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* i_tz)
    {
        if (const char* previous = std::getenv("TZ"))
        {
            // Copied into a string because the setenv below may invalidate the pointer from
            // getenv.
            m_previous = previous;
        }
        ::setenv("TZ", i_tz, 1);
        ::tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_previous.has_value())
        {
            ::setenv("TZ", m_previous->c_str(), 1);
        }
        else
        {
            ::unsetenv("TZ");
        }
        ::tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

private:
    // Empty when TZ was not set at all, which differs from TZ set to an empty string and is
    // restored with unsetenv.
    std::optional<std::string> m_previous;
};

inline engine::DateTime Utc(int i_year, int i_month, int i_day, int i_hour = 0, int i_minute = 0, int i_second = 0,
                            int i_millisecond = 0)
{
    // The result is dereferenced directly, so the arguments must form a real date and time.
    return *engine::DateTime::FromComponents(i_year, i_month, i_day, i_hour, i_minute, i_second, i_millisecond,
                                             engine::DateTimeKind::Utc);
}

// A fresh engine made current, whose device clock the test sets.
class FakeClockEngine
{
public:
    explicit FakeClockEngine(engine::DateTime i_utcNow)
        : m_clock(std::make_shared<engine::FakeDeviceClock>(i_utcNow)),
          m_engine(std::make_unique<engine::Engine>(engine::EngineSettings{0, m_clock}))
    {
        // Read before SetCurrent replaces it, so the destructor can put it back.
        m_previous = engine::Engine::Current();
        engine::Engine::SetCurrent(m_engine.get());
    }
    // Runs before the members are destroyed, so the engine is no longer current when it is
    // deleted.
    ~FakeClockEngine() { engine::Engine::SetCurrent(m_previous); }
    FakeClockEngine(const FakeClockEngine&) = delete;
    FakeClockEngine& operator=(const FakeClockEngine&) = delete;

    engine::FakeDeviceClock& Clock() { return *m_clock; }
    engine::Engine& Engine() { return *m_engine; }

private:
    std::shared_ptr<engine::FakeDeviceClock> m_clock;
    std::unique_ptr<engine::Engine> m_engine;
    engine::Engine* m_previous = nullptr;
};

// A reliable clock with a settable answer and validity.
class FakeReliableClock : public Brisko::Toolbox::TimeUtils::IReliableTimeProvider
{
public:
    std::string GetID() const override { return "FakeReliableClock"; }
    int GetIntID() const override { return 99; }
    bool IsValid() const override { return m_bValid; }
    engine::DateTime GetUTCNow() const override { return m_now; }

    bool m_bValid = true;
    engine::DateTime m_now;
};
} // namespace time_test
