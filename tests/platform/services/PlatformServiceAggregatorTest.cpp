/*
 * Tests how the aggregator turns a list of provider hooks into registered, initialised adapters
 * and how it picks a primary one. Adapters are registered under their own IDs first and
 * initialised afterwards, each with the settings of the hook it came from. The recording services
 * keep those settings, which here carry the hook's name, so the tests can tell which hook started
 * which adapter.
 */
#include "platform/services/PlatformServiceAggregator.h"

#include "tests/platform/nativesharing/SharingTestSupport.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace sharingtest;
using Aggregator = Brisko::Services::Platform::PlatformServiceAggregator<Sharing::INativeSharingService>;
using Foundation::ServiceProviderID;

// A valid service object that doesn't implement the sharing interface, so a hook offering it must
// be passed over.
struct NotASharingService : Foundation::ServiceObject
{
};

// Keeps the map's own order, which lets a test compare the order of registration as well as the
// content.
std::vector<std::string> KeysOf(const Aggregator& i_aggregator)
{
    std::vector<std::string> keys;
    for (const auto& [id, adapter] : i_aggregator.GetRegistry().GetAdapterMap())
    {
        keys.push_back(id.GetIDValue());
    }
    return keys;
}

class PlatformServiceAggregatorTest : public ::testing::Test
{
protected:
    Aggregator m_aggregator{Foundation::BriskoServiceIDConstants::NATIVE_SHARING};
};

// The hook answers "Engine" while its adapter answers "Engine.Share": the walk still finds the adapter.
TEST_F(PlatformServiceAggregatorTest, WalkInitialisesEachHooksOwnAdapterOnceWithItsSettings)
{
    auto engineShare = std::make_shared<RecordingSharingService>("Engine.Share");
    auto replaced = std::make_shared<RecordingSharingService>("Dup");
    auto replacing = std::make_shared<RecordingSharingService>("Dup");
    auto engineHook = std::make_shared<CodeHook>("Engine", engineShare);
    // Holds the awkward inputs in one list: a null entry, the same hook twice, an adapter of the
    // wrong kind and two adapters that share the ID "Dup".
    const Foundation::ServiceProviderHookList hooks{
        engineHook,
        nullptr,
        engineHook,
        std::make_shared<CodeHook>("WrongKind", std::make_shared<NotASharingService>()),
        std::make_shared<CodeHook>("First", replaced),
        std::make_shared<CodeHook>("Second", replacing),
    };

    EXPECT_EQ(m_aggregator.InitTheseProviders(&hooks, false), engineShare.get());

    EXPECT_EQ(KeysOf(m_aggregator), (std::vector<std::string>{"Engine.Share", "Dup"}));
    EXPECT_EQ(m_aggregator.GetRegistry().GetService(ServiceProviderID("Dup")), replacing.get());
    // Index 5 is the "Second" hook, counting the null entry. Hook and adapter are replaced as a
    // pair, otherwise "Dup" would be started with the settings of "First".
    EXPECT_EQ(m_aggregator.GetRegistry().GetHook(ServiceProviderID("Dup")), hooks[5].Get());
    EXPECT_EQ(engineShare->m_initSettings, std::vector<std::string>{"Engine"});
    EXPECT_EQ(replacing->m_initSettings, std::vector<std::string>{"Second"});
    // The replaced adapter is never started, so all registration must be over before the first
    // init.
    EXPECT_TRUE(replaced->m_initSettings.empty());
    // The false passed to the walk leaves the primary unset, although an adapter was started and
    // returned.
    EXPECT_EQ(m_aggregator.GetPrimary(), nullptr);
}

TEST_F(PlatformServiceAggregatorTest, MissingOrEmptyListRegistersNothing)
{
    EXPECT_EQ(m_aggregator.InitTheseProviders(nullptr, true), nullptr);
    const Foundation::ServiceProviderHookList empty;
    EXPECT_EQ(m_aggregator.InitTheseProviders(&empty, true), nullptr);
    EXPECT_FALSE(m_aggregator.GetRegistry().HasServices());
    EXPECT_EQ(m_aggregator.GetPrimary(), nullptr);
}

// Being first in the list isn't enough: an adapter that is already running is skipped, so the one
// that this walk starts becomes primary.
TEST_F(PlatformServiceAggregatorTest, FirstAdapterInitialisedInTheWalkBecomesPrimary)
{
    auto alreadyStarted = std::make_shared<RecordingSharingService>("Started");
    alreadyStarted->m_bInitialised = true;
    auto fresh = std::make_shared<RecordingSharingService>("Fresh");
    const Foundation::ServiceProviderHookList hooks{std::make_shared<CodeHook>("A", alreadyStarted),
                                                    std::make_shared<CodeHook>("B", fresh)};

    m_aggregator.InitTheseProviders(&hooks, true);

    EXPECT_EQ(m_aggregator.GetPrimary(), fresh.get());
    EXPECT_TRUE(alreadyStarted->m_initSettings.empty());
}

TEST_F(PlatformServiceAggregatorTest, PrimaryChosenBeforeTheWalkStays)
{
    auto first = std::make_shared<RecordingSharingService>("First");
    auto chosen = std::make_shared<RecordingSharingService>("Chosen");
    const Foundation::ServiceProviderHookList hooks{std::make_shared<CodeHook>("A", first),
                                                    std::make_shared<CodeHook>("B", chosen)};
    // Registers without initialising, because SetPrimary only accepts an adapter that is already
    // known.
    m_aggregator.RegisterTheseProviders(&hooks);

    EXPECT_FALSE(m_aggregator.SetPrimary(ServiceProviderID("Unknown")));
    EXPECT_FALSE(m_aggregator.SetPrimary(Foundation::ServiceObjectRef(nullptr)));
    ASSERT_TRUE(m_aggregator.SetPrimary(ServiceProviderID("Chosen")));
    m_aggregator.InitTheseProviders(&hooks, true);

    // "First" is started earlier in the walk and would have become primary if none had been
    // chosen.
    EXPECT_EQ(m_aggregator.GetPrimary(), chosen.get());
    EXPECT_EQ(first->m_initSettings, std::vector<std::string>{"A"});
}
} // namespace
