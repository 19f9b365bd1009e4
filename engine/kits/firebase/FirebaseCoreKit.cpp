/*
 * Supplies the core kit in two forms behind one process-wide slot. The local kit answers a
 * dependency check with a finished task, while the fake counts calls, remembers their arguments
 * and keeps a completion source for each check until a test answers or fails it. Callers reach
 * whichever kit is installed through FirebaseCoreKit::Get, which creates the local one on demand.
 * The slot and the fake's records have separate mutexes, and the fake finishes tasks after
 * releasing its own.
 */
#include "engine/kits/firebase/FirebaseCoreKit.h"

namespace engine::kits::firebase
{
namespace
{
std::mutex s_mutex;
std::shared_ptr<IFirebaseCoreKit> s_kit;
} // namespace

// The unnamed argument only selects the overload by enum type; its value is ignored. The table is
// built on the first call and lives on, so the returned reference stays valid.
const text::EnumTable<DependencyStatus>& GetEnumTable(DependencyStatus)
{
    static const text::EnumTable<DependencyStatus> s_table{
        {"Available", DependencyStatus::Available},
        {"UnavailableDisabled", DependencyStatus::UnavailableDisabled},
        {"UnavailableInvalid", DependencyStatus::UnavailableInvalid},
        {"UnavilableMissing", DependencyStatus::UnavilableMissing},
        {"UnavailablePermission", DependencyStatus::UnavailablePermission},
        {"UnavailableUpdaterequired", DependencyStatus::UnavailableUpdaterequired},
        {"UnavailableUpdating", DependencyStatus::UnavailableUpdating},
        {"UnavailableOther", DependencyStatus::UnavailableOther},
    };
    return s_table;
}

const text::EnumTable<LogLevel>& GetEnumTable(LogLevel)
{
    static const text::EnumTable<LogLevel> s_table{
        {"Verbose", LogLevel::Verbose}, {"Debug", LogLevel::Debug}, {"Info", LogLevel::Info},
        {"Warning", LogLevel::Warning}, {"Error", LogLevel::Error}, {"Assert", LogLevel::Assert},
    };
    return s_table;
}

std::shared_ptr<FirebaseApp> LocalFirebaseCoreKit::CreateApp(const std::optional<AppOptions>& i_options)
{
    return std::make_shared<FirebaseApp>(FirebaseApp{"[DEFAULT]", i_options.value_or(AppOptions{})});
}

void LocalFirebaseCoreKit::SetLogLevel(LogLevel) {}

Task<DependencyStatus> LocalFirebaseCoreKit::CheckAndFixDependenciesAsync()
{
    return Task<DependencyStatus>::FromResult(DependencyStatus::Available);
}

std::shared_ptr<FirebaseApp> FakeFirebaseCoreKit::CreateApp(const std::optional<AppOptions>& i_options)
{
    std::lock_guard lock(m_mutex);
    ++m_iAppsCreated;
    // Stored before defaults are filled in, so a call with null options leaves this empty although
    // an app was made; AppsCreated tells that apart from no call at all.
    m_lastOptions = i_options;
    return std::make_shared<FirebaseApp>(FirebaseApp{"[DEFAULT]", i_options.value_or(AppOptions{})});
}

void FakeFirebaseCoreKit::SetLogLevel(LogLevel i_eLevel)
{
    std::lock_guard lock(m_mutex);
    m_eLastLogLevel = i_eLevel;
}

Task<DependencyStatus> FakeFirebaseCoreKit::CheckAndFixDependenciesAsync()
{
    std::lock_guard lock(m_mutex);
    ++m_iChecks;
    // The source stays here while the caller gets a task sharing its state, so moving the source
    // out later still finishes that task.
    m_openChecks.emplace_back();
    return m_openChecks.back().GetTask();
}

bool FakeFirebaseCoreKit::AnswerDependencyCheck(DependencyStatus i_eStatus)
{
    std::vector<TaskCompletionSource<DependencyStatus>> open;
    {
        std::lock_guard lock(m_mutex);
        // Swapping under the lock gives each open check to exactly one answering call. The tasks
        // finish after the lock is released, because a continuation may run inside SetResult and
        // call this kit again, which would deadlock on the non-recursive mutex.
        open.swap(m_openChecks);
    }
    for (TaskCompletionSource<DependencyStatus>& source : open)
    {
        source.SetResult(i_eStatus);
    }
    return !open.empty();
}

bool FakeFirebaseCoreKit::FailDependencyCheck(const std::string& i_error)
{
    std::vector<TaskCompletionSource<DependencyStatus>> open;
    {
        std::lock_guard lock(m_mutex);
        open.swap(m_openChecks);
    }
    for (TaskCompletionSource<DependencyStatus>& source : open)
    {
        source.SetError(i_error);
    }
    // The loop finishes the sources without removing them, so the vector still tells whether any
    // check was open.
    return !open.empty();
}

int FakeFirebaseCoreKit::AppsCreated() const
{
    std::lock_guard lock(m_mutex);
    return m_iAppsCreated;
}

std::optional<AppOptions> FakeFirebaseCoreKit::LastAppOptions() const
{
    std::lock_guard lock(m_mutex);
    return m_lastOptions;
}

std::optional<LogLevel> FakeFirebaseCoreKit::LastLogLevel() const
{
    std::lock_guard lock(m_mutex);
    return m_eLastLogLevel;
}

int FakeFirebaseCoreKit::DependencyChecks() const
{
    std::lock_guard lock(m_mutex);
    return m_iChecks;
}

int FakeFirebaseCoreKit::OpenDependencyChecks() const
{
    std::lock_guard lock(m_mutex);
    return static_cast<int>(m_openChecks.size());
}

std::shared_ptr<IFirebaseCoreKit> FirebaseCoreKit::Get()
{
    std::lock_guard lock(s_mutex);
    if (!s_kit)
    {
        // Created under the lock, so threads racing on the first call share one kit.
        s_kit = std::make_shared<LocalFirebaseCoreKit>();
    }
    return s_kit;
}

void FirebaseCoreKit::Set(std::shared_ptr<IFirebaseCoreKit> i_kit)
{
    std::lock_guard lock(s_mutex);
    // Callers holding a pointer from an earlier Get keep using the old kit; the change shows from
    // the next Get.
    s_kit = std::move(i_kit);
}
} // namespace engine::kits::firebase
