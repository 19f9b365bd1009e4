#pragma once

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine::xml
{

// A handle to one element of an XmlDocument. It is valid while its document lives and the
// element has not been removed; a default or "not found" handle is null (operator bool false)
// and every query on it answers nothing.
class XmlElement
{
public:
    XmlElement() = default;
    explicit XmlElement(pugi::xml_node i_node);

    explicit operator bool() const { return !m_node.empty() && m_node.type() == pugi::node_element; }
    bool operator==(const XmlElement& i_other) const { return m_node == i_other.m_node; }

    std::string Name() const;

    bool HasAttribute(std::string_view i_name) const;
    std::optional<std::string> Attribute(std::string_view i_name) const;
    // Adds the attribute or changes its value.
    void SetAttribute(std::string_view i_name, std::string_view i_value);
    bool RemoveAttribute(std::string_view i_name);

    // The concatenated text and CDATA children, or nullopt when the element has none.
    std::optional<std::string> Text() const;
    void SetText(std::string_view i_text);

    XmlElement FirstChildElement() const;
    std::vector<XmlElement> ChildElements() const;
    XmlElement AppendChild(std::string_view i_name);

    // Depth-first, document order, below this element (the element itself excluded).
    XmlElement FindDescendant(std::string_view i_name) const;
    XmlElement FindDescendantWithAttribute(std::string_view i_attribute, std::string_view i_value) const;

    // Deep copies of i_source (which may belong to another document); returns the new element.
    XmlElement InsertCopyAfter(const XmlElement& i_source);
    XmlElement ReplaceWithCopy(const XmlElement& i_source);
    // Removes the element and everything inside it; the handle becomes null.
    bool Remove();

    // The element as compact XML text.
    std::string OuterXml() const;

    pugi::xml_node Node() const { return m_node; }

private:
    pugi::xml_node m_node;
};

// An XML document tree. Parsing refuses any document that carries a DOCTYPE, so no entity is
// ever declared, expanded or fetched; a document must be UTF-8, hold only characters XML allows
// (also through character references) and exactly one root element.
class XmlDocument
{
public:
    // Deeper nesting of elements is refused, so no recursive reader of a document runs out of stack.
    static constexpr int kMaxDepth = 256;

    XmlDocument();
    XmlDocument(XmlDocument&&) noexcept;
    XmlDocument& operator=(XmlDocument&&) noexcept;
    ~XmlDocument();

    // nullopt on malformed XML, invalid UTF-8, a character XML does not allow, a DOCTYPE, elements
    // nested deeper than kMaxDepth, or no single root element; o_error gets the reason.
    static std::optional<XmlDocument> Parse(std::string_view i_text, std::string* o_error = nullptr);

    XmlElement Root() const;
    // Replaces the whole document by one new root element.
    XmlElement CreateRoot(std::string_view i_name);

    // The first element in document order (the root included) with that name, or null.
    XmlElement FindFirst(std::string_view i_name) const;
    // The first element in document order (the root included) whose attribute i_attribute
    // equals i_value, or null.
    XmlElement FindFirstWithAttribute(std::string_view i_attribute, std::string_view i_value) const;

    // Indented text with an XML declaration.
    std::string ToString() const;

private:
    std::unique_ptr<pugi::xml_document> m_doc;
};

} // namespace engine::xml
