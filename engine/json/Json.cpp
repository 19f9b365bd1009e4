/*
 * Parses JSON text and reads typed values from it, giving the caller's default when a key is
 * missing or its value has another type. The getters go through Find, so a value that is not an
 * object reads as one without keys. Parse measures the nesting before it builds anything. For
 * output there are Dump and FloatValue, while the other detail helpers read integers and form
 * error messages.
 */
#include "engine/json/Json.h"

#include <charconv>

namespace engine::json
{

namespace
{

// The deepest nesting of arrays and objects outside strings; the scan stops once it passes the
// limit. Malformed text is left for the parser to refuse.
bool NestsDeeperThan(std::string_view i_text, int i_limit)
{
    int depth = 0;
    bool bInString = false;
    for (std::size_t i = 0; i < i_text.size(); ++i)
    {
        const char c = i_text[i];
        if (bInString)
        {
            if (c == '\\')
            {
                ++i;
            }
            else if (c == '"')
            {
                bInString = false;
            }
            continue;
        }
        switch (c)
        {
        case '"':
            bInString = true;
            break;
        case '[':
        case '{':
            // With a limit of 2, "[[" passes and the third "[" stops the scan.
            if (++depth > i_limit)
            {
                return true;
            }
            break;
        case ']':
        case '}':
            // Held at zero so that stray closing brackets earn no extra depth for what follows.
            depth = depth > 0 ? depth - 1 : 0;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace

std::optional<nlohmann::json> Parse(std::string_view i_text, std::string* o_error)
{
    if (NestsDeeperThan(i_text, kMaxDepth))
    {
        detail::SetError(o_error, "nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return std::nullopt;
    }
    // The library reports bad text by throwing; here that becomes nullopt and a message. On
    // success o_error is left as it was.
    try
    {
        return nlohmann::json::parse(i_text.begin(), i_text.end());
    }
    catch (const nlohmann::json::exception& e)
    {
        detail::SetError(o_error, e.what());
        return std::nullopt;
    }
}

// Stops at the first item that is not a string and returns those before it: ["a", 1, "b"] gives
// {"a"} with the flag false. An empty array gives an empty list and true; nullopt means the value
// is no array.
std::optional<std::vector<std::string>> ReadStringArray(const nlohmann::json& i_value, bool* o_bAllStrings)
{
    if (o_bAllStrings != nullptr)
    {
        *o_bAllStrings = false;
    }
    if (!i_value.is_array())
    {
        return std::nullopt;
    }
    std::vector<std::string> strings;
    for (const nlohmann::json& item : i_value)
    {
        if (!item.is_string())
        {
            return strings;
        }
        strings.push_back(item.get<std::string>());
    }
    if (o_bAllStrings != nullptr)
    {
        *o_bAllStrings = true;
    }
    return strings;
}

// The pointer leads into i_object and is good only while that value lives unchanged. A key holding
// JSON null is found, so it does not give nullptr.
const nlohmann::json* Find(const nlohmann::json& i_object, std::string_view i_key)
{
    if (!i_object.is_object())
    {
        return nullptr;
    }
    const auto it = i_object.find(i_key);
    return it == i_object.end() ? nullptr : &*it;
}

int GetInt(const nlohmann::json& i_object, std::string_view i_key, int i_default)
{
    // Read in 64 bits first, so that 3000000000 is seen to be too large for int and gives the
    // default instead of a wrapped number.
    const std::int64_t value = GetInt64(i_object, i_key, i_default);
    return std::in_range<int>(value) ? static_cast<int>(value) : i_default;
}

// A number written with a fraction, even 5.0, is not an integer here and gives the default.
std::int64_t GetInt64(const nlohmann::json& i_object, std::string_view i_key, std::int64_t i_default)
{
    const nlohmann::json* value = Find(i_object, i_key);
    const std::optional<std::int64_t> number = value != nullptr ? detail::ReadInteger(*value) : std::nullopt;
    return number.value_or(i_default);
}

float GetFloat(const nlohmann::json& i_object, std::string_view i_key, float i_default)
{
    return static_cast<float>(GetDouble(i_object, i_key, i_default));
}

double GetDouble(const nlohmann::json& i_object, std::string_view i_key, double i_default)
{
    const nlohmann::json* value = Find(i_object, i_key);
    // Integers are accepted as well, so 2 reads as 2.0.
    return value != nullptr && value->is_number() ? value->get<double>() : i_default;
}

bool GetBool(const nlohmann::json& i_object, std::string_view i_key, bool i_default)
{
    const nlohmann::json* value = Find(i_object, i_key);
    return value != nullptr && value->is_boolean() ? value->get<bool>() : i_default;
}

std::string GetString(const nlohmann::json& i_object, std::string_view i_key, std::string_view i_default)
{
    const nlohmann::json* value = Find(i_object, i_key);
    return value != nullptr && value->is_string() ? value->get<std::string>() : std::string(i_default);
}

// Returns a reference into i_object, or to one shared empty array, so callers can loop without a
// test. Do not pass a temporary object and keep the result.
const nlohmann::json& GetArray(const nlohmann::json& i_object, std::string_view i_key)
{
    static const nlohmann::json s_empty = nlohmann::json::array();
    const nlohmann::json* value = Find(i_object, i_key);
    return value != nullptr && value->is_array() ? *value : s_empty;
}

std::string Dump(const nlohmann::ordered_json& i_value)
{
    // -1 puts everything on one line and false leaves non-ASCII text unescaped. With replace,
    // broken UTF-8 becomes the replacement character; the default handler would throw.
    return i_value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace detail
{

std::optional<std::int64_t> ReadInteger(const nlohmann::json& i_value)
{
    // Must come first, because is_number_integer is also true for unsigned values. Without it
    // 18446744073709551615 would be read as -1.
    if (i_value.is_number_unsigned())
    {
        const std::uint64_t value = i_value.get<std::uint64_t>();
        return std::in_range<std::int64_t>(value) ? std::optional<std::int64_t>(static_cast<std::int64_t>(value))
                                                  : std::nullopt;
    }
    if (i_value.is_number_integer())
    {
        return i_value.get<std::int64_t>();
    }
    return std::nullopt;
}

nlohmann::ordered_json FloatValue(float i_value)
{
    // Widen through the float's shortest text, so 0.1f is written as 0.1 and not as
    // 0.10000000149011612.
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), i_value);
    // Plain widening is the fallback should to_chars fail.
    double widened = static_cast<double>(i_value);
    if (error == std::errc())
    {
        // to_chars writes no closing zero, so end marks where the text stops.
        std::from_chars(buffer, end, widened);
    }
    return widened;
}

std::string Prefix(std::string_view i_segment, const std::string& i_error)
{
    // An index joins its segment directly: "items" and "[2]: bad" give "items[2]: bad", while
    // "name" and "bad" give "name: bad".
    return std::string(i_segment) + (i_error.rfind('[', 0) == 0 ? "" : ": ") + i_error;
}

// Accepts null, so callers that want no message need no test of their own.
void SetError(std::string* o_error, const std::string& i_message)
{
    if (o_error != nullptr)
    {
        *o_error = i_message;
    }
}

} // namespace detail

} // namespace engine::json
