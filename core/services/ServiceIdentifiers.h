#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace Brisko::Services::ServicesFoundation
{
// Identifier of a framework service: one text, compared ordinally. A null or blank text
// becomes "Invalid" (with a silent assert).
class BriskoServiceID
{
public:
    explicit BriskoServiceID(const char* i_id);
    explicit BriskoServiceID(std::string_view i_id);
    explicit BriskoServiceID(const std::string& i_id) : BriskoServiceID(std::string_view(i_id)) {}

    [[nodiscard]] const std::string& GetIDValue() const { return m_ID; }
    [[nodiscard]] std::size_t GetHashCode() const { return std::hash<std::string>{}(m_ID); }

    friend bool operator==(const BriskoServiceID& i_a, const BriskoServiceID& i_b) { return i_a.m_ID == i_b.m_ID; }

    // Null-aware comparison: two nulls are equal, one null is not.
    static bool AreEqual(const BriskoServiceID* i_a, const BriskoServiceID* i_b);

private:
    std::string m_ID;
};

// Identifier of a provider adapter; the same rules as BriskoServiceID, and never equal to one.
class ServiceProviderID
{
public:
    explicit ServiceProviderID(const char* i_id);
    explicit ServiceProviderID(std::string_view i_id);
    explicit ServiceProviderID(const std::string& i_id) : ServiceProviderID(std::string_view(i_id)) {}

    [[nodiscard]] const std::string& GetIDValue() const { return m_ID; }
    [[nodiscard]] std::size_t GetHashCode() const { return std::hash<std::string>{}(m_ID); }

    friend bool operator==(const ServiceProviderID& i_a, const ServiceProviderID& i_b) { return i_a.m_ID == i_b.m_ID; }

    static bool AreEqual(const ServiceProviderID* i_a, const ServiceProviderID* i_b);

private:
    std::string m_ID;
};

// The two identifier kinds never compare equal, whatever their texts.
inline bool operator==(const BriskoServiceID&, const ServiceProviderID&)
{
    return false;
}

// Inline so that they are ready before any static of a file that includes this header.
struct BriskoServiceIDConstants
{
    static inline const BriskoServiceID INVALID{"Invalid"};
    static inline const BriskoServiceID AB_TESTING{"ABTesting"};
    static inline const BriskoServiceID ADS{"Ads"};
    static inline const BriskoServiceID ANALYTICS{"Analytics"};
    static inline const BriskoServiceID APP_ATTRIBUTION{"AppAttribution"};
    static inline const BriskoServiceID CLOUD_SAVING{"CloudSaving"};
    static inline const BriskoServiceID LOCAL_NOTIFICATIONS{"LocalNotifications"};
    static inline const BriskoServiceID NATIVE_SHARING{"NativeSharing"};
    static inline const BriskoServiceID NATIVE_SOCIAL_GAMING_PLATFORM{"NativeSocialGamingPlatform"};
    static inline const BriskoServiceID NATIVE_SOCIAL_GAMING_PLATFORM_ACHIEVEMENTS{
        "NativeSocialGamingPlatformAchievements"};
    static inline const BriskoServiceID NATIVE_SOCIAL_GAMING_PLATFORM_LEADERBOARDS{
        "NativeSocialGamingPlatformLeaderboards"};
    static inline const BriskoServiceID PUSH_NOTIFICATIONS{"PushNotifications"};
    static inline const BriskoServiceID TEXT_TRANSLATION{"TextTranslation"};
    static inline const BriskoServiceID TIME{"Time"};
};

struct ServiceProviderIDConstants
{
    static inline const ServiceProviderID INVALID{"Invalid"};
    static inline const ServiceProviderID NONE{"None"};
    static inline const ServiceProviderID ANY{"Any"};
};
} // namespace Brisko::Services::ServicesFoundation

template <>
struct std::hash<Brisko::Services::ServicesFoundation::BriskoServiceID>
{
    std::size_t operator()(const Brisko::Services::ServicesFoundation::BriskoServiceID& i_id) const noexcept
    {
        return i_id.GetHashCode();
    }
};

template <>
struct std::hash<Brisko::Services::ServicesFoundation::ServiceProviderID>
{
    std::size_t operator()(const Brisko::Services::ServicesFoundation::ServiceProviderID& i_id) const noexcept
    {
        return i_id.GetHashCode();
    }
};
