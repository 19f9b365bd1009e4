#pragma once

// JSON helpers over nlohmann-json that never throw.
//
// Reading data tables:
//     std::optional<nlohmann::json> table = engine::json::Parse(text, &error);
//     for (const nlohmann::json& entry : engine::json::GetArray(*table, "levels"))
//         int level = engine::json::GetInt(entry, "level", -1);
//
// Records keyed by field names: a type describes its fields once, in declaration order;
// ToJson writes them compactly in that order (enumerations as numbers), FromJson reads them
// back (absent or null fields keep their construction values; a field of another JSON type
// fails the read).
//     struct VersionData
//     {
//         int major_data_version = -1;
//         std::string ab_testgroup;
//         static void DescribeJson(engine::json::Schema<VersionData>& s)
//         {
//             s.Field("major_data_version", &VersionData::major_data_version)
//                 .Field("ab_testgroup", &VersionData::ab_testgroup);
//         }
//     };
//     std::string text = engine::json::ToJson(data);  // {"major_data_version":-1,"ab_testgroup":""}
//     std::optional<VersionData> back = engine::json::FromJson<VersionData>(text, &error);
// Field types: std::string, bool, int32, int64, uint32, float, double, enumerations, described
// records and std::vector of any of these.

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::json
{

// Arrays and objects nested deeper than this are refused before any value is built, so no
// reader of a parsed value (copy, compare, dump, a recursive walk) can run out of stack.
inline constexpr int kMaxDepth = 256;

// nullopt, with the reason in o_error, when the text is not one JSON value or nests deeper than
// kMaxDepth. Every JSON text the engine and the game read goes through here.
std::optional<nlohmann::json> Parse(std::string_view i_text, std::string* o_error = nullptr);

// The strings of a JSON array: nullopt when the value is not an array. Reading stops at the
// first element that is not a string, keeping the strings before it; o_bAllStrings tells
// whether every element was read.
std::optional<std::vector<std::string>> ReadStringArray(const nlohmann::json& i_value, bool* o_bAllStrings = nullptr);

// Typed field reads of an object: the default when the value is not an object, the field is
// absent or holds another JSON type. Integer reads take only integral JSON numbers in range;
// floating reads take any number.
const nlohmann::json* Find(const nlohmann::json& i_object, std::string_view i_key);
int GetInt(const nlohmann::json& i_object, std::string_view i_key, int i_default);
std::int64_t GetInt64(const nlohmann::json& i_object, std::string_view i_key, std::int64_t i_default);
float GetFloat(const nlohmann::json& i_object, std::string_view i_key, float i_default);
double GetDouble(const nlohmann::json& i_object, std::string_view i_key, double i_default);
bool GetBool(const nlohmann::json& i_object, std::string_view i_key, bool i_default);
std::string GetString(const nlohmann::json& i_object, std::string_view i_key, std::string_view i_default);
// The field when it is an array, else an empty array.
const nlohmann::json& GetArray(const nlohmann::json& i_object, std::string_view i_key);

// Compact text; invalid UTF-8 in strings is replaced rather than failing.
std::string Dump(const nlohmann::ordered_json& i_value);

template <typename T>
class Schema;

template <typename T>
concept JsonRecord = std::is_default_constructible_v<T> && requires(Schema<T>& io_schema)
{
    T::DescribeJson(io_schema);
};

namespace detail
{

std::optional<std::int64_t> ReadInteger(const nlohmann::json& i_value);
nlohmann::ordered_json FloatValue(float i_value);
std::string Prefix(std::string_view i_segment, const std::string& i_error);
void SetError(std::string* o_error, const std::string& i_message);

template <typename M>
struct IsVector : std::false_type
{
};
template <typename V>
struct IsVector<std::vector<V>> : std::true_type
{
};

template <typename M>
bool ReadValue(const nlohmann::json& i_value, M& o_member, std::string& o_error)
{
    if constexpr (std::is_same_v<M, std::string>)
    {
        if (!i_value.is_string())
        {
            o_error = "expected a string";
            return false;
        }
        o_member = i_value.get_ref<const std::string&>();
        return true;
    }
    else if constexpr (std::is_same_v<M, bool>)
    {
        if (!i_value.is_boolean())
        {
            o_error = "expected a boolean";
            return false;
        }
        o_member = i_value.get<bool>();
        return true;
    }
    else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>)
    {
        using Underlying =
            typename std::conditional_t<std::is_enum_v<M>, std::underlying_type<M>, std::type_identity<M>>::type;
        const std::optional<std::int64_t> number = ReadInteger(i_value);
        if (!number || !std::in_range<Underlying>(*number))
        {
            o_error = "expected an integer in range";
            return false;
        }
        o_member = static_cast<M>(*number);
        return true;
    }
    else if constexpr (std::is_floating_point_v<M>)
    {
        if (!i_value.is_number())
        {
            o_error = "expected a number";
            return false;
        }
        o_member = static_cast<M>(i_value.get<double>());
        return true;
    }
    else if constexpr (IsVector<M>::value)
    {
        if (!i_value.is_array())
        {
            o_error = "expected an array";
            return false;
        }
        M list;
        for (const nlohmann::json& item : i_value)
        {
            typename M::value_type element{};
            if (!ReadValue(item, element, o_error))
            {
                o_error = Prefix("[" + std::to_string(list.size()) + "]", o_error);
                return false;
            }
            list.push_back(std::move(element));
        }
        o_member = std::move(list);
        return true;
    }
    else
    {
        static_assert(JsonRecord<M>, "field type has no JSON form");
        return Schema<M>::Get().Read(i_value, o_member, o_error);
    }
}

template <typename M>
nlohmann::ordered_json WriteValue(const M& i_member)
{
    if constexpr (std::is_same_v<M, float>)
    {
        return FloatValue(i_member);
    }
    else if constexpr (std::is_enum_v<M>)
    {
        return static_cast<std::underlying_type_t<M>>(i_member);
    }
    else if constexpr (std::is_same_v<M, std::string> || std::is_arithmetic_v<M>)
    {
        return i_member;
    }
    else if constexpr (IsVector<M>::value)
    {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const auto& item : i_member)
        {
            list.push_back(WriteValue(item));
        }
        return list;
    }
    else
    {
        static_assert(JsonRecord<M>, "field type has no JSON form");
        return Schema<M>::Get().Write(i_member);
    }
}

} // namespace detail

template <typename T>
class Schema
{
public:
    static const Schema& Get()
    {
        static const Schema s_schema = []
        {
            Schema schema;
            T::DescribeJson(schema);
            return schema;
        }();
        return s_schema;
    }

    template <typename M>
    Schema& Field(std::string_view i_name, M T::*i_member)
    {
        Binding binding{std::string(i_name), {}, {}};
        binding.m_read = [i_member](const nlohmann::json& i_value, T& io_object, std::string& o_error)
        { return detail::ReadValue(i_value, io_object.*i_member, o_error); };
        binding.m_write = [i_member](const T& i_object) { return detail::WriteValue(i_object.*i_member); };
        m_fields.push_back(std::move(binding));
        return *this;
    }

    bool Read(const nlohmann::json& i_value, T& io_object, std::string& o_error) const
    {
        if (!i_value.is_object())
        {
            o_error = "expected an object";
            return false;
        }
        for (const Binding& field : m_fields)
        {
            const auto it = i_value.find(field.m_sName);
            if (it == i_value.end() || it->is_null())
            {
                continue;
            }
            if (!field.m_read(*it, io_object, o_error))
            {
                o_error = detail::Prefix(field.m_sName, o_error);
                return false;
            }
        }
        return true;
    }

    nlohmann::ordered_json Write(const T& i_object) const
    {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const Binding& field : m_fields)
        {
            object[field.m_sName] = field.m_write(i_object);
        }
        return object;
    }

private:
    struct Binding
    {
        std::string m_sName;
        std::function<bool(const nlohmann::json&, T&, std::string&)> m_read;
        std::function<nlohmann::ordered_json(const T&)> m_write;
    };

    std::vector<Binding> m_fields;
};

template <JsonRecord T>
nlohmann::ordered_json ToJsonValue(const T& i_object)
{
    return Schema<T>::Get().Write(i_object);
}

// Compact JSON with the fields in declaration order.
template <JsonRecord T>
std::string ToJson(const T& i_object)
{
    return Dump(ToJsonValue(i_object));
}

template <JsonRecord T>
std::optional<T> FromJsonValue(const nlohmann::json& i_value, std::string* o_error = nullptr)
{
    T object{};
    std::string error;
    if (!Schema<T>::Get().Read(i_value, object, error))
    {
        detail::SetError(o_error, error);
        return std::nullopt;
    }
    return object;
}

template <JsonRecord T>
std::optional<T> FromJson(std::string_view i_text, std::string* o_error = nullptr)
{
    const std::optional<nlohmann::json> value = Parse(i_text, o_error);
    if (!value)
    {
        return std::nullopt;
    }
    return FromJsonValue<T>(*value, o_error);
}

} // namespace engine::json
