/*
 * Applies override instructions to a small fixed document and compares the whole serialised
 * result, so a change outside the selected element would show up too. One table covers edits that
 * succeed, the other covers edits that must throw, with their exact messages. Apply parses the
 * document anew for each case, which keeps the cases independent of each other.
 */
#include "ads/livetuning/XMLMerger.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace
{
using Brisko::Services::LiveTuning::XMLMerger;
using engine::xml::XmlDocument;

// Holds two AdInfo elements, so selecting by element name alone shows that the first one is taken.
// The second has no attribute but ID, which suits the cases that need a missing attribute.
constexpr const char* kDocument =
    R"(<Root><AdInfo ID="a" Reload="10"><Param ID="p1" V="1"/><Param ID="p2" V="2"/></AdInfo><AdInfo ID="b"/><Other ID="c"/></Root>)";

// The children of the override's root are the instructions, so the root's own name does not
// matter. Both texts must be well-formed XML. Exceptions from the merger pass through to the
// caller.
std::string Apply(const std::string& i_override)
{
    std::optional<XmlDocument> document = XmlDocument::Parse(kDocument);
    std::optional<XmlDocument> patch = XmlDocument::Parse(i_override);
    EXPECT_TRUE(document && patch);
    XMLMerger::ProcessOverride(*document, patch->Root());
    return document->Root().OuterXml();
}

// With an id, key names the attribute to match: key ID with id c selects the Other element.
// Without one, key is an element name and the first match is taken. childKey and childId narrow
// the choice to a child in the same way. Inserted elements keep their order, and Replace uses just
// the first child it is given, so Ignored never appears.
TEST(XMLMergerTest, EveryInstructionChangesTheSelectedElement)
{
    const struct
    {
        const char* m_override;
        const char* m_after;
    } cases[] = {
        {R"(<O><Delete key="ID" id="b"/></O>)",
         R"(<Root><AdInfo ID="a" Reload="10"><Param ID="p1" V="1"/><Param ID="p2" V="2"/></AdInfo><Other ID="c"/></Root>)"},
        {R"(<O><Delete key="AdInfo" childKey="ID" childId="p2"/></O>)",
         R"(<Root><AdInfo ID="a" Reload="10"><Param ID="p1" V="1"/></AdInfo><AdInfo ID="b"/><Other ID="c"/></Root>)"},
        {R"(<O><InsertAfter key="ID" id="b"><New n="1"/><New n="2"/></InsertAfter></O>)",
         R"(<Root><AdInfo ID="a" Reload="10"><Param ID="p1" V="1"/><Param ID="p2" V="2"/></AdInfo><AdInfo ID="b"/><New n="1"/><New n="2"/><Other ID="c"/></Root>)"},
        {R"(<O><Modify key="AdInfo"><ModifyAttribute attrib="Reload" newval="20"/><AddAttribute attrib="Limit" newval="3"/><DeleteAttribute attrib="ID"/></Modify></O>)",
         R"(<Root><AdInfo Reload="20" Limit="3"><Param ID="p1" V="1"/><Param ID="p2" V="2"/></AdInfo><AdInfo ID="b"/><Other ID="c"/></Root>)"},
        {R"(<O><Modify key="AdInfo" childKey="Param"><ModifyAttribute attrib="V" newval="9"/></Modify></O>)",
         R"(<Root><AdInfo ID="a" Reload="10"><Param ID="p1" V="9"/><Param ID="p2" V="2"/></AdInfo><AdInfo ID="b"/><Other ID="c"/></Root>)"},
        {R"(<O><Replace key="ID" id="c"><Swapped x="y"/><Ignored/></Replace></O>)",
         R"(<Root><AdInfo ID="a" Reload="10"><Param ID="p1" V="1"/><Param ID="p2" V="2"/></AdInfo><AdInfo ID="b"/><Swapped x="y"/></Root>)"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Apply(c.m_override), c.m_after) << c.m_override;
    }
}

// Adding needs the attribute to be absent, while modifying and deleting need it to be present. The
// message quotes both the operation and the element as XML, so a failed override can be traced
// from its text alone.
TEST(XMLMergerTest, UnmetRequirementsAndUnknownNamesFail)
{
    const struct
    {
        const char* m_override;
        const char* m_message;
    } cases[] = {
        {R"(<O><Modify key="AdInfo"><AddAttribute attrib="Reload" newval="1"/></Modify></O>)",
         R"(XMLMerger::ProcessFoundElem Exception: Add processing error for '<AddAttribute attrib="Reload" newval="1"/>' on '<AdInfo ID="a" Reload="10"><Param ID="p1" V="1"/><Param ID="p2" V="2"/></AdInfo>')"},
        {R"(<O><Modify key="ID" id="b"><ModifyAttribute attrib="Reload" newval="1"/></Modify></O>)",
         R"(XMLMerger::ProcessFoundElem Exception: Modify processing error for '<ModifyAttribute attrib="Reload" newval="1"/>' on '<AdInfo ID="b"/>')"},
        {R"(<O><Modify key="ID" id="b"><DeleteAttribute attrib="Reload"/></Modify></O>)",
         R"(XMLMerger::ProcessFoundElem Exception: Delete processing error for '<DeleteAttribute attrib="Reload"/>' on '<AdInfo ID="b"/>')"},
        {R"(<O><Modify key="ID" id="b"><Rename/></Modify></O>)",
         R"(XMLMerger::ProcessFoundElem Exception: Unknown operation '<Rename/>' on '<AdInfo ID="b"/>')"},
        {R"(<O><Move key="ID" id="b"/></O>)", "XMLMerger::ProcessFoundElem Exception: Unknown instruction 'Move'"},
    };
    for (const auto& c : cases)
    {
        try
        {
            Apply(c.m_override);
            // Reached only if Apply returned normally, so a case that wrongly succeeds does not
            // pass unnoticed.
            ADD_FAILURE() << "no error for " << c.m_override;
        }
        catch (const std::invalid_argument& e)
        {
            // Wrapping the text in a string makes this compare contents; two plain char pointers
            // would be compared by address.
            EXPECT_EQ(std::string(e.what()), c.m_message);
        }
    }
    // Selection errors: no key, an id that matches nothing, and a Replace with no element to put
    // in. Just the exception type is checked for these.
    for (const char* selector :
         {R"(<O><Delete id="b"/></O>)", R"(<O><Delete key="ID" id="zz"/></O>)", R"(<O><Replace key="Other"/></O>)"})
    {
        EXPECT_THROW(Apply(selector), std::invalid_argument) << selector;
    }
}
} // namespace
