/*
 * Exercises the attribution kit through a recording fake and through the local kit, which writes a
 * transcript file. The fixture makes a new fake the active kit before each of its tests, so that a
 * kit object starting a session reaches the fake, whose state and call list are then checked. The
 * last test needs no fixture: it drives its own local kit in a temporary data folder and compares
 * the whole transcript.
 */
#include "engine/kits/attribution/AttributionKit.h"

#include "engine/io/Files.h"
#include "engine/kits/attribution/AttributionKitObject.h"
#include "engine/kits/attribution/FakeAttributionKit.h"
#include "engine/kits/attribution/LocalAttributionKit.h"
#include "engine/object/GameObject.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
using namespace engine::kits::attribution;

class AttributionKitTest : public test::EngineFixture
{
protected:
    void SetUp() override
    {
        m_fake = std::make_shared<FakeAttributionKit>();
        AttributionKit::Set(m_fake);
    }
    // Takes the fake out again, so that it does not stay the active kit for tests that run later
    // in the same process.
    void TearDown() override { AttributionKit::Set(nullptr); }

    std::shared_ptr<FakeAttributionKit> m_fake;
};

// One object serves all three callback interfaces and appends to one string, so a single
// comparison checks both the payloads and their order.
struct Handlers : IResolvedLinkHandler, IDeferredDeepLinkHandler, IConversionValueHandler
{
    void OnSingularLinkResolved(const LinkParams& i_params) override { m_sSeen += "link:" + i_params.m_sDeeplink; }
    void OnDeferredDeepLink(const std::optional<std::string>& i_link) override
    {
        m_sSeen += "deferred:" + i_link.value_or("-");
    }
    void OnConversionValueUpdated(int i_value) override { m_sSeen += "cv:" + std::to_string(i_value); }
    std::string m_sSeen;
};

TEST_F(AttributionKitTest, KitObjectStartsTheSessionFromItsValuesOnlyWhenAskedTo)
{
    auto& first = engine::GameObject::Create("Kit").AddComponent<AttributionKitObject>();
    auto& second = engine::GameObject::Create("Other").AddComponent<AttributionKitObject>();
    EXPECT_EQ(AttributionKitObject::Instance(), &first) << "the first awoken is the instance";
    // Cleared before the first Step(), so that the frame already runs with the switch off. The
    // second object keeps its default setting and must stay passive because it is not the
    // instance.
    first.m_bInitializeOnCreation = false;
    Step();
    EXPECT_FALSE(m_fake->IsInitialized()) << "switched off, and the other one is not the instance";

    AttributionKitObject::SetInstance(&second);
    second.m_sApiKey = "k";
    second.m_sApiSecret = "s";
    second.m_iSessionTimeoutSec = 90;
    second.InitializeSession();
    EXPECT_TRUE(m_fake->IsInitialized());
    EXPECT_EQ(m_fake->GetSessionConfig().m_sApiKey, "k");
    EXPECT_EQ(m_fake->GetSessionConfig().m_sApiSecret, "s");
    // The timeout travels as the integer value of the first recorded call; at(0) throws if no call
    // was recorded.
    EXPECT_EQ(m_fake->GetCalls().at(0).m_iValue, 90);
}

TEST_F(AttributionKitTest, FakeRaisesCallbacksOnlyToSetHandlers)
{
    Handlers handlers;
    // Without a handler the fake reports false instead of calling through a null pointer.
    EXPECT_FALSE(m_fake->FireDeferredDeepLink("x"));
    m_fake->SetResolvedLinkHandler(&handlers);
    m_fake->SetDeferredDeepLinkHandler(&handlers);
    m_fake->SetConversionValueHandler(&handlers);
    EXPECT_TRUE(m_fake->FireLinkResolved(LinkParams{"app://a", "p", true}));
    EXPECT_TRUE(m_fake->FireDeferredDeepLink(std::nullopt));
    EXPECT_TRUE(m_fake->FireConversionValueUpdated(4));
    EXPECT_EQ(handlers.m_sSeen, "link:app://adeferred:-cv:4");

    m_fake->SetResolvedLinkHandler(nullptr);
    EXPECT_FALSE(m_fake->FireLinkResolved(LinkParams{}));

    m_fake->ScriptAllTrackingStopped();
    EXPECT_TRUE(m_fake->IsAllTrackingStopped());
    EXPECT_TRUE(m_fake->GetCalls().empty()) << "scripting is not a call";
}

TEST(LocalAttributionKit, AppendsEachCallAsAJsonLineWithoutCredentials)
{
    test::TempDataFolder folder;
    LocalAttributionKit kit;
    // Key and secret both contain "SECRET", so the one search at the end covers the two of them.
    kit.Initialize(SessionConfig{"SECRET-KEY-1", "SECRET-2", 60});
    kit.SetCustomUserId("user-7");
    kit.LimitDataSharing(true);
    kit.Event("plain");
    kit.Event("with_attrs", AttributeMap{{"n", std::int32_t{12}}, {"s", std::string("v")}});
    kit.Event("with_args", ArgumentList{true, 1.5});

    // The kit is still alive here, so each line has to be in the file by the time its call
    // returns.
    const auto text = engine::Files::ReadAllText(LocalAttributionKit::TranscriptPath());
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(*text, "{\"call\":\"Initialize\",\"sessionTimeoutSec\":60}\n"
                     "{\"call\":\"SetCustomUserId\",\"name\":\"user-7\"}\n"
                     "{\"call\":\"LimitDataSharing\",\"flag\":true}\n"
                     "{\"call\":\"Event\",\"name\":\"plain\"}\n"
                     "{\"call\":\"Event\",\"name\":\"with_attrs\",\"attributes\":{\"n\":12,\"s\":\"v\"}}\n"
                     "{\"call\":\"Event\",\"name\":\"with_args\",\"arguments\":[true,1.5]}\n");
    EXPECT_TRUE(kit.IsDataSharingLimited());
    EXPECT_EQ(text->find("SECRET"), std::string::npos);
}
} // namespace
