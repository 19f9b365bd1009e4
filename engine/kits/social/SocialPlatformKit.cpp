/*
 * Keeps the one active platform under a mutex and builds the local default lazily, on a Get that
 * finds none.
 */
#include "engine/kits/social/SocialPlatformKit.h"

#include "engine/kits/social/LocalSocialPlatform.h"

#include <mutex>

namespace engine::kits::social
{
namespace
{
std::mutex s_mutex;
std::shared_ptr<ISocialPlatform> s_kit;
// Tells a cleared platform from one not set yet, as s_kit is null in both cases; without it Get
// would build a default after ClearActive.
bool s_bCleared = false;
} // namespace

std::shared_ptr<ISocialPlatform> SocialPlatformKit::Get()
{
    std::lock_guard lock(s_mutex);
    if (!s_kit && !s_bCleared)
    {
        s_kit = std::make_shared<LocalSocialPlatform>();
    }
    return s_kit;
}

void SocialPlatformKit::Set(std::shared_ptr<ISocialPlatform> i_kit)
{
    std::lock_guard lock(s_mutex);
    s_kit = std::move(i_kit);
    s_bCleared = false;
}

void SocialPlatformKit::ClearActive()
{
    std::lock_guard lock(s_mutex);
    s_kit.reset();
    s_bCleared = true;
}
} // namespace engine::kits::social
