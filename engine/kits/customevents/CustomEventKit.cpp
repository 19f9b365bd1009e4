/*
 * Delivers named events to the current kit, which by default appends them as JSON lines to a file.
 * CustomEventKit keeps that kit under s_mutex, while the local and the fake kit each guard their
 * own work with m_mutex. Get hands out shared ownership, so a kit replaced through Set lives on
 * until its last user lets go.
 */
#include "engine/kits/customevents/CustomEventKit.h"

#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/log/Console.h"

namespace engine::kits::customevents
{
namespace
{
std::mutex s_mutex;
std::shared_ptr<ICustomEventKit> s_kit;

nlohmann::ordered_json ToJson(const EventValue& i_value)
{
    struct Visitor
    {
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(bool i_b) const { return i_b; }
        nlohmann::ordered_json operator()(std::int64_t i_i) const { return i_i; }
        nlohmann::ordered_json operator()(double i_d) const { return i_d; }
        nlohmann::ordered_json operator()(const std::string& i_s) const { return i_s; }
    };
    return std::visit(Visitor{}, i_value);
}
} // namespace

std::string ToJsonLine(const std::string& i_name, const EventData& i_data)
{
    nlohmann::ordered_json line;
    line["name"] = i_name;
    // Starting from an object makes an event without values give "data":{} and not null.
    nlohmann::ordered_json data = nlohmann::ordered_json::object();
    // The map yields its keys sorted and ordered_json keeps that order, so "level" is written
    // before "mode" however the caller added them.
    for (const auto& [key, value] : i_data)
    {
        data[key] = ToJson(value);
    }
    line["data"] = std::move(data);
    return json::Dump(line);
}

std::string LocalCustomEventKit::FilePath()
{
    return Files::Combine(DataFolder::Path(), kFolderName, kFileName);
}

ECustomEventResult LocalCustomEventKit::CustomEvent(const std::string& i_name, const EventData& i_data)
{
    if (i_name.empty())
    {
        return ECustomEventResult::InvalidName;
    }
    const std::string text = ToJsonLine(i_name, i_data) + "\n";
    // The line is already built here, so the lock covers only the path and the append, which take
    // turns between threads.
    std::lock_guard lock(m_mutex);
    const std::string path = FilePath();
    if (Files::WriteMakingFolder(Files::DirectoryName(path), [&] { return Files::AppendText(path, text); }))
    {
        return ECustomEventResult::Ok;
    }
    Console::Warning("Custom event kit: could not append to " + path);
    return ECustomEventResult::WriteFailed;
}

ECustomEventResult FakeCustomEventKit::CustomEvent(const std::string& i_name, const EventData& i_data)
{
    std::lock_guard lock(m_mutex);
    // The event is recorded whatever the scripted result, and an empty name is not refused here,
    // so a test that wants InvalidName has to script it.
    m_calls.push_back({i_name, i_data});
    return m_eResult;
}

void FakeCustomEventKit::ScriptResult(ECustomEventResult i_eResult)
{
    std::lock_guard lock(m_mutex);
    m_eResult = i_eResult;
}

std::vector<CustomEventCall> FakeCustomEventKit::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void FakeCustomEventKit::ClearCalls()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

std::shared_ptr<ICustomEventKit> CustomEventKit::Get()
{
    std::lock_guard lock(s_mutex);
    // Also reached after Set was given null, which is how the default comes back.
    if (!s_kit)
    {
        s_kit = std::make_shared<LocalCustomEventKit>();
    }
    return s_kit;
}

void CustomEventKit::Set(std::shared_ptr<ICustomEventKit> i_kit)
{
    std::lock_guard lock(s_mutex);
    s_kit = std::move(i_kit);
}

std::shared_ptr<FakeCustomEventKit> InstallFakeCustomEventKit()
{
    auto fake = std::make_shared<FakeCustomEventKit>();
    CustomEventKit::Set(fake);
    return fake;
}
} // namespace engine::kits::customevents
