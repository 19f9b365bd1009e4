#include "core/toolbox/designpatterns/ListenerCollection.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Brisko::Toolbox::DesignPatterns::ObserverDesignPattern::ListenerCollection;

namespace
{
struct Listener
{
    int id = 0;
};

std::vector<std::string> Ids(const ListenerCollection<Listener>& i_collection)
{
    std::vector<std::string> ids;
    for (const auto& [id, listener] : *i_collection.GetAllListeners())
    {
        ids.push_back(id + "=" + std::to_string(listener->id));
    }
    return ids;
}
} // namespace

TEST(ListenerCollection, ReplacingKeepsPlaceAndMapAppearsOnFirstRegistration)
{
    ListenerCollection<Listener> collection;
    Listener a{1}, b{2}, c{3};
    EXPECT_EQ(collection.GetAllListeners(), nullptr);
    EXPECT_FALSE(collection.HasListeners());

    collection.RegisterListener("x", nullptr);
    EXPECT_EQ(collection.GetAllListeners(), nullptr);

    collection.RegisterListener("x", &a);
    collection.RegisterListener("y", &b);
    collection.RegisterListener("x", &c);
    EXPECT_EQ(Ids(collection), (std::vector<std::string>{"x=3", "y=2"}));
}

TEST(ListenerCollection, UnregisterRemovesByIdWhateverIsStored)
{
    ListenerCollection<Listener> collection;
    Listener a{1}, other{9};
    collection.RegisterListener("x", &a);

    collection.UnregisterListener("x", nullptr);
    EXPECT_TRUE(collection.HasListeners());

    collection.UnregisterListener("x", &other);
    EXPECT_FALSE(collection.HasListeners());
    EXPECT_NE(collection.GetAllListeners(), nullptr);
}

TEST(ListenerCollection, SnapshotSurvivesChangesDuringNotification)
{
    ListenerCollection<Listener> collection;
    Listener a{1}, b{2};
    collection.RegisterListener("a", &a);
    collection.RegisterListener("b", &b);

    std::vector<int> notified;
    for (const auto& [id, listener] : collection.GetListenersSnapshot())
    {
        if (!collection.IsRegistered(id, listener))
        {
            continue;
        }
        notified.push_back(listener->id);
        // The first listener removes the second while being notified.
        collection.UnregisterListener("b", &b);
    }
    EXPECT_EQ(notified, (std::vector<int>{1}));
}
