/*
 * Provides an offline user whose authentication outcome comes from its settings. Authenticate
 * packs the flag update and the completion into one closure, run from the current engine's
 * main-thread queue or inside the call without an engine. Until that closure runs, authenticated()
 * keeps its old value.
 */
#include "engine/kits/social/LocalSocialPlatform.h"

#include "engine/object/Engine.h"

namespace engine::kits::social
{
namespace
{
class LocalUser final : public ILocalUser, public std::enable_shared_from_this<LocalUser>
{
public:
    explicit LocalUser(LocalSocialPlatform::Settings i_settings) : m_settings(std::move(i_settings)) {}

    [[nodiscard]] std::string userName() const override { return m_settings.m_sUserName; }
    [[nodiscard]] bool authenticated() const override { return m_bAuthenticated; }

    void Authenticate(std::function<void(bool)> i_onDone) override
    {
        // Holding self keeps the user alive until the queue runs the closure, even if the platform
        // is gone by then. shared_from_this needs an owning shared_ptr, which the platform's
        // make_shared provides.
        std::function<void()> answer = [self = shared_from_this(), onDone = std::move(i_onDone)]()
        {
            self->m_bAuthenticated = self->m_bAuthenticated || self->m_settings.m_bAuthenticationSucceeds;
            if (onDone)
            {
                onDone(self->m_bAuthenticated);
            }
        };
        Engine* engine = Engine::Current();
        if (engine == nullptr)
        {
            answer();
            return;
        }
        engine->mainThreadQueue().Post(std::move(answer));
    }

private:
    LocalSocialPlatform::Settings m_settings;
    bool m_bAuthenticated = false;
};
} // namespace

LocalSocialPlatform::LocalSocialPlatform(Settings i_settings)
    : m_user(std::make_shared<LocalUser>(std::move(i_settings)))
{
}
} // namespace engine::kits::social
