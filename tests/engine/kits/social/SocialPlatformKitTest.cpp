/*
 * Checks how platform sign-in reports its outcome and how the active platform is chosen. The local
 * platform delivers its answer on the next Step(), whereas the fake answers inside the call or
 * holds the request until told. The active platform is shared by the whole process, so the test
 * that changes it ends by restoring the local default.
 */
#include "engine/kits/social/FakeSocialPlatform.h"
#include "engine/kits/social/LocalSocialPlatform.h"
#include "tests/support/EngineFixture.h"

#include <optional>

using namespace engine::kits::social;

namespace
{
class LocalSocialPlatformTest : public test::EngineFixture
{
protected:
    // Authenticates the platform's user; the outcome, once the completion has run.
    static std::shared_ptr<std::optional<bool>> Authenticate(const ISocialPlatform& i_platform)
    {
        // The completion shares ownership of the result, so it can still write after the caller's
        // scope has ended. An empty optional means it has not run yet, which differs from false, a
        // refused sign-in.
        auto outcome = std::make_shared<std::optional<bool>>();
        i_platform.localUser()->Authenticate([outcome](bool i_bSuccess) { *outcome = i_bSuccess; });
        return outcome;
    }
};
} // namespace

TEST_F(LocalSocialPlatformTest, AnswersPerItsSettingOnTheNextFrame)
{
    for (const bool bSucceeds : {true, false})
    {
        SCOPED_TRACE(bSucceeds);
        const LocalSocialPlatform platform({"Chef", bSucceeds});
        ASSERT_NE(platform.localUser(), nullptr);
        EXPECT_EQ(platform.localUser()->userName(), "Chef");
        EXPECT_FALSE(platform.localUser()->authenticated());

        const auto outcome = Authenticate(platform);
        EXPECT_FALSE(outcome->has_value()) << "the completion waits for the main-thread queue";
        // The user's flag changes together with the completion, not when the request is made.
        EXPECT_FALSE(platform.localUser()->authenticated());
        Step();
        EXPECT_EQ(*outcome, bSucceeds);
        EXPECT_EQ(platform.localUser()->authenticated(), bSucceeds);
    }
}

TEST_F(LocalSocialPlatformTest, AnswersAfterItsPlatformIsGone)
{
    std::shared_ptr<std::optional<bool>> outcome;
    {
        // Goes out of scope with its request still pending, so the queued completion must not
        // depend on the platform object. Default settings let the sign-in succeed.
        const LocalSocialPlatform dropped;
        outcome = Authenticate(dropped);
    }
    Step();
    EXPECT_EQ(*outcome, true);
}

TEST(SocialPlatformKit, LocalByDefaultFakeWhenSetNoneWhenCleared)
{
    // Null means "use the local default" here; having no platform at all takes ClearActive().
    SocialPlatformKit::Set(nullptr);
    const std::shared_ptr<ISocialPlatform> local = SocialPlatformKit::Get();
    ASSERT_NE(local, nullptr);
    EXPECT_NE(dynamic_cast<LocalSocialPlatform*>(local.get()), nullptr);
    // Get() hands out the same local object again instead of building another.
    EXPECT_EQ(SocialPlatformKit::Get(), local);

    const std::shared_ptr<FakeSocialPlatform> fake = InstallFakeSocialPlatform();
    EXPECT_EQ(SocialPlatformKit::Get(), fake);

    SocialPlatformKit::ClearActive();
    EXPECT_EQ(SocialPlatformKit::Get(), nullptr);
    EXPECT_EQ(SocialPlatformKit::Get(), nullptr) << "stays cleared";

    SocialPlatformKit::Set(nullptr);
    EXPECT_NE(dynamic_cast<LocalSocialPlatform*>(SocialPlatformKit::Get().get()), nullptr);
}

TEST(FakeSocialPlatform, AnswersAsScriptedAndHoldsUntilTold)
{
    FakeSocialPlatform platform;
    const std::shared_ptr<FakeLocalUser> user = platform.User();
    EXPECT_EQ(platform.localUser(), user);
    std::vector<bool> outcomes;
    const auto record = [&outcomes](bool i_bSuccess) { outcomes.push_back(i_bSuccess); };

    user->ScriptAnswer(FakeLocalUser::EAnswer::Fail);
    user->Authenticate(record);
    EXPECT_FALSE(user->authenticated());

    user->ScriptAnswer(FakeLocalUser::EAnswer::Hold);
    user->Authenticate(record);
    user->Authenticate(record);
    // Only the failed request has been answered so far, and without a frame step.
    EXPECT_EQ(outcomes, std::vector<bool>{false});
    EXPECT_EQ(user->HeldRequests(), 2);

    EXPECT_TRUE(user->AnswerHeld(true));
    // One answer settles both held requests, appending two entries after the earlier false.
    EXPECT_EQ(outcomes, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(user->authenticated());
    EXPECT_FALSE(user->AnswerHeld(false)) << "nothing left held";
    EXPECT_EQ(user->AuthenticateCalls(), 3);

    platform.SetUser(nullptr);
    EXPECT_EQ(platform.localUser(), nullptr);
}
