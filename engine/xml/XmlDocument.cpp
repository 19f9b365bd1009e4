/*
 * Checks UTF-8 text, loads it into a pugixml tree, and searches, edits, copies and prints the
 * elements of that tree. Parse works in stages: the raw bytes are checked first, then pugixml
 * builds the tree, then its depth and top-level nodes are checked, and the first failure ends it
 * with nullopt and a message. XmlDocument owns the nodes, while an XmlElement holds just a pugixml
 * handle, so an edit through one handle shows in its copies and in the document. A failed search
 * gives a null handle on which the methods do nothing or answer null again, so calls can be
 * chained and tested once at the end.
 */
#include "engine/xml/XmlDocument.h"

#include "engine/text/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <sstream>

namespace engine::xml
{

namespace
{

// DOCTYPE is parsed into a node only so that we can see it and refuse the document; pugixml
// never expands declared entities, and nothing here resolves external ones.
constexpr unsigned int kParseOptions = pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata_single;

// A character XML allows in a document: tab, line feed, carriage return and the code points from
// space up, without surrogates and U+FFFE, U+FFFF.
bool IsXmlChar(std::uint32_t i_code)
{
    return i_code == 0x9 || i_code == 0xA || i_code == 0xD || (i_code >= 0x20 && i_code <= 0xD7FF) ||
           (i_code >= 0xE000 && i_code <= 0xFFFD) || (i_code >= 0x10000 && i_code <= 0x10FFFF);
}

// The code point a character reference "&#...;" at i_pos names; nothing when it is not one.
std::optional<std::uint32_t> CharacterReference(std::string_view i_text, std::size_t i_pos)
{
    // Skips the "&#" the caller has already matched. Only a lower-case x switches to hex; with
    // "&#X41;" the X fails as a digit and the result is nullopt.
    std::size_t at = i_pos + 2;
    const bool bHex = at < i_text.size() && i_text[at] == 'x';
    at += bHex ? 1 : 0;
    std::uint64_t code = 0;
    std::size_t digits = 0;
    for (; at < i_text.size() && i_text[at] != ';'; ++at, ++digits)
    {
        const char c = i_text[at];
        int digit = -1;
        if (c >= '0' && c <= '9')
        {
            digit = c - '0';
        }
        else if (bHex && c >= 'a' && c <= 'f')
        {
            digit = c - 'a' + 10;
        }
        else if (bHex && c >= 'A' && c <= 'F')
        {
            digit = c - 'A' + 10;
        }
        if (digit < 0)
        {
            return std::nullopt;
        }
        // Clamped to 0x110000, one past the last code point, so a long run of digits can't wrap
        // round to an allowed value. Once there it stays there, since the next step multiplies and
        // clamps again. "&#x1F;" gives 1, then 1 * 16 + 15 = 31.
        code = std::min<std::uint64_t>(code * (bHex ? 16 : 10) + static_cast<std::uint64_t>(digit), 0x110000);
    }
    // Either no ';' was found before the text ended, or there were no digits, as in "&#;" and
    // "&#x;".
    if (at == i_text.size() || digits == 0)
    {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(code);
}

// Refuses text that is not UTF-8 (a leading byte order mark aside), holds a character XML does
// not allow, or names one by a character reference outside comments and CDATA sections ("&#0;"
// would otherwise end the value it stands in).
bool CheckCharacters(std::string_view i_text, std::string& o_error)
{
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    std::size_t pos = i_text.starts_with(kBom) ? kBom.size() : 0;
    std::string_view closing;
    while (pos < i_text.size())
    {
        // DecodeUtf8 moves pos past the character it reads, so its first byte is kept here for the
        // error offsets and for matching the markup below.
        const std::size_t start = pos;
        const std::optional<char32_t> decoded = text::DecodeUtf8(i_text, pos);
        if (!decoded)
        {
            o_error = "invalid UTF-8 at offset " + std::to_string(start);
            return false;
        }
        const auto code = static_cast<std::uint32_t>(*decoded);
        if (!IsXmlChar(code))
        {
            o_error = "character code " + std::to_string(code) + " not allowed at offset " + std::to_string(start);
            return false;
        }
        // Only these characters can open or close a section or start a reference.
        if (code != '<' && code != '&' && code != '-' && code != ']')
        {
            continue;
        }
        const std::string_view rest = i_text.substr(start);
        // Inside a comment or CDATA section just its end mark is looked for, so "&#0;" or "<!--"
        // there counts as plain content.
        if (!closing.empty())
        {
            if (rest.starts_with(closing))
            {
                pos = start + closing.size();
                closing = {};
            }
        }
        else if (rest.starts_with("<!--"))
        {
            closing = "-->";
        }
        else if (rest.starts_with("<![CDATA["))
        {
            closing = "]]>";
        }
        else if (rest.starts_with("&#"))
        {
            const std::optional<std::uint32_t> named = CharacterReference(i_text, start);
            // Text that isn't a well-formed reference gives nullopt and is not refused here; it
            // goes on to pugixml as it stands.
            if (named && !IsXmlChar(*named))
            {
                o_error = "character reference to a character not allowed at offset " + std::to_string(start);
                return false;
            }
        }
    }
    return true;
}

void SetError(std::string* o_error, std::string i_message)
{
    if (o_error != nullptr)
    {
        *o_error = std::move(i_message);
    }
}

bool IsText(const pugi::xml_node& i_node)
{
    return i_node.type() == pugi::node_pcdata || i_node.type() == pugi::node_cdata;
}

// Walks the tree without recursion, so that a deep one cannot exhaust the stack here either.
bool NestsDeeperThan(const pugi::xml_node& i_root, int i_limit)
{
    // The children of i_root are at depth 0 and each step down adds one. Text nodes count as well:
    // with a limit of 1, <a><b>t</b></a> puts a at 0, b at 1 and t at 2, so it is too deep.
    int depth = 0;
    pugi::xml_node node = i_root.first_child();
    while (node)
    {
        if (node.first_child())
        {
            node = node.first_child();
            if (++depth > i_limit)
            {
                return true;
            }
            continue;
        }
        // No children are left here, so climb until a node has a next sibling. Meeting i_root on
        // the way means the whole tree was visited; without that test the walk could go on into
        // nodes outside i_root.
        while (node && !node.next_sibling())
        {
            node = node.parent();
            --depth;
            if (node == i_root)
            {
                return false;
            }
        }
        if (node)
        {
            node = node.next_sibling();
        }
    }
    return false;
}

// pugixml may hand over its output in several chunks, so write appends rather than assigns.
struct StringWriter : pugi::xml_writer
{
    std::string m_sOut;
    void write(const void* i_data, size_t i_size) override { m_sOut.append(static_cast<const char*>(i_data), i_size); }
};

} // namespace

// Takes any pugixml node, but one that isn't an element, such as a text node, makes a handle that
// tests false and so behaves as null.
XmlElement::XmlElement(pugi::xml_node i_node) : m_node(i_node) {}

std::string XmlElement::Name() const
{
    return *this ? std::string(m_node.name()) : std::string();
}

bool XmlElement::HasAttribute(std::string_view i_name) const
{
    // pugixml wants a null-terminated name, which a string_view doesn't promise, hence the
    // temporary string here and in the methods below.
    return *this && !m_node.attribute(std::string(i_name).c_str()).empty();
}

std::optional<std::string> XmlElement::Attribute(std::string_view i_name) const
{
    if (!*this)
    {
        return std::nullopt;
    }
    const pugi::xml_attribute attribute = m_node.attribute(std::string(i_name).c_str());
    // empty() means the attribute is missing, not that its value is empty: a="" returns an empty
    // string, not nullopt.
    if (attribute.empty())
    {
        return std::nullopt;
    }
    return std::string(attribute.value());
}

void XmlElement::SetAttribute(std::string_view i_name, std::string_view i_value)
{
    if (!*this)
    {
        return;
    }
    const std::string name(i_name);
    pugi::xml_attribute attribute = m_node.attribute(name.c_str());
    if (attribute.empty())
    {
        // A new attribute goes after the existing ones, while an existing one keeps its place.
        attribute = m_node.append_attribute(name.c_str());
    }
    attribute.set_value(std::string(i_value).c_str());
}

bool XmlElement::RemoveAttribute(std::string_view i_name)
{
    return *this && m_node.remove_attribute(std::string(i_name).c_str());
}

std::optional<std::string> XmlElement::Text() const
{
    if (!*this)
    {
        return std::nullopt;
    }
    // Stays nullopt until the first text child is met, so no text and empty text can be told
    // apart. Just direct children are joined: <a>x<b>y</b>z</a> gives "xz".
    std::optional<std::string> text;
    for (const pugi::xml_node child : m_node.children())
    {
        if (IsText(child))
        {
            text = text.value_or(std::string()) + child.value();
        }
    }
    return text;
}

void XmlElement::SetText(std::string_view i_text)
{
    if (!*this)
    {
        return;
    }
    for (pugi::xml_node child = m_node.first_child(); child;)
    {
        // Fetched before the removal, because remove_child destroys the node and its sibling link
        // with it.
        const pugi::xml_node next = child.next_sibling();
        if (IsText(child))
        {
            m_node.remove_child(child);
        }
        child = next;
    }
    // The new text goes before the remaining children: setting "n" on <a>x<b/>z</a> gives
    // <a>n<b/></a>. Empty text still adds a node, so Text() then returns an empty string rather
    // than nullopt.
    m_node.prepend_child(pugi::node_pcdata).set_value(std::string(i_text).c_str());
}

XmlElement XmlElement::FirstChildElement() const
{
    if (!*this)
    {
        return {};
    }
    for (const pugi::xml_node child : m_node.children())
    {
        if (child.type() == pugi::node_element)
        {
            return XmlElement(child);
        }
    }
    return {};
}

std::vector<XmlElement> XmlElement::ChildElements() const
{
    // The handles are collected up front, so a caller can add or remove siblings while going
    // through the result.
    std::vector<XmlElement> children;
    if (*this)
    {
        for (const pugi::xml_node child : m_node.children())
        {
            if (child.type() == pugi::node_element)
            {
                children.emplace_back(child);
            }
        }
    }
    return children;
}

XmlElement XmlElement::AppendChild(std::string_view i_name)
{
    return *this ? XmlElement(m_node.append_child(std::string(i_name).c_str())) : XmlElement();
}

XmlElement XmlElement::FindDescendant(std::string_view i_name) const
{
    if (!*this)
    {
        return {};
    }
    return XmlElement(m_node.find_node([&](const pugi::xml_node& i_node)
                                       { return i_node.type() == pugi::node_element && i_name == i_node.name(); }));
}

XmlElement XmlElement::FindDescendantWithAttribute(std::string_view i_attribute, std::string_view i_value) const
{
    if (!*this)
    {
        return {};
    }
    const std::string attributeName(i_attribute);
    return XmlElement(m_node.find_node(
        [&](const pugi::xml_node& i_node)
        {
            if (i_node.type() != pugi::node_element)
            {
                return false;
            }
            const pugi::xml_attribute attribute = i_node.attribute(attributeName.c_str());
            // A missing attribute reads as "" in pugixml, so without the empty() test a search for
            // an empty value would match elements that lack the attribute.
            return !attribute.empty() && i_value == attribute.value();
        }));
}

XmlElement XmlElement::InsertCopyAfter(const XmlElement& i_source)
{
    if (!*this || !i_source)
    {
        return {};
    }
    // pugixml inserts siblings through the parent; the copy lands directly after this element.
    return XmlElement(m_node.parent().insert_copy_after(i_source.m_node, m_node));
}

XmlElement XmlElement::ReplaceWithCopy(const XmlElement& i_source)
{
    // Copying comes before removal, so a failed copy leaves this element in place and i_source may
    // even lie inside it. On success this handle becomes null, and the caller carries on with the
    // returned one.
    const XmlElement copy = InsertCopyAfter(i_source);
    if (copy)
    {
        Remove();
    }
    return copy;
}

bool XmlElement::Remove()
{
    if (!*this)
    {
        return false;
    }
    const bool bRemoved = m_node.parent().remove_child(m_node);
    // Clears just this handle. Other handles to the element or its descendants still point at
    // destroyed nodes and must not be used.
    m_node = pugi::xml_node();
    return bRemoved;
}

std::string XmlElement::OuterXml() const
{
    if (!*this)
    {
        return {};
    }
    StringWriter writer;
    m_node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.m_sOut;
}

XmlDocument::XmlDocument() : m_doc(std::make_unique<pugi::xml_document>()) {}
// A move passes on the pointer while the pugixml document stays where it is, so element handles
// remain valid. The moved-from object has a null m_doc and must be assigned to before its other
// methods are called.
XmlDocument::XmlDocument(XmlDocument&&) noexcept = default;
XmlDocument& XmlDocument::operator=(XmlDocument&&) noexcept = default;
XmlDocument::~XmlDocument() = default;

std::optional<XmlDocument> XmlDocument::Parse(std::string_view i_text, std::string* o_error)
{
    std::string error;
    if (!CheckCharacters(i_text, error))
    {
        SetError(o_error, std::move(error));
        return std::nullopt;
    }
    XmlDocument document;
    // load_buffer parses its own copy, so i_text need not outlive the call. The encoding is fixed
    // to UTF-8 so that pugixml reads the bytes the same way as the check above did. The options
    // leave out comments, processing instructions and the XML declaration, so these don't reach
    // the tree.
    const pugi::xml_parse_result result =
        document.m_doc->load_buffer(i_text.data(), i_text.size(), kParseOptions, pugi::encoding_utf8);
    if (!result)
    {
        SetError(o_error,
                 std::string("malformed XML at offset ") + std::to_string(result.offset) + ": " + result.description());
        return std::nullopt;
    }
    if (NestsDeeperThan(*document.m_doc, kMaxDepth))
    {
        SetError(o_error, "elements nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return std::nullopt;
    }
    int iRootCount = 0;
    for (const pugi::xml_node child : document.m_doc->children())
    {
        if (child.type() == pugi::node_doctype)
        {
            SetError(o_error, "DOCTYPE is not allowed");
            return std::nullopt;
        }
        if (child.type() == pugi::node_element)
        {
            ++iRootCount;
        }
    }
    // pugixml itself accepts several top-level elements, so they are counted here.
    if (iRootCount != 1)
    {
        SetError(o_error, iRootCount == 0 ? "no root element" : "more than one root element");
        return std::nullopt;
    }
    return document;
}

XmlElement XmlDocument::Root() const
{
    return XmlElement(m_doc->document_element());
}

XmlElement XmlDocument::CreateRoot(std::string_view i_name)
{
    // Destroys the existing nodes, so handles taken from this document earlier become invalid.
    m_doc->reset();
    return XmlElement(m_doc->append_child(std::string(i_name).c_str()));
}

XmlElement XmlDocument::FindFirst(std::string_view i_name) const
{
    const XmlElement root = Root();
    // FindDescendant leaves out its starting element, so the root is tested first. With no root,
    // the call below runs on a null handle and returns null.
    if (root && root.Name() == i_name)
    {
        return root;
    }
    return root.FindDescendant(i_name);
}

XmlElement XmlDocument::FindFirstWithAttribute(std::string_view i_attribute, std::string_view i_value) const
{
    const XmlElement root = Root();
    // A missing attribute or a missing root gives nullopt, which doesn't equal any value, not even
    // an empty one.
    if (root.Attribute(i_attribute) == i_value)
    {
        return root;
    }
    return root.FindDescendantWithAttribute(i_attribute, i_value);
}

std::string XmlDocument::ToString() const
{
    StringWriter writer;
    // pugixml writes a declaration of its own when the tree holds none, which is the case after
    // both Parse and CreateRoot.
    m_doc->save(writer, "  ", pugi::format_default, pugi::encoding_utf8);
    return writer.m_sOut;
}

} // namespace engine::xml
