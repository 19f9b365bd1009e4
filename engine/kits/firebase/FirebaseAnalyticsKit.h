#pragma once

#include "engine/kits/firebase/KitTask.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

// The Firebase analytics kit (collection switch, user id, user properties, events, app instance id)
// and the user id of its crash reporter.
namespace engine::kits::firebase
{
using ParameterValue = std::variant<std::string, std::int64_t, double>;

struct Parameter
{
    std::string m_sName;
    ParameterValue m_value;

    bool operator==(const Parameter&) const = default;
};

class IFirebaseAnalyticsKit
{
public:
    virtual ~IFirebaseAnalyticsKit() = default;
    virtual void SetAnalyticsCollectionEnabled(bool i_bEnabled) = 0;
    virtual void SetUserId(const std::string& i_userId) = 0;
    virtual void SetUserProperty(const std::string& i_name, const std::string& i_value) = 0;
    virtual void LogEvent(const std::string& i_name, const std::vector<Parameter>& i_parameters) = 0;
    virtual Task<std::string> GetAnalyticsInstanceIdAsync() = 0;
};

class ICrashReporterKit
{
public:
    virtual ~ICrashReporterKit() = default;
    virtual void SetCrashReportUserId(const std::string& i_userId) = 0;
};

// One call made on either kit.
struct AnalyticsKitCall
{
    enum class EKind
    {
        CollectionEnabled,
        UserId,
        UserProperty,
        Event,
        CrashReporterUserId,
    };

    EKind m_eKind = EKind::Event;
    // Event or property name; the id for the two user-id kinds.
    std::string m_sName;
    std::string m_sValue;
    bool m_bEnabled = false;
    std::vector<Parameter> m_parameters;

    static AnalyticsKitCall Make(EKind i_eKind, std::string i_name = {}, std::string i_value = {});

    bool operator==(const AnalyticsKitCall&) const = default;
};

// The call as one JSON object on one line (no line break inside), e.g.
// {"kind":"event","name":"level_up","params":{"level":3,"ratio":0.5,"mode":"x"}}.
std::string ToJsonLine(const AnalyticsKitCall& i_call);

// Both kits in one object, every call handed to OnCall.
class AnalyticsKitCallSink : public IFirebaseAnalyticsKit, public ICrashReporterKit
{
public:
    void SetAnalyticsCollectionEnabled(bool i_bEnabled) override;
    void SetUserId(const std::string& i_userId) override;
    void SetUserProperty(const std::string& i_name, const std::string& i_value) override;
    void LogEvent(const std::string& i_name, const std::vector<Parameter>& i_parameters) override;
    void SetCrashReportUserId(const std::string& i_userId) override;

protected:
    virtual void OnCall(AnalyticsKitCall i_call) = 0;
};

// Offline: every call is appended as one JSON line to "analytics-events.jsonl" in the data folder
// (the folder current at the call), so that an integrator can watch what the game reports. The
// instance id is a random id per kit object.
class LocalFirebaseAnalyticsKit final : public AnalyticsKitCallSink
{
public:
    static constexpr const char* kFileName = "analytics-events.jsonl";

    LocalFirebaseAnalyticsKit();

    Task<std::string> GetAnalyticsInstanceIdAsync() override;

    // The file the calls go to now.
    static std::string FilePath();

protected:
    void OnCall(AnalyticsKitCall i_call) override;

private:
    std::mutex m_mutex;
    std::string m_sInstanceId;
};

// Records every call of both kits in one transcript. Instance-id requests stay open until the test
// answers them, unless an automatic answer is set.
class FakeFirebaseAnalyticsKit final : public AnalyticsKitCallSink
{
public:
    Task<std::string> GetAnalyticsInstanceIdAsync() override;

    // Answer requests made from now on at once with this id.
    void SetAutomaticInstanceId(std::string i_id);
    // Finish every open request; false when none is open.
    bool AnswerInstanceId(const std::string& i_id);
    bool FailInstanceId(const std::string& i_error);
    bool CancelInstanceId();

    [[nodiscard]] std::vector<AnalyticsKitCall> Calls() const;
    [[nodiscard]] std::vector<AnalyticsKitCall> Calls(AnalyticsKitCall::EKind i_eKind) const;
    [[nodiscard]] std::vector<std::string> EventNames() const;
    [[nodiscard]] int InstanceIdRequests() const;
    [[nodiscard]] int OpenInstanceIdRequests() const;
    void ClearCalls();

protected:
    void OnCall(AnalyticsKitCall i_call) override;

private:
    std::vector<TaskCompletionSource<std::string>> TakeOpen();

    mutable std::mutex m_mutex;
    std::vector<AnalyticsKitCall> m_calls;
    std::vector<TaskCompletionSource<std::string>> m_openRequests;
    int m_iRequests = 0;
    std::string m_sAutomaticId;
    bool m_bAutomatic = false;
};

// The kits the app talks to: one local kit serving both unless others were set (tests set fakes).
class FirebaseAnalyticsKit
{
public:
    static std::shared_ptr<IFirebaseAnalyticsKit> Get();
    // Null restores the local kit.
    static void Set(std::shared_ptr<IFirebaseAnalyticsKit> i_kit);
};

class CrashReporterKit
{
public:
    static std::shared_ptr<ICrashReporterKit> Get();
    static void Set(std::shared_ptr<ICrashReporterKit> i_kit);
};

// Sets one fake as both kits and answers it.
std::shared_ptr<FakeFirebaseAnalyticsKit> InstallFakeAnalyticsKits();
} // namespace engine::kits::firebase
