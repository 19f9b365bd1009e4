#pragma once

#include "engine/kits/social/SocialPlatformKit.h"

#include <vector>

namespace engine::kits::social
{
// A scriptable local user for tests: its name, its authenticated flag and how it answers
// authentication (at once, on the caller's thread, or held until the test answers).
class FakeLocalUser final : public ILocalUser
{
public:
    enum class EAnswer
    {
        Succeed,
        Fail,
        Hold,
    };

    explicit FakeLocalUser(std::string i_name = "FakeUser", bool i_bAuthenticated = false)
        : m_sName(std::move(i_name)), m_bAuthenticated(i_bAuthenticated)
    {
    }

    [[nodiscard]] std::string userName() const override { return m_sName; }
    [[nodiscard]] bool authenticated() const override { return m_bAuthenticated; }
    void Authenticate(std::function<void(bool)> i_onDone) override;

    void SetAuthenticated(bool i_b) { m_bAuthenticated = i_b; }
    void ScriptAnswer(EAnswer i_eAnswer) { m_eAnswer = i_eAnswer; }
    // Answers every held request in the order made; false when none was held.
    bool AnswerHeld(bool i_bSuccess);

    [[nodiscard]] int AuthenticateCalls() const { return m_iCalls; }
    [[nodiscard]] int HeldRequests() const { return static_cast<int>(m_held.size()); }

private:
    void Answer(const std::function<void(bool)>& i_onDone, bool i_bSuccess);

    std::string m_sName;
    bool m_bAuthenticated = false;
    EAnswer m_eAnswer = EAnswer::Succeed;
    std::vector<std::function<void(bool)>> m_held;
    int m_iCalls = 0;
};

// A platform whose local user the test sets (none when set to null).
class FakeSocialPlatform final : public ISocialPlatform
{
public:
    FakeSocialPlatform() : m_user(std::make_shared<FakeLocalUser>()) {}

    [[nodiscard]] std::shared_ptr<ILocalUser> localUser() const override { return m_user; }
    [[nodiscard]] const std::shared_ptr<FakeLocalUser>& User() const { return m_user; }
    void SetUser(std::shared_ptr<FakeLocalUser> i_user) { m_user = std::move(i_user); }

private:
    std::shared_ptr<FakeLocalUser> m_user;
};

// Makes a new fake the active platform and answers it.
std::shared_ptr<FakeSocialPlatform> InstallFakeSocialPlatform();
} // namespace engine::kits::social
