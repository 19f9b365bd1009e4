/*
 * Exercises parsing, lookup, editing and writing of XML through documents and the element handles
 * they give out. Most texts go through a helper that reports the parser's error; the refusal tests
 * call the parser directly because they need the failure and its message. An edit made through a
 * handle changes the owning document, so later searches and the written text show it. A lookup
 * that finds nothing gives a handle that converts to false.
 */
#include "engine/xml/XmlDocument.h"

#include <gtest/gtest.h>

namespace
{

using engine::xml::XmlDocument;
using engine::xml::XmlElement;

// Groups and adverts both use the attribute ID, so a lookup by attribute has to go by value and
// not by element name. AdIds depends on this nesting.
constexpr const char* kConfig = R"(<AdEngagementStructure>
  <AdGroupList>
    <AdGroup ID="A">
      <AdList>
        <AdInfo ID="WatchAdToPrestige" ReloadTime="10"/>
        <AdInfo ID="WatchAdToOpenStore"/>
      </AdList>
    </AdGroup>
    <AdGroup ID="B"><AdList><AdInfo ID="CoreSceneBanner"/></AdList></AdGroup>
  </AdGroupList>
</AdEngagementStructure>)";

// A failed parse is recorded with the parser's message but does not stop the test, which goes on
// with a default-constructed document.
XmlDocument Parse(const char* i_text)
{
    std::string error;
    std::optional<XmlDocument> document = XmlDocument::Parse(i_text, &error);
    EXPECT_TRUE(document) << error;
    return document ? std::move(*document) : XmlDocument();
}

// Walks a fixed path: root, its first child, each group, the group's first child, then the adverts
// in it. For kConfig this gives WatchAdToPrestige, WatchAdToOpenStore, CoreSceneBanner. An advert
// without an ID shows up as "?" so that it still counts.
std::vector<std::string> AdIds(const XmlDocument& i_document)
{
    std::vector<std::string> ids;
    for (const XmlElement& group : i_document.Root().FirstChildElement().ChildElements())
    {
        for (const XmlElement& ad : group.FirstChildElement().ChildElements())
        {
            ids.push_back(ad.Attribute("ID").value_or("?"));
        }
    }
    return ids;
}

TEST(XmlDocument, SelectsInDocumentOrderByNameOrAttribute)
{
    const XmlDocument document = Parse(kConfig);

    // The root itself can match a search on the document, unlike a search for descendants of an
    // element.
    EXPECT_EQ(document.FindFirst("AdEngagementStructure"), document.Root());
    EXPECT_EQ(document.FindFirst("AdInfo").Attribute("ID"), "WatchAdToPrestige");
    EXPECT_FALSE(document.FindFirst("Missing"));

    // Any element name carrying the attribute value; the groups come before their adverts.
    EXPECT_EQ(document.FindFirstWithAttribute("ID", "B").Name(), "AdGroup");
    EXPECT_EQ(document.FindFirstWithAttribute("ID", "CoreSceneBanner").Name(), "AdInfo");
    // Attribute values compare case-sensitively, so "b" does not find group "B".
    EXPECT_FALSE(document.FindFirstWithAttribute("ID", "b"));

    // Searching from group B must stay inside it: the first AdInfo of the whole document sits in
    // group A.
    const XmlElement groupB = document.FindFirstWithAttribute("ID", "B");
    EXPECT_EQ(groupB.FindDescendant("AdInfo").Attribute("ID"), "CoreSceneBanner");
    EXPECT_EQ(groupB.FindDescendantWithAttribute("ID", "CoreSceneBanner").Name(), "AdInfo");
    EXPECT_FALSE(groupB.FindDescendantWithAttribute("ID", "B")); // the element itself is not its descendant
}

TEST(XmlDocument, TextAssetsMayStartWithAByteOrderMark)
{
    const XmlDocument document =
        Parse("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?><Root Name=\"\xC3\xA9\"/>");
    EXPECT_EQ(document.Root().Name(), "Root");
    EXPECT_EQ(document.Root().Attribute("Name"), "\xC3\xA9");
}

TEST(XmlDocument, RefusesTextThatIsNotUtf8OrHoldsCharactersXmlForbids)
{
    const struct
    {
        // An owned string, because some inputs hold zero bytes and a plain C string would end at
        // the first of them.
        std::string m_text;
        // Part of the expected message, so that an input refused for a different reason still
        // fails the test.
        const char* m_errorPart;
    } refused[] = {
        {"<R>x&#0;y</R>", "character reference"},
        {"<R a=\"x&#x0;y\"/>", "character reference"},
        {"<R>&#1;</R>", "character reference"},
        {"<R>&#xFFFE;</R>", "character reference"},
        {"<R>&#55296;</R>", "character reference"},
        {"<R>&#99999999999999999999;</R>", "character reference"},
        {std::string("<R>x\0y</R>", 9), "character code 0"},
        {"<R>\x01</R>", "character code 1"},
        {"<R a=\"\x1F\"/>", "character code 31"},
        {"<R>\xC3</R>", "invalid UTF-8"},
        {"<R>\xC0\xAF</R>", "invalid UTF-8"},
        {"<R>\xED\xA0\x80</R>", "invalid UTF-8"},
        {"<R>\xF4\x90\x80\x80</R>", "invalid UTF-8"},
        {"<R>\xFF</R>", "invalid UTF-8"},
        {std::string("\xFF\xFE<\0R\0/\0>\0", 10), "invalid UTF-8"},
    };
    for (const auto& c : refused)
    {
        std::string error;
        EXPECT_FALSE(XmlDocument::Parse(c.m_text, &error)) << c.m_text;
        EXPECT_NE(error.find(c.m_errorPart), std::string::npos) << c.m_text << " -> " << error;
    }

    // Allowed characters, also by reference, and references inside comments and CDATA (plain text there).
    const XmlDocument document =
        Parse("<R a=\"&#9;&#x10FFFF;\"><!-- &#0; --><![CDATA[&#0;]]>\t\xE2\x82\xAC&#x20AC;</R>");
    // The tab given by reference stays a tab instead of becoming a space, and U+10FFFF, the
    // highest code point, comes out as four UTF-8 bytes.
    EXPECT_EQ(document.Root().Attribute("a"), "\t\xF4\x8F\xBF\xBF");
    // The comment adds nothing, the CDATA section gives its four characters literally, and the
    // euro sign yields the same three bytes whether typed or referenced.
    EXPECT_EQ(document.Root().Text(), "&#0;\t\xE2\x82\xAC\xE2\x82\xAC");
}

TEST(XmlDocument, NestingDeeperThanTheLimitIsRefused)
{
    const auto nested = [](int i_depth)
    {
        std::string text;
        for (int i = 0; i < i_depth; ++i)
        {
            text += "<a>";
        }
        for (int i = 0; i < i_depth; ++i)
        {
            text += "</a>";
        }
        return text;
    };
    // The limit counts the elements around the innermost one: here it has kMaxDepth of them and
    // passes, while kMaxDepth + 2 nested elements give it one more and fail. The shallow nesting
    // after it shows that closed elements no longer count.
    EXPECT_TRUE(XmlDocument::Parse("<r>" + nested(XmlDocument::kMaxDepth) + "<b/>" + nested(3) + "</r>"));
    for (const int depth : {XmlDocument::kMaxDepth + 2, 200'000})
    {
        std::string error;
        EXPECT_FALSE(XmlDocument::Parse(nested(depth), &error)) << depth;
        EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    }
}

TEST(XmlDocument, InsertsReplacesAndRemovesCopiesFromAnotherDocument)
{
    XmlDocument document = Parse(kConfig);
    const XmlDocument patch =
        Parse(R"(<InsertAfter><AdInfo ID="New1"/><AdInfo ID="New2"><Deep/></AdInfo></InsertAfter>)");

    XmlElement anchor = document.FindFirstWithAttribute("ID", "WatchAdToPrestige");
    for (const XmlElement& item : patch.Root().ChildElements())
    {
        // The anchor moves on to each new copy. With a fixed anchor New2 would land in front of
        // New1.
        anchor = anchor.InsertCopyAfter(item);
    }
    EXPECT_EQ(AdIds(document),
              (std::vector<std::string>{"WatchAdToPrestige", "New1", "New2", "WatchAdToOpenStore", "CoreSceneBanner"}));
    EXPECT_TRUE(document.FindFirstWithAttribute("ID", "New2").FindDescendant("Deep"));

    // The copy takes the place of New1 and its handle is returned. New2 now occurs twice, as
    // nothing requires IDs to be unique.
    const XmlElement replacement =
        document.FindFirstWithAttribute("ID", "New1").ReplaceWithCopy(patch.Root().ChildElements()[1]);
    EXPECT_EQ(replacement.Attribute("ID"), "New2");
    EXPECT_EQ(AdIds(document),
              (std::vector<std::string>{"WatchAdToPrestige", "New2", "New2", "WatchAdToOpenStore", "CoreSceneBanner"}));

    XmlElement groupA = document.FindFirstWithAttribute("ID", "A");
    // Removing the group takes its four adverts along and also clears the handle it was called on.
    EXPECT_TRUE(groupA.Remove());
    EXPECT_FALSE(groupA);
    EXPECT_EQ(AdIds(document), (std::vector<std::string>{"CoreSceneBanner"}));

    // The patched text parses again to the same tree.
    const XmlDocument reparsed = Parse(document.ToString().c_str());
    EXPECT_EQ(AdIds(reparsed), AdIds(document));
    // The source document is untouched.
    EXPECT_EQ(patch.Root().ChildElements().size(), 2u);
}

TEST(XmlDocument, AttributeEditsAndOuterXml)
{
    XmlDocument document = Parse(kConfig);
    XmlElement ad = document.FindFirstWithAttribute("ID", "WatchAdToPrestige");

    EXPECT_TRUE(ad.HasAttribute("ReloadTime"));
    // An existing attribute changes its value in place and a new one goes to the end, which fixes
    // the order expected in the XML below.
    ad.SetAttribute("ReloadTime", "30");
    ad.SetAttribute("LimitPerSession", "2");
    EXPECT_TRUE(ad.RemoveAttribute("ID"));
    EXPECT_FALSE(ad.RemoveAttribute("ID"));
    EXPECT_EQ(ad.Attribute("ReloadTime"), "30");
    EXPECT_EQ(ad.OuterXml(), R"(<AdInfo ReloadTime="30" LimitPerSession="2"/>)");

    // Text is set and read back unescaped; only the written XML holds the escape.
    ad.SetText("a<b");
    EXPECT_EQ(ad.Text(), "a<b");
    EXPECT_EQ(ad.OuterXml(), R"(<AdInfo ReloadTime="30" LimitPerSession="2">a&lt;b</AdInfo>)");

    // A null handle answers nothing and changes nothing.
    XmlElement none;
    none.SetAttribute("x", "y");
    EXPECT_FALSE(none.Attribute("x"));
    EXPECT_FALSE(none.Remove());
    EXPECT_FALSE(none.InsertCopyAfter(ad));
    EXPECT_EQ(none.OuterXml(), "");
}

} // namespace
