#pragma once

#include "engine/object/Component.h"
#include "engine/object/Services.h"

#include <string>

namespace Quellmoor::Services::Ads
{
class IPangleManagerListener
{
public:
    virtual ~IPangleManagerListener() = default;
    [[nodiscard]] virtual std::string GetID() const = 0;
    virtual void OnPangleInitReturned(bool i_bSuccess, const std::string& i_message) = 0;
};

// Starts the Pangle advert network's kit with the app id set on the scene and reports the outcome
// to one listener. Published on creation. A second Init while starting or started is refused.
class PangleManager : public engine::Component
{
    ENGINE_COMPONENT(PangleManager, "Quellmoor.Services.Ads.PangleManager")

public:
    static constexpr const char* kReinitRefused =
        "Aborting Pangle reinit attempt because Pangle is currently initialising!";
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // Set on the scene.
    std::string PangleAppID;
    bool ForceDebugLogsOn = false;

    static PangleManager* Get() { return engine::Published<PangleManager>(); }

    void Init(IPangleManagerListener* i_listener);
    void OnPangleSDKInitReturned(bool i_bSuccess, const std::string& i_message);

    [[nodiscard]] bool IsInitialising() const { return m_bInitialising; }
    [[nodiscard]] bool IsInitialised() const { return m_bInitialised; }

protected:
    void Awake() override;

private:
    engine::ServiceToken m_publication;
    IPangleManagerListener* m_listener = nullptr;
    bool m_bInitialising = false;
    bool m_bInitialised = false;
};
} // namespace Quellmoor::Services::Ads
