#pragma once

#include "engine/time/DateTime.h"

#include <map>
#include <string>
#include <string_view>

namespace Brisko::Toolbox::TimeUtils
{
class IReliableTimeProvider;
}

namespace Brisko::Services::Rules
{
class PopupLogEntry
{
public:
    int m_iNumTimesShown = 0;
    engine::DateTime m_tDateLastShown;
    engine::DateTime m_tDateFirstShown;
};

// How often and how long ago each popup was shown, by popup id. Nothing records a show here;
// the entries are the owner's to fill. Without a clock, or with an invalid one, now is the
// device's UTC time. Main thread only.
class PopupLog
{
public:
    PopupLog() = default;
    virtual ~PopupLog() = default;

    // The clock is borrowed and must outlive the log; null means the device's clock.
    void SetTimeProvider(const Brisko::Toolbox::TimeUtils::IReliableTimeProvider* i_timeProvider)
    {
        m_timeProvider = i_timeProvider;
    }

    int NumberOfTimesShown(std::string_view i_popupID) const;
    // Now minus the last-shown time; the maximum span for a popup never shown.
    engine::TimeSpan TimeSinceLastShown(std::string_view i_popupID) const;
    const PopupLogEntry* GetIfExists(std::string_view i_popupID) const;

protected:
    std::map<std::string, PopupLogEntry, std::less<>> m_popupLog;
    std::string m_sLastShownID;

private:
    const Brisko::Toolbox::TimeUtils::IReliableTimeProvider* m_timeProvider = nullptr;
};
} // namespace Brisko::Services::Rules
