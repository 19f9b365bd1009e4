#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

// The engine's own custom analytics events: a name and a map of values, answered with a result
// code.
namespace engine::kits::customevents
{
using EventValue = std::variant<std::monostate, bool, std::int64_t, double, std::string>;
using EventData = std::map<std::string, EventValue>;

enum class ECustomEventResult
{
    Ok = 0,
    // Nothing sent: the event has no name.
    InvalidName = 1,
    // Nothing sent: the event could not be stored.
    WriteFailed = 2,
};

class ICustomEventKit
{
public:
    virtual ~ICustomEventKit() = default;
    virtual ECustomEventResult CustomEvent(const std::string& i_name, const EventData& i_data) = 0;
};

// The event as one JSON object on one line, e.g. {"name":"level_up","data":{"level":3,"mode":"x"}}.
std::string ToJsonLine(const std::string& i_name, const EventData& i_data);

// Offline: every event is appended as one JSON line to "kits/custom-events.jsonl" in the data
// folder (the folder current at the call). Any thread.
class LocalCustomEventKit final : public ICustomEventKit
{
public:
    static constexpr const char* kFolderName = "kits";
    static constexpr const char* kFileName = "custom-events.jsonl";

    ECustomEventResult CustomEvent(const std::string& i_name, const EventData& i_data) override;

    // The file in the current data folder.
    static std::string FilePath();

private:
    std::mutex m_mutex;
};

struct CustomEventCall
{
    std::string m_sName;
    EventData m_data;

    bool operator==(const CustomEventCall&) const = default;
};

// Records every event and answers the scripted result (Ok unless set).
class FakeCustomEventKit final : public ICustomEventKit
{
public:
    ECustomEventResult CustomEvent(const std::string& i_name, const EventData& i_data) override;

    void ScriptResult(ECustomEventResult i_eResult);
    [[nodiscard]] std::vector<CustomEventCall> Calls() const;
    void ClearCalls();

private:
    mutable std::mutex m_mutex;
    std::vector<CustomEventCall> m_calls;
    ECustomEventResult m_eResult = ECustomEventResult::Ok;
};

// The kit the app talks to: the local default unless one was set (tests set a fake).
class CustomEventKit
{
public:
    [[nodiscard]] static std::shared_ptr<ICustomEventKit> Get();
    // Null restores the local default (a new one on next Get).
    static void Set(std::shared_ptr<ICustomEventKit> i_kit);
};

// Makes a new fake the kit and answers it.
std::shared_ptr<FakeCustomEventKit> InstallFakeCustomEventKit();
} // namespace engine::kits::customevents
