/*
 * Turns each recorded kit call into one JSON object and appends it as a line to the transcript
 * file. The keys of a line depend on the operation and on which fields are filled. The path is
 * worked out anew for each call, and a failed append costs that line and leaves a warning.
 */
#include "engine/kits/attribution/LocalAttributionKit.h"

#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/log/Console.h"

#include <nlohmann/json.hpp>

namespace engine::kits::attribution
{
namespace
{
nlohmann::ordered_json ToJson(const AttributeValue& i_value)
{
    // One overload for each alternative keeps the type: a bool stays true or false, and a 64-bit
    // integer does not pass through a double.
    struct Visitor
    {
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(bool i_b) const { return i_b; }
        nlohmann::ordered_json operator()(std::int32_t i_i) const { return i_i; }
        nlohmann::ordered_json operator()(std::int64_t i_i) const { return i_i; }
        nlohmann::ordered_json operator()(float i_f) const { return i_f; }
        nlohmann::ordered_json operator()(double i_d) const { return i_d; }
        nlohmann::ordered_json operator()(const std::string& i_s) const { return i_s; }
    };
    return std::visit(Visitor{}, i_value);
}
} // namespace

std::string LocalAttributionKit::TranscriptPath()
{
    return Files::Combine(DataFolder::Path(), kFolderName, kFileName);
}

void LocalAttributionKit::Record(const KitCall& i_call)
{
    nlohmann::ordered_json line;
    line["call"] = i_call.m_sOp;
    if (i_call.m_sOp == "Initialize")
    {
        line["sessionTimeoutSec"] = i_call.m_iValue;
    }
    else if (!i_call.m_sName.empty())
    {
        line["name"] = i_call.m_sName;
    }
    // The suffix test covers the three handler setters, where false records that a handler was
    // cleared.
    if (i_call.m_sOp == "LimitDataSharing" || i_call.m_sOp.ends_with("Handler"))
    {
        line["flag"] = i_call.m_bFlag;
    }
    if (!i_call.m_attributes.empty())
    {
        nlohmann::ordered_json attributes = nlohmann::ordered_json::object();
        for (const auto& [key, value] : i_call.m_attributes)
        {
            attributes[key] = ToJson(value);
        }
        line["attributes"] = std::move(attributes);
    }
    if (!i_call.m_arguments.empty())
    {
        nlohmann::ordered_json arguments = nlohmann::ordered_json::array();
        // An unset value becomes null and is not skipped, so the arguments after it keep their
        // positions.
        for (const AttributeValue& value : i_call.m_arguments)
        {
            arguments.push_back(ToJson(value));
        }
        line["arguments"] = std::move(arguments);
    }

    const std::string path = TranscriptPath();
    // Indent -1 keeps the object on one line. The replace handler substitutes invalid UTF-8, where
    // the default one would throw and lose the line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
    if (!Files::WriteMakingFolder(Files::DirectoryName(path), [&] { return Files::AppendText(path, text); }))
    {
        Console::Warning("LocalAttributionKit: could not append to " + path);
    }
}
} // namespace engine::kits::attribution
