#pragma once

#include <functional>
#include <memory>
#include <string>

// The engine's own social platform: the active platform, its local user with a name and an
// authenticated flag, and authentication with a completion. Main thread only; completions arrive
// on the main thread.
namespace engine::kits::social
{
class ILocalUser
{
public:
    virtual ~ILocalUser() = default;
    [[nodiscard]] virtual std::string userName() const = 0;
    [[nodiscard]] virtual bool authenticated() const = 0;
    // The completion runs once with the outcome; on success authenticated() is true from then on.
    virtual void Authenticate(std::function<void(bool)> i_onDone) = 0;
};

class ISocialPlatform
{
public:
    virtual ~ISocialPlatform() = default;
    // Null when the platform has no local user.
    [[nodiscard]] virtual std::shared_ptr<ILocalUser> localUser() const = 0;
};

// The active platform: the local default unless one was set (tests set a fake), or none once
// cleared.
class SocialPlatformKit
{
public:
    [[nodiscard]] static std::shared_ptr<ISocialPlatform> Get();
    // Null restores the local default (a new one on next Get).
    static void Set(std::shared_ptr<ISocialPlatform> i_kit);
    // No active platform: Get answers null until the next Set.
    static void ClearActive();
};
} // namespace engine::kits::social
