/*
 * Funnels the calls of the analytics kit and the crash reporter kit into one AnalyticsKitCall
 * record, which the sink passes to OnCall. The local kit writes that record as a JSON line, and
 * the fake stores it for a test to inspect. Get and Set work on one shared pointer per interface
 * under s_mutex, and both fall back to the same local object. Instance id requests go another way:
 * the local kit answers at once, while the fake can hold them open until the test finishes them.
 */
#include "engine/kits/firebase/FirebaseAnalyticsKit.h"

#include "engine/crypto/Guid.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/json/Json.h"
#include "engine/log/Console.h"

namespace engine::kits::firebase
{
namespace
{
// Guards the three pointers below.
std::mutex s_mutex;
std::shared_ptr<LocalFirebaseAnalyticsKit> s_local;
std::shared_ptr<IFirebaseAnalyticsKit> s_analytics;
std::shared_ptr<ICrashReporterKit> s_crashReporter;

// The caller must hold s_mutex. It is not taken here because both Get methods already own it, and
// a std::mutex cannot be locked twice by one thread.
std::shared_ptr<LocalFirebaseAnalyticsKit> LocalLocked()
{
    if (!s_local)
    {
        s_local = std::make_shared<LocalFirebaseAnalyticsKit>();
    }
    return s_local;
}

const char* KindName(AnalyticsKitCall::EKind i_eKind)
{
    switch (i_eKind)
    {
    case AnalyticsKitCall::EKind::CollectionEnabled:
        return "collection_enabled";
    case AnalyticsKitCall::EKind::UserId:
        return "user_id";
    case AnalyticsKitCall::EKind::UserProperty:
        return "user_property";
    case AnalyticsKitCall::EKind::Event:
        return "event";
    case AnalyticsKitCall::EKind::CrashReporterUserId:
        return "crash_reporter_user_id";
    }
    // Reached only by a value outside the enum, as each named kind returns above.
    return "unknown";
}
} // namespace

AnalyticsKitCall AnalyticsKitCall::Make(EKind i_eKind, std::string i_name, std::string i_value)
{
    AnalyticsKitCall call;
    call.m_eKind = i_eKind;
    call.m_sName = std::move(i_name);
    call.m_sValue = std::move(i_value);
    return call;
}

void AnalyticsKitCallSink::SetAnalyticsCollectionEnabled(bool i_bEnabled)
{
    AnalyticsKitCall call = AnalyticsKitCall::Make(AnalyticsKitCall::EKind::CollectionEnabled);
    // Make fills only the kind and the two strings, so the flag is set afterwards.
    call.m_bEnabled = i_bEnabled;
    OnCall(std::move(call));
}

void AnalyticsKitCallSink::SetUserId(const std::string& i_userId)
{
    // The id travels in m_sName, and ToJsonLine writes it under "id" for this kind.
    OnCall(AnalyticsKitCall::Make(AnalyticsKitCall::EKind::UserId, i_userId));
}

void AnalyticsKitCallSink::SetUserProperty(const std::string& i_name, const std::string& i_value)
{
    OnCall(AnalyticsKitCall::Make(AnalyticsKitCall::EKind::UserProperty, i_name, i_value));
}

void AnalyticsKitCallSink::LogEvent(const std::string& i_name, const std::vector<Parameter>& i_parameters)
{
    AnalyticsKitCall call = AnalyticsKitCall::Make(AnalyticsKitCall::EKind::Event, i_name);
    call.m_parameters = i_parameters;
    OnCall(std::move(call));
}

void AnalyticsKitCallSink::SetCrashReportUserId(const std::string& i_userId)
{
    OnCall(AnalyticsKitCall::Make(AnalyticsKitCall::EKind::CrashReporterUserId, i_userId));
}

std::string ToJsonLine(const AnalyticsKitCall& i_call)
{
    nlohmann::ordered_json line;
    line["kind"] = KindName(i_call.m_eKind);
    // Only the fields that the kind uses are written. A user property "mode" with value "x" gives
    // {"kind":"user_property","name":"mode","value":"x"}.
    switch (i_call.m_eKind)
    {
    case AnalyticsKitCall::EKind::CollectionEnabled:
        line["enabled"] = i_call.m_bEnabled;
        break;
    case AnalyticsKitCall::EKind::UserId:
    case AnalyticsKitCall::EKind::CrashReporterUserId:
        line["id"] = i_call.m_sName;
        break;
    case AnalyticsKitCall::EKind::UserProperty:
        line["name"] = i_call.m_sName;
        line["value"] = i_call.m_sValue;
        break;
    case AnalyticsKitCall::EKind::Event:
    {
        line["name"] = i_call.m_sName;
        // An event without parameters still gets "params":{} and not null.
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const Parameter& parameter : i_call.m_parameters)
        {
            // The alternative held picks the JSON type, so an integer 3 stays 3 and the string "3"
            // stays quoted. A repeated name overwrites the earlier value: "level" 3 followed by
            // "level" 4 leaves only 4.
            std::visit([&](const auto& i_value) { params[parameter.m_sName] = i_value; }, parameter.m_value);
        }
        line["params"] = std::move(params);
        break;
    }
    }
    return json::Dump(line);
}

LocalFirebaseAnalyticsKit::LocalFirebaseAnalyticsKit()
{
    const std::optional<crypto::Guid> guid = crypto::Guid::NewGuid();
    // Without a new guid the id is a fixed text, so it no longer tells one kit object from
    // another.
    m_sInstanceId = guid ? guid->ToString(crypto::EGuidFormat::N) : "local-instance";
}

std::string LocalFirebaseAnalyticsKit::FilePath()
{
    return Files::Combine(DataFolder::Path(), kFileName);
}

void LocalFirebaseAnalyticsKit::OnCall(AnalyticsKitCall i_call)
{
    const std::string text = ToJsonLine(i_call) + "\n";
    // Analytics and crash reporter calls made on this object share the mutex, so their appends to
    // the one file take turns.
    std::lock_guard lock(m_mutex);
    const std::string path = FilePath();
    if (!Files::WriteMakingFolder(Files::DirectoryName(path), [&] { return Files::AppendText(path, text); }))
    {
        Console::Warning("Analytics kit: could not append to " + path);
    }
}

Task<std::string> LocalFirebaseAnalyticsKit::GetAnalyticsInstanceIdAsync()
{
    // The id is set in the constructor and not changed afterwards, so it is read without the lock.
    return Task<std::string>::FromResult(m_sInstanceId);
}

void FakeFirebaseAnalyticsKit::OnCall(AnalyticsKitCall i_call)
{
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(i_call));
}

Task<std::string> FakeFirebaseAnalyticsKit::GetAnalyticsInstanceIdAsync()
{
    std::lock_guard lock(m_mutex);
    // Counted before the branch, so InstanceIdRequests includes the requests answered
    // automatically.
    ++m_iRequests;
    if (m_bAutomatic)
    {
        return Task<std::string>::FromResult(m_sAutomaticId);
    }
    // The source stays in the list so that a later Answer, Fail or Cancel can finish the task
    // returned here.
    m_openRequests.emplace_back();
    return m_openRequests.back().GetTask();
}

void FakeFirebaseAnalyticsKit::SetAutomaticInstanceId(std::string i_id)
{
    std::lock_guard lock(m_mutex);
    m_sAutomaticId = std::move(i_id);
    // Requests that are already open stay open; they still need one of the finishing methods.
    m_bAutomatic = true;
}

// Empties the list under the lock and hands the sources over, so each request is finished by one
// caller only. The callers finish them after the lock is released, so code run by a completion can
// call the fake again without a deadlock.
std::vector<TaskCompletionSource<std::string>> FakeFirebaseAnalyticsKit::TakeOpen()
{
    std::lock_guard lock(m_mutex);
    std::vector<TaskCompletionSource<std::string>> open;
    open.swap(m_openRequests);
    return open;
}

bool FakeFirebaseAnalyticsKit::AnswerInstanceId(const std::string& i_id)
{
    std::vector<TaskCompletionSource<std::string>> open = TakeOpen();
    for (TaskCompletionSource<std::string>& source : open)
    {
        source.SetResult(i_id);
    }
    // The sources are still in the local list after being finished, so this tells whether there
    // were any to finish.
    return !open.empty();
}

bool FakeFirebaseAnalyticsKit::FailInstanceId(const std::string& i_error)
{
    std::vector<TaskCompletionSource<std::string>> open = TakeOpen();
    for (TaskCompletionSource<std::string>& source : open)
    {
        source.SetError(i_error);
    }
    return !open.empty();
}

bool FakeFirebaseAnalyticsKit::CancelInstanceId()
{
    std::vector<TaskCompletionSource<std::string>> open = TakeOpen();
    for (TaskCompletionSource<std::string>& source : open)
    {
        source.SetCancelled();
    }
    return !open.empty();
}

std::vector<AnalyticsKitCall> FakeFirebaseAnalyticsKit::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

std::vector<AnalyticsKitCall> FakeFirebaseAnalyticsKit::Calls(AnalyticsKitCall::EKind i_eKind) const
{
    std::lock_guard lock(m_mutex);
    std::vector<AnalyticsKitCall> out;
    for (const AnalyticsKitCall& call : m_calls)
    {
        if (call.m_eKind == i_eKind)
        {
            out.push_back(call);
        }
    }
    return out;
}

std::vector<std::string> FakeFirebaseAnalyticsKit::EventNames() const
{
    std::vector<std::string> names;
    // Calls takes the lock and returns a copy, so this method must not hold m_mutex itself.
    for (const AnalyticsKitCall& call : Calls(AnalyticsKitCall::EKind::Event))
    {
        names.push_back(call.m_sName);
    }
    return names;
}

int FakeFirebaseAnalyticsKit::InstanceIdRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_iRequests;
}

int FakeFirebaseAnalyticsKit::OpenInstanceIdRequests() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_openRequests.size());
}

// Only the transcript is dropped. The request count, the open requests and the automatic id stay
// as they are.
void FakeFirebaseAnalyticsKit::ClearCalls()
{
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

std::shared_ptr<IFirebaseAnalyticsKit> FirebaseAnalyticsKit::Get()
{
    std::lock_guard lock(s_mutex);
    if (!s_analytics)
    {
        // After Set with null this gives back the same local object as before, so its instance id
        // does not change.
        s_analytics = LocalLocked();
    }
    return s_analytics;
}

void FirebaseAnalyticsKit::Set(std::shared_ptr<IFirebaseAnalyticsKit> i_kit)
{
    std::lock_guard lock(s_mutex);
    s_analytics = std::move(i_kit);
}

std::shared_ptr<ICrashReporterKit> CrashReporterKit::Get()
{
    std::lock_guard lock(s_mutex);
    if (!s_crashReporter)
    {
        // Shares the local object with FirebaseAnalyticsKit, even when that class has been given
        // another kit.
        s_crashReporter = LocalLocked();
    }
    return s_crashReporter;
}

void CrashReporterKit::Set(std::shared_ptr<ICrashReporterKit> i_kit)
{
    std::lock_guard lock(s_mutex);
    s_crashReporter = std::move(i_kit);
}

// Both pointers own the same object, so analytics and crash reporter calls land in one transcript
// in the order they were made.
std::shared_ptr<FakeFirebaseAnalyticsKit> InstallFakeAnalyticsKits()
{
    auto fake = std::make_shared<FakeFirebaseAnalyticsKit>();
    FirebaseAnalyticsKit::Set(fake);
    CrashReporterKit::Set(fake);
    return fake;
}
} // namespace engine::kits::firebase
