#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"

namespace Quellmoor::Features::SessionManagement
{
// Reports the session to analytics through the event catalogue: start (with the build number and remote
// data version user properties), each suspension and resumption while a session is in progress, and
// the end at quit. Created after the analytics manager, so its pause and quit events are queued before
// the manager hands its queue over.
class SessionManager : public engine::Component
{
    ENGINE_COMPONENT(SessionManager, "Quellmoor.Features.SessionManagement.SessionManager")

public:
    static constexpr const char* kSessionStateStarted = "started";
    static constexpr const char* kSessionStateRestarted = "restarted";
    static constexpr const char* kRemoteDataVersion = "1";

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static SessionManager* Get() { return engine::Published<SessionManager>(); }

    void MarkSessionStart();
    void OnGameSessionStarted();
    void OnGameSessionSuspended();
    void OnGameSessionResumed();
    void OnGameSessionEnded();

    bool m_bSessionInProgress = false;

protected:
    void Awake() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override;

private:
    engine::ServiceToken m_publication;
};
} // namespace Quellmoor::Features::SessionManagement
