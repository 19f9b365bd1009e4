/*
 * Plays out scripted authentication for tests: a request is answered inside the call or kept until
 * AnswerHeld, and both routes end in Answer, which updates the flag before the completion can read
 * it.
 */
#include "engine/kits/social/FakeSocialPlatform.h"

namespace engine::kits::social
{
void FakeLocalUser::Authenticate(std::function<void(bool)> i_onDone)
{
    ++m_iCalls;
    switch (m_eAnswer)
    {
    case EAnswer::Succeed:
        Answer(i_onDone, true);
        break;
    case EAnswer::Fail:
        Answer(i_onDone, false);
        break;
    case EAnswer::Hold:
        m_held.push_back(std::move(i_onDone));
        break;
    }
}

bool FakeLocalUser::AnswerHeld(bool i_bSuccess)
{
    std::vector<std::function<void(bool)>> held;
    // Swapped out first, so a completion that authenticates again while on Hold joins the new list
    // and waits for the next AnswerHeld instead of changing the vector being walked.
    held.swap(m_held);
    for (const std::function<void(bool)>& onDone : held)
    {
        Answer(onDone, i_bSuccess);
    }
    return !held.empty();
}

void FakeLocalUser::Answer(const std::function<void(bool)>& i_onDone, bool i_bSuccess)
{
    // Success sticks: a later Fail passes false to its completion but leaves the user
    // authenticated.
    m_bAuthenticated = m_bAuthenticated || i_bSuccess;
    if (i_onDone)
    {
        i_onDone(i_bSuccess);
    }
}

std::shared_ptr<FakeSocialPlatform> InstallFakeSocialPlatform()
{
    auto fake = std::make_shared<FakeSocialPlatform>();
    SocialPlatformKit::Set(fake);
    return fake;
}
} // namespace engine::kits::social
