#pragma once

#include "analytics/firebase/IFirebaseSubscriber.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brisko::ServiceProviders::TavrikAdaptersFirebase
{
enum class FirebaseStartupStatus
{
    FSS_INIT = 0,
    FSS_INITIALIZING_FIREBASE = 1,
    FSS_FETCHING_INSTALLATION_ID = 2,
    FSS_INIT_ERROR = 3,
    FSS_DONE = 4,
};
const engine::text::EnumTable<FirebaseStartupStatus>& GetEnumTable(FirebaseStartupStatus);

// Creates the Firebase app once at start, checks the kit's dependencies and tells every subscriber the
// outcome (also a failure, through the status). Subscribers arriving later are told at once. Each
// subscriber is told in isolation: one that throws is logged and the others are still told.
// Each concrete manager (the template argument) has its own published instance and subscriber list.
template <typename TSelf>
class FirebaseManagerBase : public engine::Component
{
public:
    using AppOptions = engine::kits::firebase::AppOptions;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published manager; null when none was created or it was destroyed.
    static TSelf* Instance() { return engine::Published<TSelf>(); }

    // The subscriber must unsubscribe before it goes away.
    void Subscribe(IFirebaseSubscriber* i_subscriber);
    void Unsubscribe(IFirebaseSubscriber* i_subscriber);
    // For a manager that does not initialise on start.
    void StartDeferredInitialization(std::optional<AppOptions> i_options);
    void GotoState(FirebaseStartupStatus i_eState);
    void Log(std::string_view i_prefix, std::string_view i_suffix) const;
    // Not served: always nothing.
    std::optional<std::string> Get(std::string_view i_endpoint) const;

    [[nodiscard]] bool IsFirebaseReady() const { return m_bFirebaseReady; }
    [[nodiscard]] bool IsInitialized() const { return isInitialized; }
    [[nodiscard]] FirebaseStartupStatus GetStartupStatus() const { return firebaseStartupStatus; }
    [[nodiscard]] DependencyStatus GetDependencyStatus() const { return dependencyStatus; }
    [[nodiscard]] const std::string& GetErrorString() const { return m_ErrorString; }
    [[nodiscard]] const std::shared_ptr<engine::kits::firebase::FirebaseApp>& GetApp() const { return app; }

    // Set on the scene.
    bool InitializeOnStart = true;
    std::optional<AppOptions> appOptions;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RunStartup();
    void OnDependencyAnswer(DependencyStatus i_eStatus);
    void ReportInitError();
    void TellSubscribers();
    [[nodiscard]] std::string Tag() const { return std::string(TypeName()); }

    engine::ServiceToken m_publication;

    std::shared_ptr<engine::kits::firebase::FirebaseApp> app;
    std::vector<IFirebaseSubscriber*> firebaseSubscribers;
    DependencyStatus dependencyStatus = DependencyStatus::UnavailableOther;
    std::string m_ErrorString = "Unknown";
    bool m_bFirebaseReady = false;
    bool isInitialized = false;
    FirebaseStartupStatus firebaseStartupStatus = FirebaseStartupStatus::FSS_INIT;
};

class FirebaseManager final : public FirebaseManagerBase<FirebaseManager>
{
    ENGINE_COMPONENT(FirebaseManager, "Brisko.ServiceProviders.TavrikAdaptersFirebase.FirebaseManager")
};

// A second start-up manager with its own instance and (empty) subscriber list.
class QuellmoorFirebaseManager final : public FirebaseManagerBase<QuellmoorFirebaseManager>
{
    ENGINE_COMPONENT(QuellmoorFirebaseManager,
                     "Brisko.ServiceProviders.TavrikAdaptersFirebase.QuellmoorFirebaseManager")
};

extern template class FirebaseManagerBase<FirebaseManager>;
extern template class FirebaseManagerBase<QuellmoorFirebaseManager>;
} // namespace Brisko::ServiceProviders::TavrikAdaptersFirebase
