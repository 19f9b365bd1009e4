#pragma once

#include "engine/kits/social/SocialPlatformKit.h"

namespace engine::kits::social
{
// The offline stand-in: one local user that is not authenticated until it asks; authentication
// answers per the settings at the next frame (through the current engine's main-thread queue, at
// once without an engine).
class LocalSocialPlatform final : public ISocialPlatform
{
public:
    struct Settings
    {
        std::string m_sUserName = "LocalPlayer";
        bool m_bAuthenticationSucceeds = true;
    };

    LocalSocialPlatform() : LocalSocialPlatform(Settings{}) {}
    explicit LocalSocialPlatform(Settings i_settings);

    [[nodiscard]] std::shared_ptr<ILocalUser> localUser() const override { return m_user; }

private:
    std::shared_ptr<ILocalUser> m_user;
};
} // namespace engine::kits::social
