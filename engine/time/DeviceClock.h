#pragma once

#include "engine/time/DateTime.h"

#include <memory>

namespace engine
{

// The device's wall clock. Implementations answer UTC now; local time and the conversions go through the C
// library with the process time zone (TZ), so a fake clock still converts like the device.
class IDeviceClock
{
public:
    virtual ~IDeviceClock() = default;

    virtual DateTime UtcNow() const = 0;
    virtual DateTime LocalNow() const { return ToLocal(UtcNow()); }

    // Kind Utc in, kind Local out (and back). Values outside the C library's range come back unchanged but
    // relabelled.
    static DateTime ToLocal(DateTime i_utc);
    static DateTime ToUtc(DateTime i_local);
};

// The real system clock.
class SystemDeviceClock final : public IDeviceClock
{
public:
    DateTime UtcNow() const override;
};

// A settable clock for tests and the headless backend.
class FakeDeviceClock final : public IDeviceClock
{
public:
    explicit FakeDeviceClock(DateTime i_utcNow = DefaultStart()) : m_utcNow(i_utcNow.WithKind(DateTimeKind::Utc)) {}

    // 2025-01-01 00:00:00 UTC.
    static constexpr DateTime DefaultStart()
    {
        return DateTime(DateTime::UnixEpochTicks + 1'735'689'600LL * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
    }

    DateTime UtcNow() const override { return m_utcNow; }
    void SetUtcNow(DateTime i_utcNow) { m_utcNow = i_utcNow.WithKind(DateTimeKind::Utc); }
    void AdvanceSeconds(double i_dSeconds);

private:
    DateTime m_utcNow;
};

// Static access to the current engine's device clock (the system clock with no engine).
class DeviceClock
{
public:
    static DateTime UtcNow();
    static DateTime LocalNow();
    static const IDeviceClock& Current();
};

} // namespace engine
