/*
 * Checks a static message bus that sends a keyed message to its handlers at once and answers
 * whether one of them returned true. Handlers are bound pairs of object and method, and a flag on
 * adding puts a handler ahead of the others. The fixture clears the bus around each test because
 * its state is shared by the whole process. Recorders write their names into one log, which gives
 * the call order. Later tests change the bus from inside a send, including by destroying a handler
 * that has not been called yet.
 */
#include "core/toolbox/messaging/InstantMessageSystem.h"

#include "support/ConsoleCapture.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using Brisko::GameFeatures::InstantMessagingSystem::InstantMessageSystem;
using Listener = InstantMessageSystem::InstantMessageListener;
using Params = InstantMessageSystem::Parameters;

namespace
{
// Handler object that records its name into a shared call log.
struct Recorder
{
    std::string name;
    std::vector<std::string>* log = nullptr;
    bool answer = false;

    bool Handle(Params*)
    {
        log->push_back(name);
        return answer;
    }
    bool Throw(Params*)
    {
        // Logs before throwing, so the log proves that the handler was reached.
        log->push_back(name);
        throw std::runtime_error("boom");
    }
    // Builds a new listener on each call. Removal and the duplicate check still work, since
    // listeners are matched by object and method and not by the listener instance.
    Listener AsListener() { return Listener::Bind<&Recorder::Handle>(this); }
};

class InstantMessageSystemTest : public ::testing::Test
{
protected:
    void SetUp() override { InstantMessageSystem::ClearAllListeners(); }
    // Handlers point at locals of the test body, which are already gone here, so none may stay
    // registered.
    void TearDown() override { InstantMessageSystem::ClearAllListeners(); }

    std::vector<std::string> m_log;
};
} // namespace

TEST_F(InstantMessageSystemTest, CallFirstNewestFirstThenOthersInAddOrder)
{
    Recorder a{"A", &m_log}, b{"B", &m_log}, x{"X", &m_log}, y{"Y", &m_log};
    EXPECT_TRUE(InstantMessageSystem::AddListener("key", a.AsListener(), false));
    EXPECT_TRUE(InstantMessageSystem::AddListener("key", b.AsListener(), false));
    EXPECT_TRUE(InstantMessageSystem::AddListener("key", x.AsListener(), true));
    EXPECT_TRUE(InstantMessageSystem::AddListener("key", y.AsListener(), true));

    // All four handlers answer false, so the send does too, although every one of them was called.
    EXPECT_FALSE(InstantMessageSystem::SendMessage("key", nullptr));
    EXPECT_EQ(m_log, (std::vector<std::string>{"Y", "X", "A", "B"}));
}

TEST_F(InstantMessageSystemTest, DuplicateRefusedAndRemovalByIdentity)
{
    Recorder a{"A", &m_log, true};
    EXPECT_TRUE(InstantMessageSystem::AddListener("key", a.AsListener(), false));
    // Refused although the flag differs: the handler is already known under this key, and asking
    // for first place neither moves it nor adds it twice.
    EXPECT_FALSE(InstantMessageSystem::AddListener("key", a.AsListener(), true));
    EXPECT_TRUE(InstantMessageSystem::SendMessage("key", nullptr));
    EXPECT_EQ(m_log.size(), 1u);

    // Same object, other method: a different handler.
    EXPECT_FALSE(InstantMessageSystem::RemoveListener("key", Listener::Bind<&Recorder::Throw>(&a)));
    // The false argument selects removal, so this acts like RemoveListener and answers true
    // because the handler was there.
    EXPECT_TRUE(InstantMessageSystem::AddRemoveListener(false, "key", a.AsListener()));
    EXPECT_FALSE(InstantMessageSystem::RemoveListener("key", a.AsListener()));
}

TEST_F(InstantMessageSystemTest, RefusalsAndMissingKeyWarning)
{
    test::ConsoleCapture console(true);
    Recorder a{"A", &m_log};
    // An empty key or an empty listener is refused with false and no console line. Only a valid
    // key without handlers, further down, gives a warning.
    EXPECT_FALSE(InstantMessageSystem::AddListener("", a.AsListener(), false));
    EXPECT_FALSE(InstantMessageSystem::AddListener("key", Listener(), false));
    EXPECT_FALSE(InstantMessageSystem::RemoveListener("", a.AsListener()));
    EXPECT_FALSE(InstantMessageSystem::SendMessage("", nullptr));
    EXPECT_EQ(console.Count(), 0u); // asserts are silent

    EXPECT_FALSE(InstantMessageSystem::SendMessage("nobody", nullptr));
    ASSERT_EQ(console.Count(), 1u);
    EXPECT_EQ(console.Entries()[0].m_eType, engine::ELogType::Warning);
    EXPECT_EQ(console.Entries()[0].m_sLine, "[InstantMessageSystem]: No listeners found for key nobody");

    // After the last handler leaves, the key is gone again.
    InstantMessageSystem::AddListener("key", a.AsListener(), false);
    InstantMessageSystem::RemoveListener("key", a.AsListener());
    EXPECT_FALSE(InstantMessageSystem::SendMessage("key", nullptr));
    // The second warning shows that removing the last handler dropped the key, instead of leaving
    // an empty list that would be sent to silently.
    EXPECT_EQ(console.Count(), 2u);
}

TEST_F(InstantMessageSystemTest, ThrowingHandlerReportedAndOthersStillRun)
{
    test::ConsoleCapture console(true);
    Recorder thrower{"T", &m_log}, yes{"Y", &m_log, true};
    InstantMessageSystem::AddListener("key", Listener::Bind<&Recorder::Throw>(&thrower), true);
    InstantMessageSystem::AddListener("key", yes.AsListener(), false);

    // The thrower goes first, yet the send carries on and takes its answer from the second
    // handler. The exception ends up in the console and does not reach the sender.
    EXPECT_TRUE(InstantMessageSystem::SendMessage("key", nullptr));
    EXPECT_EQ(m_log, (std::vector<std::string>{"T", "Y"}));
    ASSERT_EQ(console.Count(), 1u);
    EXPECT_EQ(console.Entries()[0].m_eType, engine::ELogType::Exception);
}

namespace
{
// Handler that changes the bus while it is being called.
struct Mutator
{
    std::vector<std::string>* log;
    // Set only for tests that use RemoveVictimAddNewcomer, which dereferences both pointers.
    // RemoveSelf needs neither.
    Recorder* victim = nullptr;
    Recorder* newcomer = nullptr;

    bool RemoveSelf(Params*)
    {
        log->push_back("self");
        InstantMessageSystem::RemoveListener("key", Listener::Bind<&Mutator::RemoveSelf>(this));
        // The answer still counts although the handler has just left the bus, so the first send
        // returns true.
        return true;
    }
    bool RemoveVictimAddNewcomer(Params*)
    {
        log->push_back("mutator");
        InstantMessageSystem::RemoveListener("key", victim->AsListener());
        // Asks for first place while the send is running, so the new handler lands ahead of the
        // one being called. On a second send this add is refused as a duplicate.
        InstantMessageSystem::AddListener("key", newcomer->AsListener(), true);
        return false;
    }
};
} // namespace

TEST_F(InstantMessageSystemTest, HandlersMayChangeTheBusDuringASend)
{
    Recorder after{"after", &m_log}, victim{"victim", &m_log}, newcomer{"new", &m_log};
    Mutator mutator{&m_log, &victim, &newcomer};

    InstantMessageSystem::AddListener("key", after.AsListener(), false);
    InstantMessageSystem::AddListener("key", Listener::Bind<&Mutator::RemoveSelf>(&mutator), true);
    EXPECT_TRUE(InstantMessageSystem::SendMessage("key", nullptr));
    // The mutator left during the first send, so only "after" is called, and it answers false.
    EXPECT_FALSE(InstantMessageSystem::SendMessage("key", nullptr));
    EXPECT_EQ(m_log, (std::vector<std::string>{"self", "after", "after"}));

    // A removed handler is skipped in the same send; one added meanwhile waits for the next send.
    m_log.clear();
    InstantMessageSystem::ClearAllListeners();
    InstantMessageSystem::AddListener("key", victim.AsListener(), false);
    InstantMessageSystem::AddListener("key", Listener::Bind<&Mutator::RemoveVictimAddNewcomer>(&mutator), true);
    InstantMessageSystem::SendMessage("key", nullptr);
    // The victim was next in line but is skipped, and the newcomer is not yet called.
    EXPECT_EQ(m_log, (std::vector<std::string>{"mutator"}));
    m_log.clear();
    InstantMessageSystem::SendMessage("key", nullptr);
    // The newcomer was added with the first flag after the mutator, so it now comes before it.
    EXPECT_EQ(m_log, (std::vector<std::string>{"new", "mutator"}));
}

namespace
{
// Removes its handler when it goes away, as the scene component does.
struct OwnedHandler
{
    Recorder m_recorder;
    std::function<void()> m_onTold;

    bool Handle(Params* i_params)
    {
        // The recorder's own answer is ignored; this handler reports true below whatever the
        // recorder holds.
        m_recorder.Handle(i_params);
        if (m_onTold)
        {
            m_onTold();
        }
        return true;
    }
    Listener AsListener() { return Listener::Bind<&OwnedHandler::Handle>(this); }
    OwnedHandler(std::string i_name, std::vector<std::string>* io_log, bool i_callFirst)
        : m_recorder{std::move(i_name), io_log}
    {
        // Registers the address of this object, so it must stay where it is for as long as it is
        // registered.
        InstantMessageSystem::AddListener("key", AsListener(), i_callFirst);
    }
    // An equal listener is built again from the same object and method, which is enough to find
    // and remove the registered one.
    ~OwnedHandler() { InstantMessageSystem::RemoveListener("key", AsListener()); }
};
} // namespace

TEST_F(InstantMessageSystemTest, AHandlerDestroyedByAnotherDuringASendIsNotCalled)
{
    OwnedHandler first("first", &m_log, true);
    auto doomed = std::make_unique<OwnedHandler>("doomed", &m_log, false);
    OwnedHandler last("last", &m_log, false);
    // Destroying the handler runs its destructor, which unregisters it in the middle of the send.
    // The bus would call into freed memory if it went on to use the entry.
    first.m_onTold = [&doomed] { doomed.reset(); };
    EXPECT_TRUE(InstantMessageSystem::SendMessage("key", nullptr));
    EXPECT_EQ(m_log, (std::vector<std::string>{"first", "last"}));
}

TEST_F(InstantMessageSystemTest, TheLastHandlerMayDropItsKeyDuringASend)
{
    // No victim or newcomer is given because only RemoveSelf is bound here.
    Mutator mutator{&m_log};
    InstantMessageSystem::AddListener("key", Listener::Bind<&Mutator::RemoveSelf>(&mutator), false);
    // The sole handler removes itself, so its key is dropped while the send is still working
    // through that key's handlers. The send must still finish and return the handler's true.
    EXPECT_TRUE(InstantMessageSystem::SendMessage("key", nullptr));
    test::ConsoleCapture console(true);
    EXPECT_FALSE(InstantMessageSystem::SendMessage("key", nullptr));
    // The capture began after the first send, so this one line is the missing-key warning of the
    // second send and proves that the key is gone.
    EXPECT_EQ(console.Count(), 1u);
}
