/*
 * Checks that a service is found by the type it was published under, for as long as its token, its
 * object and its engine last. Publish hands back a token that owns the publication, and the type's
 * registry policy decides whether a second publication takes the place or is turned away. Lookups
 * go to the current engine, so the last two tests create and end runners themselves to see what
 * each engine holds.
 */
#include "engine/object/ServiceRegistry.h"

#include "engine/backend/HeadlessRunner.h"
#include "engine/object/GameObject.h"
#include "engine/object/Services.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{
class FirstWinsManager : public engine::Component
{
    ENGINE_COMPONENT(FirstWinsManager, "Test.FirstWinsManager")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::FirstWins;
};

class LastWinsManager : public engine::Component
{
    ENGINE_COMPONENT(LastWinsManager, "Test.LastWinsManager")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
};

// A service that is not an engine object: held by pointer until its token ends.
struct IClockService
{
    // The clock is published as IClockService, so the policy sits on the interface and not on the
    // implementing type.
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    virtual ~IClockService() = default;
};
struct ClockService final : IClockService
{
};

class ServiceRegistryTest : public test::EngineFixture
{
protected:
    template <class T>
    T& Make(const char* i_name)
    {
        return engine::GameObject::Create(i_name).AddComponent<T>();
    }

    // Two instances of T publish themselves one after the other; then the one published is destroyed.
    template <class T>
    void CheckSecondInstance(bool i_bSecondTakesOver)
    {
        // The same checks run for both policies, so the trace adds the type's name to a failure
        // message.
        SCOPED_TRACE(T::StaticTypeName());
        T& first = Make<T>("first");
        // The token must be kept in a variable: a discarded one would end the publication at once.
        engine::ServiceToken firstToken = engine::Publish<T>(&first);
        T& second = Make<T>("second");
        engine::ServiceToken secondToken = engine::Publish<T>(&second);
        T& winner = i_bSecondTakesOver ? second : first;

        EXPECT_EQ(engine::Published<T>(), &winner);
        // Exactly one token may report a publication. Under FirstWins the second is turned away
        // from the start; under LastWins the first loses its place when the second publishes.
        EXPECT_EQ(firstToken.IsPublished(), !i_bSecondTakesOver);
        EXPECT_EQ(secondToken.IsPublished(), i_bSecondTakesOver);

        // Ending the publication that lost its place changes nothing.
        (i_bSecondTakesOver ? firstToken : secondToken).Reset();
        EXPECT_EQ(engine::Published<T>(), &winner);

        // The winner destroyed, its token still held: the lookup reads null.
        engine::Destroy(winner.gameObject());
        Step();
        EXPECT_EQ(engine::Published<T>(), nullptr);
    }
};
} // namespace

TEST_F(ServiceRegistryTest, ASecondInstanceFollowsItsTypesPolicyAndADestroyedOneReadsNull)
{
    CheckSecondInstance<FirstWinsManager>(false);
    CheckSecondInstance<LastWinsManager>(true);
}

TEST_F(ServiceRegistryTest, AFirstWinsPlaceIsFreeAgainOnceItsHolderIsDestroyed)
{
    FirstWinsManager& first = Make<FirstWinsManager>("first");
    // This token is still held when the later manager publishes, so what frees the place is the
    // holder's destruction and not the end of its token.
    const engine::ServiceToken firstToken = engine::Publish<FirstWinsManager>(&first);
    engine::Destroy(first.gameObject());
    Step();

    FirstWinsManager& later = Make<FirstWinsManager>("later");
    const engine::ServiceToken laterToken = engine::Publish<FirstWinsManager>(&later);
    EXPECT_TRUE(laterToken.IsPublished());
    EXPECT_EQ(engine::Published<FirstWinsManager>(), &later);
}

TEST_F(ServiceRegistryTest, APlainServiceIsPublishedUntilItsTokenEnds)
{
    ClockService clock;
    {
        engine::ServiceToken token = engine::Publish<IClockService>(&clock);
        EXPECT_EQ(engine::Published<IClockService>(), &clock);
        engine::ServiceToken moved = std::move(token);
        EXPECT_FALSE(token.IsPublished()); // NOLINT(bugprone-use-after-move): a moved-from token is empty
        EXPECT_EQ(engine::Published<IClockService>(), &clock) << "moving the token keeps the publication";
    }
    EXPECT_EQ(engine::Published<IClockService>(), nullptr);
    EXPECT_EQ(engine::Published<ClockService>(), nullptr) << "published under the type named, not the object's";
}

// A plain TEST, because the fixture brings a runner of its own and the engines here must be
// created and ended in a chosen order.
TEST(ServiceRegistry, TwoEnginesKeepTheirServicesApart)
{
    ClockService clockA;
    ClockService clockB;
    // Declared before runner a, so it is destroyed after it: locals end in reverse order, and this
    // token outlives its engine.
    engine::ServiceToken tokenA;
    engine::backend::HeadlessRunner a;
    LastWinsManager& managerA = engine::GameObject::Create("a").AddComponent<LastWinsManager>();
    const engine::ServiceToken managerToken = engine::Publish<LastWinsManager>(&managerA);
    tokenA = engine::Publish<IClockService>(&clockA);
    {
        // Creating b makes its engine the current one, so the lookups in this block find nothing
        // of what a holds. When the block ends, a is current again and its services are found
        // unchanged.
        engine::backend::HeadlessRunner b;
        EXPECT_EQ(engine::Published<LastWinsManager>(), nullptr);
        EXPECT_EQ(engine::Published<IClockService>(), nullptr);
        const engine::ServiceToken tokenB = engine::Publish<IClockService>(&clockB);
        EXPECT_EQ(engine::Published<IClockService>(), &clockB);
    }
    EXPECT_EQ(engine::Published<LastWinsManager>(), &managerA);
    EXPECT_EQ(engine::Published<IClockService>(), &clockA);
}

TEST(ServiceRegistry, WithoutAnEngineNothingIsPublishedAndATokenMayOutliveItsEngine)
{
    ClockService clock;
    // With no engine there is nowhere to publish, so the call returns an empty token instead of
    // failing.
    EXPECT_FALSE(engine::Publish<IClockService>(&clock).IsPublished());
    EXPECT_EQ(engine::Published<IClockService>(), nullptr);

    engine::ServiceToken token;
    {
        engine::backend::HeadlessRunner runner;
        token = engine::Publish<IClockService>(&clock);
        EXPECT_TRUE(token.IsPublished());
    }
    EXPECT_FALSE(token.IsPublished());
    // Reset has to cope with an engine that is already gone, since a token may be released late.
    token.Reset();
}
