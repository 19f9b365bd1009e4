#pragma once

// XML object binding by element and attribute names.
//
// A bound type describes itself once; the same description drives reading and writing:
//
//     struct Reward
//     {
//         std::string m_rewardType;
//         int m_amount = 0;
//         static void DescribeXml(engine::xml::Schema<Reward>& s)
//         {
//             s.Attribute("Type", &Reward::m_rewardType).Attribute("Amount", &Reward::m_amount);
//         }
//     };
//
//     struct AdGroup
//     {
//         std::string m_ID;
//         bool m_bEnabled = false;
//         std::vector<Reward> m_rewards;                         // <RewardList><Reward .../></RewardList>
//         std::optional<std::vector<Reward>> m_extra;            // stays nullopt without <ExtraList>
//         static void DescribeXml(engine::xml::Schema<AdGroup>& s)
//         {
//             s.Root("AdGroup")
//                 .Attribute("ID", &AdGroup::m_ID)
//                 .Attribute("Enabled", &AdGroup::m_bEnabled)
//                 .Array("RewardList", "Reward", &AdGroup::m_rewards)
//                 .Array("ExtraList", "Reward", &AdGroup::m_extra);
//         }
//     };
//
//     std::string error;
//     std::optional<AdGroup> group = engine::xml::FromXml<AdGroup>(xmlText, &error); // root must be <AdGroup>
//     std::string written = engine::xml::ToXml(*group);
// FromXml also takes an XmlDocument (e.g. one patched in memory); FromElement reads any element.
//
// Types that cannot carry a member function specialise XmlDescription<T> instead.
//
// Declarations:
//   Root(name)                       element name when the type is the document root (checked on read)
//   Attribute(name, &T::m)           scalar attribute
//   Text(&T::m)                      the element's own text as a scalar
//   Element(name, &T::m)             child element: a scalar as its text, or a described object
//   Array(name, item, &T::m)         container element holding item elements
//   Repeated(item, &T::m)            item elements directly inside this element
// Scalars: std::string, bool, int32, int64, uint32, float, double, enumerations with an
// engine::text::EnumTable. Value forms are XML Schema's, culture-invariant: bools "true",
// "false", "1", "0"; numbers trimmed, with "INF", "-INF", "NaN" for floats. Enumerations are
// names matched exactly unless the member says otherwise:
//     s.Attribute("AdType", &AdInfo::m_eAdType, {engine::xml::EEnumCase::IgnoreCase});
// std::optional<X> members stay nullopt when the attribute or element is absent;
// std::unique_ptr<Object> members stay null. Every other member keeps the value its
// construction gave it when absent; a present element is read into a new object, and a
// present container element replaces the member's value with the items it holds. Unknown
// attributes and elements are ignored; a value that does not read as its type fails the
// whole read.
//
// Reading never throws: failures are nullopt plus a message naming the path.

#include "engine/xml/XmlDocument.h"
#include "engine/xml/XmlValue.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine::xml
{

template <typename T>
class Schema;

// Primary description hook: forwards to T::DescribeXml.
template <typename T>
struct XmlDescription
{
    static void Describe(Schema<T>& io_schema) requires requires(Schema<T>& io_s) { T::DescribeXml(io_s); }
    {
        T::DescribeXml(io_schema);
    }
};

template <typename T>
concept XmlObject = std::is_default_constructible_v<T> && requires(Schema<T>& io_schema)
{
    XmlDescription<T>::Describe(io_schema);
};

namespace detail
{

template <typename M>
struct IsOptional : std::false_type
{
};
template <typename V>
struct IsOptional<std::optional<V>> : std::true_type
{
};

template <typename M>
struct IsUniquePtr : std::false_type
{
};
template <typename V>
struct IsUniquePtr<std::unique_ptr<V>> : std::true_type
{
};

template <typename M>
struct IsVector : std::false_type
{
};
template <typename V>
struct IsVector<std::vector<V>> : std::true_type
{
};

template <typename M>
concept ScalarMember = XmlScalar<M> ||(IsOptional<M>::value&& XmlScalar<typename M::value_type>);

template <typename M>
concept ValueMember = ScalarMember<M> || XmlObject<M> ||(IsOptional<M>::value&& XmlObject<typename M::value_type>) ||
                      (IsUniquePtr<M>::value && XmlObject<typename M::element_type>);

template <typename M>
concept ListMember = (IsVector<M>::value && ValueMember<typename M::value_type>) ||
                     (IsOptional<M>::value && IsVector<typename M::value_type>::value &&
                      ValueMember<typename M::value_type::value_type>);

std::string Prefix(std::string_view i_segment, const std::string& i_error);

template <typename M>
bool ReadScalar(std::string_view i_text, M& o_member, const ValueOptions& i_options, std::string& o_error)
{
    if constexpr (IsOptional<M>::value)
    {
        typename M::value_type value{};
        if (!ReadScalar(i_text, value, i_options, o_error))
        {
            return false;
        }
        o_member = std::move(value);
        return true;
    }
    else
    {
        std::optional<M> parsed = ValueCodec<M>::Parse(i_text, i_options);
        if (!parsed)
        {
            o_error = "'" + std::string(i_text) + "' is not a valid value";
            return false;
        }
        o_member = std::move(*parsed);
        return true;
    }
}

// The scalar's text, or nullopt for an empty optional.
template <typename M>
std::optional<std::string> FormatScalar(const M& i_member)
{
    if constexpr (IsOptional<M>::value)
    {
        if (!i_member)
        {
            return std::nullopt;
        }
        return ValueCodec<typename M::value_type>::Format(*i_member);
    }
    else
    {
        return ValueCodec<M>::Format(i_member);
    }
}

template <typename M>
bool ReadValue(const XmlElement& i_element, M& o_member, const ValueOptions& i_options, std::string& o_error);
template <typename M>
void WriteValue(XmlElement& io_element, const M& i_member);
template <typename M>
bool HasValue(const M& i_member);

} // namespace detail

template <typename T>
class Schema
{
public:
    // The schema of T, built once from its description.
    static const Schema& Get()
    {
        static const Schema s_schema = []
        {
            Schema schema;
            XmlDescription<T>::Describe(schema);
            return schema;
        }();
        return s_schema;
    }

    Schema& Root(std::string_view i_name)
    {
        m_sRoot = i_name;
        return *this;
    }

    template <detail::ScalarMember M>
    Schema& Attribute(std::string_view i_name, M T::*i_member, ValueOptions i_options = {})
    {
        Binding binding{EKind::Attribute, std::string(i_name), {}, {}, {}};
        const std::string name(i_name);
        binding.m_read =
            [i_member, i_options, name](const XmlElement& i_element, T& io_object, bool, std::string& o_error)
        {
            const std::optional<std::string> text = i_element.Attribute(name);
            if (!text)
            {
                return true;
            }
            if (!detail::ReadScalar(*text, io_object.*i_member, i_options, o_error))
            {
                o_error = "@" + name + ": " + o_error;
                return false;
            }
            return true;
        };
        binding.m_write = [i_member, name](XmlElement& io_element, const T& i_object)
        {
            if (const std::optional<std::string> text = detail::FormatScalar(i_object.*i_member))
            {
                io_element.SetAttribute(name, *text);
            }
        };
        m_bindings.push_back(std::move(binding));
        return *this;
    }

    template <detail::ScalarMember M>
    Schema& Text(M T::*i_member, ValueOptions i_options = {})
    {
        Binding binding{EKind::Text, {}, {}, {}, {}};
        binding.m_read = [i_member, i_options](const XmlElement& i_element, T& io_object, bool, std::string& o_error)
        {
            const std::optional<std::string> text = i_element.Text();
            if (!text)
            {
                return true;
            }
            if (!detail::ReadScalar(*text, io_object.*i_member, i_options, o_error))
            {
                o_error = "#text: " + o_error;
                return false;
            }
            return true;
        };
        binding.m_write = [i_member](XmlElement& io_element, const T& i_object)
        {
            if (const std::optional<std::string> text = detail::FormatScalar(i_object.*i_member);
                text && !text->empty())
            {
                io_element.SetText(*text);
            }
        };
        m_bindings.push_back(std::move(binding));
        return *this;
    }

    template <detail::ValueMember M>
    Schema& Element(std::string_view i_name, M T::*i_member, ValueOptions i_options = {})
    {
        Binding binding{EKind::Element, std::string(i_name), {}, {}, {}};
        binding.m_read = [i_member, i_options](const XmlElement& i_child, T& io_object, bool, std::string& o_error)
        { return detail::ReadValue(i_child, io_object.*i_member, i_options, o_error); };
        const std::string name(i_name);
        binding.m_write = [i_member, name](XmlElement& io_element, const T& i_object)
        {
            if (detail::HasValue(i_object.*i_member))
            {
                XmlElement child = io_element.AppendChild(name);
                detail::WriteValue(child, i_object.*i_member);
            }
        };
        m_bindings.push_back(std::move(binding));
        return *this;
    }

    template <detail::ListMember M>
    Schema& Array(std::string_view i_name, std::string_view i_itemName, M T::*i_member, ValueOptions i_options = {})
    {
        Binding binding{EKind::Array, std::string(i_name), std::string(i_itemName), {}, {}};
        const std::string itemName(i_itemName);
        binding.m_read = [i_member, i_options, itemName](const XmlElement& i_container, T& io_object, bool i_bFirst,
                                                         std::string& o_error)
        {
            auto& list = List(io_object.*i_member);
            if (i_bFirst)
            {
                list.clear();
            }
            for (const XmlElement& item : i_container.ChildElements())
            {
                if (item.Name() == itemName && !ReadItem(item, list, i_options, o_error))
                {
                    o_error = detail::Prefix(itemName + "[" + std::to_string(list.size()) + "]", o_error);
                    return false;
                }
            }
            return true;
        };
        const std::string name(i_name);
        binding.m_write = [i_member, name, itemName](XmlElement& io_element, const T& i_object)
        {
            if constexpr (detail::IsOptional<M>::value)
            {
                if (!(i_object.*i_member))
                {
                    return;
                }
            }
            XmlElement container = io_element.AppendChild(name);
            WriteItems(container, itemName, ConstList(i_object.*i_member));
        };
        m_bindings.push_back(std::move(binding));
        return *this;
    }

    template <detail::ListMember M>
    Schema& Repeated(std::string_view i_itemName, M T::*i_member, ValueOptions i_options = {})
    {
        Binding binding{EKind::Repeated, std::string(i_itemName), std::string(i_itemName), {}, {}};
        binding.m_read =
            [i_member, i_options](const XmlElement& i_item, T& io_object, bool i_bFirst, std::string& o_error)
        {
            auto& list = List(io_object.*i_member);
            if (i_bFirst)
            {
                list.clear();
            }
            return ReadItem(i_item, list, i_options, o_error);
        };
        const std::string itemName(i_itemName);
        binding.m_write = [i_member, itemName](XmlElement& io_element, const T& i_object)
        {
            if constexpr (detail::IsOptional<M>::value)
            {
                if (!(i_object.*i_member))
                {
                    return;
                }
            }
            WriteItems(io_element, itemName, ConstList(i_object.*i_member));
        };
        m_bindings.push_back(std::move(binding));
        return *this;
    }

    const std::string& RootName() const { return m_sRoot; }

    // Fills io_object from i_element's attributes, text and children.
    bool Read(const XmlElement& i_element, T& io_object, std::string& o_error) const
    {
        std::vector<bool> seen(m_bindings.size(), false);
        for (std::size_t i = 0; i < m_bindings.size(); ++i)
        {
            const Binding& binding = m_bindings[i];
            if ((binding.m_eKind == EKind::Attribute || binding.m_eKind == EKind::Text) &&
                !binding.m_read(i_element, io_object, true, o_error))
            {
                return false;
            }
        }
        for (const XmlElement& child : i_element.ChildElements())
        {
            const std::string childName = child.Name();
            for (std::size_t i = 0; i < m_bindings.size(); ++i)
            {
                const Binding& binding = m_bindings[i];
                const bool bChildBinding = binding.m_eKind == EKind::Element || binding.m_eKind == EKind::Array ||
                                           binding.m_eKind == EKind::Repeated;
                if (!bChildBinding || binding.m_sName != childName)
                {
                    continue;
                }
                const bool bFirst = !seen[i];
                seen[i] = true;
                if (!binding.m_read(child, io_object, bFirst, o_error))
                {
                    o_error = detail::Prefix(childName, o_error);
                    return false;
                }
                break;
            }
        }
        return true;
    }

    void Write(XmlElement& io_element, const T& i_object) const
    {
        for (const Binding& binding : m_bindings)
        {
            binding.m_write(io_element, i_object);
        }
    }

private:
    enum class EKind
    {
        Attribute,
        Text,
        Element,
        Array,
        Repeated,
    };

    struct Binding
    {
        EKind m_eKind;
        std::string m_sName; // attribute or child element name; the item name for Repeated
        std::string m_sItemName;
        std::function<bool(const XmlElement&, T&, bool, std::string&)> m_read;
        std::function<void(XmlElement&, const T&)> m_write;
    };

    template <typename V>
    static std::vector<V>& List(std::vector<V>& io_list)
    {
        return io_list;
    }
    template <typename V>
    static std::vector<V>& List(std::optional<std::vector<V>>& io_list)
    {
        if (!io_list)
        {
            io_list.emplace();
        }
        return *io_list;
    }
    template <typename V>
    static const std::vector<V>& ConstList(const std::vector<V>& i_list)
    {
        return i_list;
    }
    template <typename V>
    static const std::vector<V>& ConstList(const std::optional<std::vector<V>>& i_list)
    {
        return *i_list;
    }

    template <typename V>
    static bool ReadItem(const XmlElement& i_item, std::vector<V>& io_list, const ValueOptions& i_options,
                         std::string& o_error)
    {
        V value{};
        if (!detail::ReadValue(i_item, value, i_options, o_error))
        {
            return false;
        }
        io_list.push_back(std::move(value));
        return true;
    }

    template <typename V>
    static void WriteItems(XmlElement& io_parent, const std::string& i_itemName, const std::vector<V>& i_list)
    {
        for (const V& item : i_list)
        {
            // An absent object or value in a list has no form of its own; it is left out.
            if (detail::HasValue(item))
            {
                XmlElement child = io_parent.AppendChild(i_itemName);
                detail::WriteValue(child, item);
            }
        }
    }

    std::string m_sRoot;
    std::vector<Binding> m_bindings;
};

namespace detail
{

template <typename M>
bool ReadValue(const XmlElement& i_element, M& o_member, const ValueOptions& i_options, std::string& o_error)
{
    if constexpr (ScalarMember<M>)
    {
        return ReadScalar(i_element.Text().value_or(std::string()), o_member, i_options, o_error);
    }
    else if constexpr (XmlObject<M>)
    {
        // A present element makes a new object, as the member's own defaults are for absence.
        o_member = M{};
        return Schema<M>::Get().Read(i_element, o_member, o_error);
    }
    else if constexpr (IsOptional<M>::value)
    {
        o_member.emplace();
        return Schema<typename M::value_type>::Get().Read(i_element, *o_member, o_error);
    }
    else
    {
        o_member = std::make_unique<typename M::element_type>();
        return Schema<typename M::element_type>::Get().Read(i_element, *o_member, o_error);
    }
}

template <typename M>
bool HasValue(const M& i_member)
{
    if constexpr (IsOptional<M>::value || IsUniquePtr<M>::value)
    {
        return static_cast<bool>(i_member);
    }
    else
    {
        return true;
    }
}

template <typename M>
void WriteValue(XmlElement& io_element, const M& i_member)
{
    if constexpr (ScalarMember<M>)
    {
        if (const std::optional<std::string> text = FormatScalar(i_member); text && !text->empty())
        {
            io_element.SetText(*text);
        }
    }
    else if constexpr (XmlObject<M>)
    {
        Schema<M>::Get().Write(io_element, i_member);
    }
    else if constexpr (IsOptional<M>::value)
    {
        Schema<typename M::value_type>::Get().Write(io_element, *i_member);
    }
    else
    {
        Schema<typename M::element_type>::Get().Write(io_element, *i_member);
    }
}

bool CheckRoot(const XmlElement& i_root, const std::string& i_expected, std::string& o_error);
void SetError(std::string* o_error, const std::string& i_message);

} // namespace detail

// Reads T from an element, whatever its name.
template <XmlObject T>
std::optional<T> FromElement(const XmlElement& i_element, std::string* o_error = nullptr)
{
    std::string error;
    T object{};
    if (!i_element)
    {
        detail::SetError(o_error, "no element");
        return std::nullopt;
    }
    if (!Schema<T>::Get().Read(i_element, object, error))
    {
        detail::SetError(o_error, detail::Prefix(i_element.Name(), error));
        return std::nullopt;
    }
    return object;
}

// Reads T from a document whose root element must carry T's root name.
template <XmlObject T>
std::optional<T> FromXml(const XmlDocument& i_document, std::string* o_error = nullptr)
{
    std::string error;
    if (!detail::CheckRoot(i_document.Root(), Schema<T>::Get().RootName(), error))
    {
        detail::SetError(o_error, error);
        return std::nullopt;
    }
    return FromElement<T>(i_document.Root(), o_error);
}

// Parses the text (DOCTYPE refused) and reads T from it.
template <XmlObject T>
std::optional<T> FromXml(std::string_view i_text, std::string* o_error = nullptr)
{
    std::optional<XmlDocument> document = XmlDocument::Parse(i_text, o_error);
    if (!document)
    {
        return std::nullopt;
    }
    return FromXml<T>(*document, o_error);
}

template <XmlObject T>
XmlDocument ToDocument(const T& i_object)
{
    XmlDocument document;
    const std::string& root = Schema<T>::Get().RootName();
    XmlElement element = document.CreateRoot(root.empty() ? std::string_view("Root") : std::string_view(root));
    Schema<T>::Get().Write(element, i_object);
    return document;
}

// Indented XML text that FromXml<T> reads back to an equal object.
template <XmlObject T>
std::string ToXml(const T& i_object)
{
    return ToDocument(i_object).ToString();
}

} // namespace engine::xml
