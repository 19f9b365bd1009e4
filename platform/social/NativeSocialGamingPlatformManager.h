#pragma once

#include "core/services/ServiceInitSettings.h"
#include "core/services/ServiceProviderHook.h"
#include "core/toolbox/designpatterns/ListenerCollection.h"
#include "engine/object/Component.h"
#include "engine/object/ServiceRegistry.h"
#include "platform/social/SocialGamingPlatformAggregator.h"

#include <memory>
#include <optional>
#include <string>

namespace Brisko::Services::Platform::SocialGamingPlatform
{
// Logs the player in to and out of the native social gaming platform through its provider
// adapters, processes them every frame and passes their results on to its own observers.
class NativeSocialGamingPlatformManager : public engine::Component, public ISocialGamingPlatformListener
{
    ENGINE_COMPONENT(NativeSocialGamingPlatformManager,
                     "Brisko.Services.Platform.SocialGamingPlatform.NativeSocialGamingPlatformManager")

public:
    // Set on the scene.
    ServicesFoundation::ServiceProviderHookList NativeSocialGamingPlatformProviders;
    bool InitialiseImmediatelyOnScriptStart = true;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published manager, or null.
    static NativeSocialGamingPlatformManager* Get();

    // From the platforms.
    void SocialGamingPlatform_OnLoginReturned(const ServicesFoundation::ServiceProviderID& i_sourceID, bool i_bSuccess,
                                              ESocialGamingPlatformOpResult i_eResult) override;
    void SocialGamingPlatform_OnLogoutReturned(const ServicesFoundation::ServiceProviderID& i_sourceID, bool i_bSuccess,
                                               ESocialGamingPlatformOpResult i_eResult) override;

    [[nodiscard]] virtual bool IsInitialised() const { return m_bInitialised; }
    // Once; the settings are not used.
    virtual void Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>& i_settings);
    [[nodiscard]] std::string GetID() override { return "NativeSocialGamingPlatformManager"; }
    [[nodiscard]] virtual std::shared_ptr<ServicesFoundation::IServiceInitSettings> CreateDefaultInitSettings()
    {
        return nullptr;
    }
    virtual void
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServicesFoundation::ServiceProviderHookList* io_hooks);
    // None before Init.
    [[nodiscard]] virtual ISocialGamingPlatform* GetPrimarySocialGamingPlatform() const;

    // Single operations go to the primary platform; without one they do nothing or answer
    // false or none.
    void LogIn();
    void LogOut();
    [[nodiscard]] bool IsLoggedIn() const;
    [[nodiscard]] std::optional<std::string> GetLoggedInLocalUsername() const;
    [[nodiscard]] bool IsBusy() const;
    bool SelectPrimarySocialGamingPlatform(const ServicesFoundation::ServiceProviderID& i_id);

    // Kept under the listener's GetID; registering again under an id replaces the earlier one.
    // Observers may register or unregister any observer while they are being notified.
    void RegisterListener(INativeSocialGamingPlatformManagerListener* i_listener);
    void UnregisterListener(INativeSocialGamingPlatformManagerListener* i_listener);

    [[nodiscard]] const SocialGamingPlatformAggregator* GetAggregator() const
    {
        return m_socialGamingPlatformAggregator.get();
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void NotifyListeners(ENativeSocialGamingPlatformManagerOp i_eOp,
                         const ServicesFoundation::ServiceProviderID& i_sourceID, bool i_bSuccess);
    void DebugLog(std::string_view i_message);

    engine::ServiceToken m_publication;
    std::unique_ptr<SocialGamingPlatformAggregator> m_socialGamingPlatformAggregator;
    Toolbox::DesignPatterns::ObserverDesignPattern::ListenerCollection<INativeSocialGamingPlatformManagerListener>
        m_listenerStore;
    bool m_bInitialised = false;
};
} // namespace Brisko::Services::Platform::SocialGamingPlatform
