/*
 * Builds the answers that listeners receive. The constructor stamps the device time and flattens
 * the adapter's nested, mixed-type parameters into one map of texts, which GetParam then searches.
 * An error answer starts from an empty list and carries its message as an ordinary parameter too.
 */
#include "ads/livetuning/ABTesting.h"

#include "core/time/TimeUtil.h"
#include "engine/text/Format.h"

#include <cstdint>

namespace Brisko::Services::ABTesting
{
namespace
{
// The text form of a plain value; nothing for an empty value or one of no known kind.
std::optional<std::string> TextOf(const std::any& i_value)
{
    // The pointer form of any_cast gives null on a mismatch instead of throwing. It matches exact
    // types only, so an unsigned or a string_view, for example, ends at the final nullopt.
    if (const auto* text = std::any_cast<std::string>(&i_value))
    {
        return *text;
    }
    if (const auto* chars = std::any_cast<const char*>(&i_value))
    {
        return *chars != nullptr ? std::optional<std::string>(*chars) : std::nullopt;
    }
    if (const auto* flag = std::any_cast<bool>(&i_value))
    {
        return *flag ? "True" : "False";
    }
    if (const auto* number = std::any_cast<int>(&i_value))
    {
        return std::to_string(*number);
    }
    if (const auto* number = std::any_cast<std::int64_t>(&i_value))
    {
        return std::to_string(*number);
    }
    if (const auto* number = std::any_cast<double>(&i_value))
    {
        return engine::text::Format("{0}", *number);
    }
    if (const auto* number = std::any_cast<float>(&i_value))
    {
        return engine::text::Format("{0}", *number);
    }
    return std::nullopt;
}

// Nested names are not prefixed and the outer key of a nested value is dropped, so equal names
// collide and the later one wins: a=1 followed by grp={a=2} gives just a="2".
void Flatten(const ABParamList& i_params, std::map<std::string, std::string>& io_flat)
{
    for (const auto& [key, value] : i_params)
    {
        if (key.empty())
        {
            // An empty key drops its value whole, including a nested list with named entries.
            continue;
        }
        if (const auto* nested = std::any_cast<ABParamList>(&value))
        {
            Flatten(*nested, io_flat);
        }
        else if (const auto* texts = std::any_cast<std::map<std::string, std::string>>(&value))
        {
            for (const auto& [innerKey, innerValue] : *texts)
            {
                if (!innerKey.empty())
                {
                    io_flat[innerKey] = innerValue;
                }
            }
        }
        else if (std::optional<std::string> text = TextOf(value))
        {
            // A value without a text form adds no entry, and an earlier one under the same key
            // stays.
            io_flat[key] = std::move(*text);
        }
    }
}
} // namespace

ABDataResponse::ABDataResponse(ABDataRequestPtr i_originalRequest, const ABParamList& i_params)
    : m_originalRequest(std::move(i_originalRequest)),
      m_responseUnixTimestamp(Toolbox::TimeUtils::TimeUtil::GetDeviceBasedUnixTimestamp())
{
    Flatten(i_params, m_responseParams);
}

std::optional<std::string> ABDataResponse::GetParam(const std::string& i_key) const
{
    const auto found = m_responseParams.find(i_key);
    // No value means the key is absent; an empty text is a present parameter.
    return found != m_responseParams.end() ? std::optional<std::string>(found->second) : std::nullopt;
}

ABDataResponse_Error::ABDataResponse_Error(ABDataRequestPtr i_originalRequest, ABDataErrorTypeID i_eErrorType,
                                           std::string i_message)
    : ABDataResponse(std::move(i_originalRequest), {}), m_errorTypeID(i_eErrorType), m_errorMsg(std::move(i_message))
{
    // Reads the member because i_message has already been moved from.
    m_responseParams[kErrorMessageParam] = m_errorMsg;
}
} // namespace Brisko::Services::ABTesting
