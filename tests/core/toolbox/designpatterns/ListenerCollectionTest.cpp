/*
 * Checks a collection that registers raw listener pointers under string ids and notifies them in
 * order. The underlying map is absent until the first real registration and then stays, even when
 * empty. The collection does not own its listeners, so one that dies must unregister itself,
 * possibly while a notification is running.
 */
#include "core/toolbox/designpatterns/ListenerCollection.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using Brisko::Toolbox::DesignPatterns::ObserverDesignPattern::ListenerCollection;

namespace
{
struct Listener
{
    int id = 0;
};

std::vector<int> Notified(const ListenerCollection<Listener>& i_collection)
{
    std::vector<int> ids;
    i_collection.ForEachListener([&ids](Listener& i_listener) { ids.push_back(i_listener.id); });
    return ids;
}
} // namespace

TEST(ListenerCollection, ReplacingKeepsPlaceAndMapAppearsOnFirstRegistration)
{
    ListenerCollection<Listener> collection;
    Listener a{1}, b{2}, c{3};
    EXPECT_EQ(collection.GetAllListeners(), nullptr);
    EXPECT_FALSE(collection.HasListeners());
    EXPECT_TRUE(Notified(collection).empty());

    // A null listener is ignored and does not even bring the map into being.
    collection.RegisterListener("x", nullptr);
    EXPECT_EQ(collection.GetAllListeners(), nullptr);

    collection.RegisterListener("x", &a);
    collection.RegisterListener("y", &b);
    // Registering "x" again swaps the pointer but keeps its place, so c comes before b and the ids
    // read 3, 2.
    collection.RegisterListener("x", &c);
    EXPECT_EQ(Notified(collection), (std::vector<int>{3, 2}));
    EXPECT_TRUE(collection.GetAllListeners()->Contains("y"));
}

TEST(ListenerCollection, UnregisterRemovesByIdWhateverIsStored)
{
    ListenerCollection<Listener> collection;
    Listener a{1}, other{9};
    collection.RegisterListener("x", &a);

    // A null listener makes the call do nothing, even though the id exists.
    collection.UnregisterListener("x", nullptr);
    EXPECT_TRUE(collection.HasListeners());

    // The id alone decides: "x" is removed although the stored pointer is &a and not &other.
    collection.UnregisterListener("x", &other);
    EXPECT_FALSE(collection.HasListeners());
    EXPECT_NE(collection.GetAllListeners(), nullptr);
}

namespace
{
// Unregisters itself when it goes away, as every observer must.
struct SelfUnregistering : Listener
{
    SelfUnregistering(ListenerCollection<Listener>& io_collection, std::string i_id, int i_value)
        : Listener{i_value}, m_collection(io_collection), m_sId(std::move(i_id))
    {
        // Runs after both members are set, since the destructor needs the same collection and id
        // to undo it.
        m_collection.RegisterListener(m_sId, this);
    }
    ~SelfUnregistering() { m_collection.UnregisterListener(m_sId, this); }
    ListenerCollection<Listener>& m_collection;
    std::string m_sId;
};
} // namespace

TEST(ListenerCollection, AListenerDestroyedByAnotherDuringANotificationIsNotTold)
{
    // Declared before the listeners so that it is destroyed after them, because their destructors
    // call into it.
    ListenerCollection<Listener> collection;
    SelfUnregistering first(collection, "first", 1);
    auto doomed = std::make_unique<SelfUnregistering>(collection, "doomed", 2);
    SelfUnregistering last(collection, "last", 3);

    std::vector<int> notified;
    collection.ForEachListener(
        [&](Listener& i_listener)
        {
            notified.push_back(i_listener.id);
            if (i_listener.id == 1)
            {
                // The destructor unregisters "doomed" while the walk is still at "first". Its
                // pointer then dangles, so the walk must drop the entry without touching it.
                doomed.reset();
            }
        });
    EXPECT_EQ(notified, (std::vector<int>{1, 3}));
    EXPECT_EQ(Notified(collection), (std::vector<int>{1, 3}));
}
