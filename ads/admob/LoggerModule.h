/*
 * Couples a tag with an on/off switch for three severities. The Fmt methods build their text first
 * and hand it to the plain methods, so the switch is tested in one place per severity.
 */
#pragma once

#include "engine/text/Format.h"

#include <optional>
#include <string>
#include <string_view>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::Logging
{
// A switchable logger: lines go to the framework logger under the tag only while enabled.
class LoggerModule
{
public:
    LoggerModule(std::string i_tag, bool i_bEnabled) : m_tag(std::move(i_tag)), m_bEnabled(i_bEnabled) {}

    void LogInfo(const std::optional<std::string>& i_message) const;
    void LogWarning(const std::optional<std::string>& i_message) const;
    void LogError(const std::optional<std::string>& i_message) const;

    // Formatting happens before the switch is tested, so its cost is paid even while disabled.
    template <typename... Args>
    void LogInfoFmt(std::string_view i_format, const Args&... i_args) const
    {
        LogInfo(engine::text::Format(i_format, i_args...));
    }
    template <typename... Args>
    void LogWarningFmt(std::string_view i_format, const Args&... i_args) const
    {
        LogWarning(engine::text::Format(i_format, i_args...));
    }
    template <typename... Args>
    void LogErrorFmt(std::string_view i_format, const Args&... i_args) const
    {
        LogError(engine::text::Format(i_format, i_args...));
    }

    // Applies from the next message on. The flag is a plain bool, so switching it while other
    // threads log needs outside locking.
    void SetEnabled(bool i_bEnabled) { m_bEnabled = i_bEnabled; }
    [[nodiscard]] bool IsEnabled() const { return m_bEnabled; }
    [[nodiscard]] const std::string& GetTag() const { return m_tag; }

private:
    std::string m_tag;
    bool m_bEnabled;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::Logging
