#pragma once

#include "engine/kits/firebase/KitTask.h"
#include "engine/text/EnumTable.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The Firebase core kit: the app object, the kit's log level and the check (and fix) of the kit's
// dependencies on the device.
namespace engine::kits::firebase
{
// Names as the kit spells them.
enum class DependencyStatus
{
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavilableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
const text::EnumTable<DependencyStatus>& GetEnumTable(DependencyStatus);

enum class LogLevel
{
    Verbose = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Error = 4,
    Assert = 5,
};
const text::EnumTable<LogLevel>& GetEnumTable(LogLevel);

struct AppOptions
{
    std::string m_sAppId;
    std::string m_sProjectId;
};

struct FirebaseApp
{
    std::string m_sName;
    AppOptions m_options;
};

class IFirebaseCoreKit
{
public:
    virtual ~IFirebaseCoreKit() = default;
    // Null options: the kit's defaults.
    virtual std::shared_ptr<FirebaseApp> CreateApp(const std::optional<AppOptions>& i_options) = 0;
    virtual void SetLogLevel(LogLevel i_eLevel) = 0;
    virtual Task<DependencyStatus> CheckAndFixDependenciesAsync() = 0;
};

// Offline: every dependency is available at once.
class LocalFirebaseCoreKit final : public IFirebaseCoreKit
{
public:
    std::shared_ptr<FirebaseApp> CreateApp(const std::optional<AppOptions>& i_options) override;
    void SetLogLevel(LogLevel i_eLevel) override;
    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;
};

// Records the calls; each dependency check waits until the test answers it.
class FakeFirebaseCoreKit final : public IFirebaseCoreKit
{
public:
    std::shared_ptr<FirebaseApp> CreateApp(const std::optional<AppOptions>& i_options) override;
    void SetLogLevel(LogLevel i_eLevel) override;
    Task<DependencyStatus> CheckAndFixDependenciesAsync() override;

    // Answers every open check; false when none is open. Any thread.
    bool AnswerDependencyCheck(DependencyStatus i_eStatus);
    // Fails every open check with the error.
    bool FailDependencyCheck(const std::string& i_error);

    [[nodiscard]] int AppsCreated() const;
    [[nodiscard]] std::optional<AppOptions> LastAppOptions() const;
    [[nodiscard]] std::optional<LogLevel> LastLogLevel() const;
    [[nodiscard]] int DependencyChecks() const;
    [[nodiscard]] int OpenDependencyChecks() const;

private:
    mutable std::mutex m_mutex;
    int m_iAppsCreated = 0;
    std::optional<AppOptions> m_lastOptions;
    std::optional<LogLevel> m_eLastLogLevel;
    int m_iChecks = 0;
    std::vector<TaskCompletionSource<DependencyStatus>> m_openChecks;
};

// The kit the app talks to: the local one unless one was set (tests set a fake).
class FirebaseCoreKit
{
public:
    static std::shared_ptr<IFirebaseCoreKit> Get();
    // Null restores the local kit.
    static void Set(std::shared_ptr<IFirebaseCoreKit> i_kit);
};
} // namespace engine::kits::firebase
