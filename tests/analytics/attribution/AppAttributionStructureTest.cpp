/*
 * Covers two sides of the attribution table: which providers an event goes to, and how events are
 * found by identifier. The first test runs send-to lists through the parsing and compares both the
 * decisions and the parsed set. The second reads a table from XML and looks events up in it, in a
 * copy and in an empty table.
 */
#include "analytics/attribution/AppAttributionStructure.h"

#include "engine/io/Files.h"
#include "engine/xml/XmlBinding.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::Services::ServicesFoundation::ServiceProviderID;
using Quellmoor::Services::AppAttribution::AppAttributionCustomEvent;
using Quellmoor::Services::AppAttribution::AppAttributionStructure;

AppAttributionCustomEvent EventSendingTo(const char* i_sendTo)
{
    AppAttributionCustomEvent event;
    event.m_sendToServicesCSV = i_sendTo;
    return event;
}

TEST(AppAttributionCustomEvent, SendToListDecidesWhichProvidersGetTheEvent)
{
    struct Case
    {
        const char* m_sendTo;
        bool m_bSingular;
        bool m_bOther;
        bool m_bBarred;
        std::size_t m_ids;
    };
    // "Singular, ,Other" is trimmed entry by entry and its blank entry dropped, leaving 2 ids. "
    // Other ,Other" names one id twice, so the set has 1. An empty or blank list means every
    // provider. "None" keeps the event from both, yet still counts as a listed id.
    for (const Case& c : {Case{"", true, true, false, 0}, Case{"   ", true, true, false, 0},
                          Case{"Singular", true, false, false, 1}, Case{"Singular, ,Other", true, true, false, 2},
                          Case{" Other ,Other", false, true, false, 1}, Case{"  None  ", false, false, true, 1}})
    {
        SCOPED_TRACE(c.m_sendTo);
        AppAttributionCustomEvent event = EventSendingTo(c.m_sendTo);
        EXPECT_EQ(event.ShouldBeSentToService(ServiceProviderID("Singular")), c.m_bSingular);
        EXPECT_EQ(event.ShouldBeSentToService(ServiceProviderID("Other")), c.m_bOther);
        EXPECT_EQ(event.ShouldNotBeSent(), c.m_bBarred);
        const auto& ids = event.GetSendToServicesAsSet();
        EXPECT_EQ(ids ? ids->size() : 0u, c.m_ids);
        EXPECT_EQ(ids.has_value(), c.m_ids > 0) << "no set without a listed id";
    }
}

TEST(AppAttributionStructure, ReadsTheTableAndTheLaterOfTwoEqualIdentifiersWins)
{
    const auto text = engine::Files::ReadAllText(std::string(SKILLET_SOURCE_DIR) +
                                                 "/tests/analytics/attribution/fixtures/AppAttributionStructure.xml");
    ASSERT_TRUE(text.has_value());
    std::string error;
    auto table = engine::xml::FromXml<AppAttributionStructure>(*text, &error);
    ASSERT_TRUE(table.has_value()) << error;

    AppAttributionCustomEvent* event = table->GetEventByID("TestEvent");
    // Fatal, since the next line uses the pointer.
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->GetName(), "test_event");
    EXPECT_EQ(table->GetEventByID("Everyone")->m_sendToServicesCSV, "") << "an absent attribute is empty";
    EXPECT_EQ(table->GetEventByID("Missing"), nullptr);

    // The copy is taken after the original has answered lookups, so any lookup state built by then
    // is copied along with the events.
    AppAttributionStructure copy = *table;
    EXPECT_EQ(copy.GetEventByID("OtherOnly")->GetName(), "other_only") << "a copied table still finds its events";

    // A table that was never read must answer with null too.
    AppAttributionStructure empty;
    EXPECT_EQ(empty.GetEventByID("TestEvent"), nullptr);
}
} // namespace
