#pragma once

#include "engine/net/Reachability.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"

#include <optional>

namespace Brisko::Toolbox::BasicConnectivity
{
// Caches the platform's network reachability in statics and refreshes it at most once per
// frame: on creation, every m_updateInterval seconds of game time from a routine, and when a
// caller asks for a fresh value. Without a live instance the accessors answer the live value.
class ConnectivityUtils : public engine::Component
{
    ENGINE_COMPONENT(ConnectivityUtils, "Brisko.Toolbox.BasicConnectivity.ConnectivityUtils")

public:
    using EReachability = engine::net::ENetworkReachability;

    static engine::ObjectRef<ConnectivityUtils> Instance;

    // The cached value, or the live one without a live instance.
    static EReachability NetworkReachability();
    // Refreshes first (at most once per frame) when an instance lives.
    static EReachability NetworkReachabilityRealtime();
    // Whether the last refresh saw a different value; false until a previous value exists.
    static bool NetworkReachabilityHasChanged(bool i_forceUpdate);

    void ForceUpdateConnectivity() { UpdateConnectivity(); }
    // The refresh: reads the platform once per frame at most.
    void UpdateConnectivity();
    void Shutdown() { Instance.Reset(); }
    [[nodiscard]] bool ForceOffline() const { return m_forceOffline; }

    // Back to the process-start cache (no previous value, not reachable, no refresh yet).
    static void ResetCache();

    // Set on the scene.
    bool m_forceOffline = false;
    float m_updateInterval = 0.5f;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Routine UpdateNetworkReachabilityRoutine();
    static bool HasLiveInstance();

    static std::optional<EReachability> ms_prevNetworkReachability;
    static EReachability ms_networkReachability;
    static int ms_lastFrameUpdate;
};
} // namespace Brisko::Toolbox::BasicConnectivity
