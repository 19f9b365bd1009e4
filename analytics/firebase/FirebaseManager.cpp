/*
 * Runs the Firebase start-up as a small state machine and tells subscribers how it ended. Start or
 * StartDeferredInitialization enters FSS_INIT, which creates the app and goes on to the
 * asynchronous dependency check. Its answer leads to FSS_DONE directly, or through FSS_INIT_ERROR
 * when the kit is unusable, so subscribers are told in both cases and must look at the status.
 * Those who subscribe after the end are told at once from the stored status.
 */
#include "analytics/firebase/FirebaseManager.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "core/toolbox/utils/EnumUtils.h"

#include <algorithm>
#include <exception>

namespace Brisko::ServiceProviders::TavrikAdaptersFirebase
{
using Toolbox::Logging::BriskoLogger;
using Toolbox::Utils::EnumExtensions;
namespace kit = engine::kits::firebase;

// The argument's value is unused; its type alone selects this table among overloads.
const engine::text::EnumTable<FirebaseStartupStatus>& GetEnumTable(FirebaseStartupStatus)
{
    static const engine::text::EnumTable<FirebaseStartupStatus> s_table{
        {"FSS_INIT", FirebaseStartupStatus::FSS_INIT},
        {"FSS_INITIALIZING_FIREBASE", FirebaseStartupStatus::FSS_INITIALIZING_FIREBASE},
        {"FSS_FETCHING_INSTALLATION_ID", FirebaseStartupStatus::FSS_FETCHING_INSTALLATION_ID},
        {"FSS_INIT_ERROR", FirebaseStartupStatus::FSS_INIT_ERROR},
        {"FSS_DONE", FirebaseStartupStatus::FSS_DONE},
    };
    return s_table;
}

template <typename TSelf>
void FirebaseManagerBase<TSelf>::Awake()
{
    m_publication = engine::Publish<TSelf>(static_cast<TSelf*>(this));
}

template <typename TSelf>
void FirebaseManagerBase<TSelf>::Start()
{
    // When this is off, nothing starts until StartDeferredInitialization is called.
    if (InitializeOnStart)
    {
        GotoState(FirebaseStartupStatus::FSS_INIT);
    }
}

template <typename TSelf>
void FirebaseManagerBase<TSelf>::OnDestroy()
{
    m_publication.Reset();
}

template <typename TSelf>
void FirebaseManagerBase<TSelf>::Subscribe(IFirebaseSubscriber* i_subscriber)
{
    if (i_subscriber == nullptr)
    {
        return;
    }
    firebaseSubscribers.push_back(i_subscriber);
    // A late subscriber would otherwise miss the announcement. The call happens inside Subscribe,
    // so the subscriber must be ready for it beforehand, and an exception from it reaches the
    // caller.
    if (isInitialized)
    {
        i_subscriber->OnFirebaseReady(dependencyStatus);
    }
}

template <typename TSelf>
void FirebaseManagerBase<TSelf>::Unsubscribe(IFirebaseSubscriber* i_subscriber)
{
    // Removes every entry for this pointer, and does nothing when there is none.
    std::erase(firebaseSubscribers, i_subscriber);
}

template <typename TSelf>
void FirebaseManagerBase<TSelf>::StartDeferredInitialization(std::optional<AppOptions> i_options)
{
    // Stored first, because GotoState runs RunStartup at once and that creates the app from these
    // options.
    appOptions = std::move(i_options);
    GotoState(FirebaseStartupStatus::FSS_INIT);
}

template <typename TSelf>
void FirebaseManagerBase<TSelf>::GotoState(FirebaseStartupStatus i_eState)
{
    // Set before the switch, since a state may enter the next one from within its own case.
    firebaseStartupStatus = i_eState;
    switch (i_eState)
    {
    case FirebaseStartupStatus::FSS_INIT:
        RunStartup();
        break;
    case FirebaseStartupStatus::FSS_INITIALIZING_FIREBASE:
    {
        // The answer can come after this component is gone, so the callback holds a reference it
        // can test instead of `this`.
        engine::ObjectRef<FirebaseManagerBase> self(this);
        kit::FirebaseCoreKit::Get()->CheckAndFixDependenciesAsync().ContinueWithOnMainThread(
            [self](const kit::Task<DependencyStatus>& i_task)
            {
                FirebaseManagerBase* manager = self.Get();
                if (manager == nullptr)
                {
                    return;
                }
                // A check that failed or was cancelled is an unusable kit.
                manager->OnDependencyAnswer(i_task.Result().value_or(DependencyStatus::UnavailableOther));
            });
        break;
    }
    case FirebaseStartupStatus::FSS_FETCHING_INSTALLATION_ID:
        firebaseStartupStatus = FirebaseStartupStatus::FSS_DONE;
        TellSubscribers();
        break;
    case FirebaseStartupStatus::FSS_INIT_ERROR:
        ReportInitError();
        break;
    case FirebaseStartupStatus::FSS_DONE:
        TellSubscribers();
        break;
    }
}

template <typename TSelf>
void FirebaseManagerBase<TSelf>::RunStartup()
{
    const std::shared_ptr<kit::IFirebaseCoreKit> core = kit::FirebaseCoreKit::Get();
    app = core->CreateApp(appOptions);
    core->SetLogLevel(kit::LogLevel::Debug);
    GotoState(FirebaseStartupStatus::FSS_INITIALIZING_FIREBASE);
}

template <typename TSelf>
void FirebaseManagerBase<TSelf>::OnDependencyAnswer(DependencyStatus i_eStatus)
{
    // Must be stored before subscribers are told, as TellSubscribers and Subscribe pass on this
    // member.
    dependencyStatus = i_eStatus;
    if (i_eStatus == DependencyStatus::Available)
    {
        firebaseStartupStatus = FirebaseStartupStatus::FSS_DONE;
        m_bFirebaseReady = true;
        TellSubscribers();
        return;
    }
    m_ErrorString = "Could not resolve all Firebase dependencies: " +
                    EnumExtensions::ToFriendlyString(i_eStatus).value_or(std::to_string(static_cast<int>(i_eStatus)));
    BriskoLogger::LogError(Tag(), m_ErrorString);
    GotoState(FirebaseStartupStatus::FSS_INIT_ERROR);
}

template <typename TSelf>
void FirebaseManagerBase<TSelf>::ReportInitError()
{
    BriskoLogger::LogError(Tag(), "FirebaseManager Initialization Error: " + m_ErrorString);
    // Failure also ends in FSS_DONE, so isInitialized means that start-up has ended, not that
    // Firebase is usable; m_bFirebaseReady is set only for Available.
    GotoState(FirebaseStartupStatus::FSS_DONE);
}

template <typename TSelf>
void FirebaseManagerBase<TSelf>::TellSubscribers()
{
    // Set before the loop: a subscriber added meanwhile is not in the copy below and relies on
    // Subscribe seeing this flag.
    isInitialized = true;
    // A subscriber may subscribe others while being told; those are told on subscribing.
    const std::vector<IFirebaseSubscriber*> subscribers = firebaseSubscribers;
    for (IFirebaseSubscriber* subscriber : subscribers)
    {
        // An earlier subscriber's callback may have removed this one, perhaps while destroying it,
        // so the copied pointer is used only if it is still registered.
        if (std::find(firebaseSubscribers.begin(), firebaseSubscribers.end(), subscriber) == firebaseSubscribers.end())
        {
            continue;
        }
        // Caught for each subscriber separately, so one that throws does not keep the rest from
        // being told.
        try
        {
            subscriber->OnFirebaseReady(dependencyStatus);
        }
        catch (const std::exception& e)
        {
            BriskoLogger::LogError(Tag(), std::string("A Firebase subscriber failed: ") + e.what());
        }
        catch (...)
        {
            BriskoLogger::LogError(Tag(), "A Firebase subscriber failed.");
        }
    }
}

template <typename TSelf>
void FirebaseManagerBase<TSelf>::Log(std::string_view i_prefix, std::string_view i_suffix) const
{
    BriskoLogger::Log(Tag(), std::string(i_prefix) + "=>" + std::string(i_suffix));
}

template <typename TSelf>
std::optional<std::string> FirebaseManagerBase<TSelf>::Get(std::string_view) const
{
    return std::nullopt;
}

// The template's methods are defined in this source file, so both managers must be instantiated
// here for other sources to link against them.
template class FirebaseManagerBase<FirebaseManager>;
template class FirebaseManagerBase<QuellmoorFirebaseManager>;
} // namespace Brisko::ServiceProviders::TavrikAdaptersFirebase
