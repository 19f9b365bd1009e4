#pragma once

#include "engine/nrbf/NrbfCodec.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace Brisko::Services::Platform::NativeAchievements
{
inline constexpr std::string_view kNativeSocialGamingPlatformLibrary =
    "Brisko.Services.NativeSocialGamingPlatform, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The game's number of an achievement kind. Ids are values: two ids of the same number are the
// same kind, so ids read back from a file or answered by a provider find their entries.
class AchievementID
{
public:
    static constexpr engine::nrbf::TypeName NrbfType{
        "Brisko.Services.NativeSocialGamingPlatform.NativeAchievements.AchievementID",
        kNativeSocialGamingPlatformLibrary};

    AchievementID() = default;
    explicit AchievementID(std::int64_t i_id) : m_inGameAchievementID(i_id) {}

    [[nodiscard]] std::int64_t GetInGameAchievementID() const { return m_inGameAchievementID; }
    [[nodiscard]] std::string ToString() const { return std::to_string(m_inGameAchievementID); }

    bool operator==(const AchievementID&) const = default;

    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_inGameAchievementID", m_inGameAchievementID);
    }

private:
    std::int64_t m_inGameAchievementID = 0;
};

struct AchievementIDHash
{
    std::size_t operator()(const AchievementID& i_id) const
    {
        return std::hash<std::int64_t>{}(i_id.GetInGameAchievementID());
    }
};
} // namespace Brisko::Services::Platform::NativeAchievements
