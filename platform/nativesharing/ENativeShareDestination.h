#pragma once

#include <array>

namespace Brisko::Services::Platform::NativeSharing
{
// Where a native share can go. NOOF is the count.
enum class ENativeShareDestination
{
    INVALID = 0,
    GENERIC = 1,
    FACEBOOK = 2,
    TWITTER = 3,
    INSTAGRAM = 4,
    WHATSAPP = 5,
    FACEBOOK_MESSENGER = 6,
    IOS_IMESSAGE = 7,
    EMAIL = 8,
    SMS = 9,
    NOOF = 10,
};

// The destinations filled when a share names no strict list: every real one, GENERIC to SMS.
inline constexpr std::array<ENativeShareDestination, 9> kDefaultShareDestinations{
    ENativeShareDestination::GENERIC,      ENativeShareDestination::FACEBOOK,
    ENativeShareDestination::TWITTER,      ENativeShareDestination::INSTAGRAM,
    ENativeShareDestination::WHATSAPP,     ENativeShareDestination::FACEBOOK_MESSENGER,
    ENativeShareDestination::IOS_IMESSAGE, ENativeShareDestination::EMAIL,
    ENativeShareDestination::SMS,
};
} // namespace Brisko::Services::Platform::NativeSharing
