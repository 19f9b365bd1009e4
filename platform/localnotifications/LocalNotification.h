/*
 * Describes local notifications as plain data, independent of the service that shows them. A
 * caller fills a Values struct, whose optional fields may stay unset, and the constructor resolves
 * it into a LocalNotification with concrete sound, vibration, lights and icon settings. Afterwards
 * the getters expose the result, and setters exist just for the icons and the sound. The repeating
 * variant adds an interval and fixes the execute mode.
 */
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Brisko::Services::LocalNotifications
{
// Each component defaults to 255, so a Values whose background colour is left alone carries 255 in
// all four.
struct Colour32
{
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    bool operator==(const Colour32&) const = default;
};

// The underlying type and the numbers are explicit, so reordering the names must not change the
// values.
enum class NotificationExecuteMode : int32_t
{
    Inexact = 0,
    Exact = 1,
    ExactAndAllowWhileIdle = 2,
};

struct SoundConfig
{
    // A missing sound name is stored as an empty string, so the two cannot be told apart later.
    // The name is kept even when sound is off.
    SoundConfig(bool i_bUsesSound, std::optional<std::string> i_soundName)
        : m_bUsesSound(i_bUsesSound), m_soundName(std::move(i_soundName).value_or(std::string()))
    {
    }
    bool m_bUsesSound;
    std::string m_soundName;
};

// Alternating vibration and pause durations in milliseconds.
struct VibrationPattern
{
    // The default is one second of vibration followed by a one-second pause. A given sequence
    // replaces it entirely, and an empty one stays empty.
    VibrationPattern() = default;
    explicit VibrationPattern(std::vector<int64_t> i_sequence) : m_playPauseSequenceInMilliSec(std::move(i_sequence)) {}
    std::vector<int64_t> m_playPauseSequenceInMilliSec{1000, 1000};
};

struct VibrationConfig
{
    // Unlike the sound name, a missing pattern stays missing. That differs from a default
    // VibrationPattern, which holds 1000 and 1000, so readers must check the optional before using
    // it.
    VibrationConfig(bool i_bUsesVibration, std::optional<VibrationPattern> i_pattern)
        : m_bUsesVibration(i_bUsesVibration), m_vibrationPattern(std::move(i_pattern))
    {
    }
    bool m_bUsesVibration;
    std::optional<VibrationPattern> m_vibrationPattern;
};

struct LightsConfig
{
    static constexpr Colour32 GREEN{0, 255, 0, 255};
    LightsConfig(bool i_bUsesLights, Colour32 i_colour) : m_bUsesLights(i_bUsesLights), m_lightColour(i_colour) {}
    bool m_bUsesLights;
    Colour32 m_lightColour;
};

struct LocalNotifAction
{
    std::string m_actionID;
    std::string m_title;
    std::string m_receiverSceneObjectName;
    std::string m_receiverSceneObjectHandlerFunc;
};

// Keyed by a string and iterated in key order, not in the order of insertion. The key and the
// action's own m_actionID are separate values, and nothing here keeps them equal.
struct ActionsConfig
{
    std::map<std::string, LocalNotifAction> m_actionsByID;
};

// One notification for the device to show after a delay.
class LocalNotification
{
public:
    // Fields can be set by name in any order, which avoids a long constructor call with many
    // adjacent strings. An unset optional asks for the constructor's default, while an unset plain
    // field is used as it is: ID 0, delay 0 and empty strings.
    struct Values
    {
        int32_t m_ID = 0;
        std::string m_notifConfigID;
        std::string m_channelID;
        std::string m_channelGroupID;
        int64_t m_delayInSec = 0;
        std::string m_title;
        std::string m_message;
        std::optional<std::string> m_headsUpText;
        Colour32 m_bgColor;
        std::optional<std::string> m_bigIcon;
        std::optional<std::string> m_smallIcon;
        std::optional<SoundConfig> m_soundConfig;
        std::optional<VibrationConfig> m_vibrationConfig;
        std::optional<LightsConfig> m_lightsConfig;
        ActionsConfig m_actionsConfig;
        NotificationExecuteMode m_eExecuteMode = NotificationExecuteMode::Inexact;
    };

    // A blank heads-up text becomes the message; a missing icon becomes empty; missing sound,
    // vibration or lights become on (no sound name, no pattern, green).
    explicit LocalNotification(Values i_values);
    // Declaring the destructor would suppress the implicit moves, so copy and move are all
    // defaulted explicitly. Copying a RepeatingLocalNotification into a plain LocalNotification
    // drops its interval but keeps its Inexact mode.
    virtual ~LocalNotification() = default;
    LocalNotification(const LocalNotification&) = default;
    LocalNotification& operator=(const LocalNotification&) = default;
    LocalNotification(LocalNotification&&) = default;
    LocalNotification& operator=(LocalNotification&&) = default;

    [[nodiscard]] int32_t GetID() const { return m_ID; }
    // The getters returning references point into this object, so a caller must copy the value if
    // it is to outlive the notification or a later change to it.
    [[nodiscard]] const std::string& GetNotifConfigID() const { return m_notifConfigID; }
    [[nodiscard]] const std::string& GetChannelID() const { return m_channelID; }
    [[nodiscard]] const std::string& GetChannelGroupID() const { return m_channelGroupID; }
    [[nodiscard]] int64_t GetDelayInSec() const { return m_delayInSec; }
    [[nodiscard]] const std::string& GetTitle() const { return m_title; }
    [[nodiscard]] const std::string& GetMessage() const { return m_message; }
    [[nodiscard]] const std::string& GetHeadsUpText() const { return m_headsUpText; }
    [[nodiscard]] Colour32 GetBgColor() const { return m_bgColor; }
    [[nodiscard]] const std::string& GetBigIcon() const { return m_bigIcon; }
    [[nodiscard]] const std::string& GetSmallIcon() const { return m_smallIcon; }
    [[nodiscard]] const SoundConfig& GetSoundConfig() const { return m_soundConfig; }
    [[nodiscard]] const VibrationConfig& GetVibrationConfig() const { return m_vibrationConfig; }
    [[nodiscard]] const LightsConfig& GetLightsConfig() const { return m_lightsConfig; }
    [[nodiscard]] const ActionsConfig& GetActionsConfig() const { return m_actionsConfig; }
    [[nodiscard]] NotificationExecuteMode GetExecuteMode() const { return m_eExecuteMode; }

    // The setters store the value as given and apply none of the constructor's fallbacks.
    void SetBigIcon(std::string i_name) { m_bigIcon = std::move(i_name); }
    void SetSmallIcon(std::string i_name) { m_smallIcon = std::move(i_name); }
    void SetSoundConfig(SoundConfig i_config) { m_soundConfig = std::move(i_config); }

private:
    int32_t m_ID;
    std::string m_notifConfigID;
    std::string m_channelID;
    std::string m_channelGroupID;
    int64_t m_delayInSec;
    std::string m_title;
    std::string m_message;
    // Must stay declared after m_message: members are initialised in declaration order, and the
    // constructor may copy m_message into this one.
    std::string m_headsUpText;
    Colour32 m_bgColor;
    std::string m_bigIcon;
    std::string m_smallIcon;
    SoundConfig m_soundConfig;
    VibrationConfig m_vibrationConfig;
    LightsConfig m_lightsConfig;
    ActionsConfig m_actionsConfig;
    NotificationExecuteMode m_eExecuteMode;
};

// A notification shown again after every repeat interval; always Inexact.
class RepeatingLocalNotification final : public LocalNotification
{
public:
    // Whatever execute mode the values carry is overridden. The interval is separate from the
    // delay in the values and is stored without a range check, so zero or a negative number is
    // kept.
    RepeatingLocalNotification(Values i_values, int64_t i_repeatTimeoutInSec);
    [[nodiscard]] int64_t GetRepeatTimeoutInSec() const { return m_repeatTimeoutInSec; }

private:
    int64_t m_repeatTimeoutInSec;
};
} // namespace Brisko::Services::LocalNotifications
