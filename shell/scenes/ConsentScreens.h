#pragma once

#include "core/toolbox/logging/IBriskoLoggerUser.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/ServiceRegistry.h"
#include "engine/routine/Routine.h"

#include <string>

// The terms-of-service popup: shown by its scene's manager, accepted once (there is no decline).
class TOSConsentPopup : public engine::Component
{
    ENGINE_COMPONENT(TOSConsentPopup, "Quellmoor.Features.TOS.TOSConsentPopup")

public:
    // Set on the scene: the privacy policy's address.
    std::string PrivacyUrl;

    // "EventId_TOSShown", then the popup shows.
    void ShowPopup();
    void HidePopup();
    // Consent into the profile and to the advert service, the response reported, on to the main scenes.
    void OnAcceptBtnPressed();
    // A blank address does nothing.
    void OnViewPolicyBtnPressed();
};

class TOSSceneManager : public engine::Component
{
    ENGINE_COMPONENT(TOSSceneManager, "Quellmoor.Features.TOS.TOSSceneManager")

public:
    // Set on the scene.
    engine::ObjectRef<TOSConsentPopup> TOSConsentPopupInst;

protected:
    void Start() override;
};

// Marks the meta scene; one per run.
class MetaMasterSceneManager : public engine::Component, public Brisko::Toolbox::Logging::IBriskoLoggerUser
{
    ENGINE_COMPONENT(MetaMasterSceneManager, "Quellmoor.Features.Meta.MetaMasterSceneManager")

public:
    // A second manager warns and destroys itself.
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::FirstWins;

    static MetaMasterSceneManager* Get();
    void Init();
    bool IsInitialised() const { return m_bInitialised; }
    engine::GameObject* GetEngineEditorDummyAdsParentPanel() const { return EngineEditorDummyAdsParentPanel.Get(); }

    // Set on the scene; nothing reads it.
    engine::ObjectRef<engine::GameObject> EngineEditorDummyAdsParentPanel;

protected:
    void Awake() override;
    void Start() override;

private:
    engine::ServiceToken m_publication;
    bool m_bInitialised = false;
};

// The older consent screen; it loads the scene "main", which the app does not have.
class GPDRManager : public engine::Component
{
    ENGINE_COMPONENT(GPDRManager, "GPDRManager")

public:
    static constexpr const char* kPrefKey = "GDPR";
    static constexpr const char* kMainScene = "main";

    // Set on the scene.
    engine::ObjectRef<engine::GameObject> FadePanel;
    std::string PrivacyUrl;

    void AcceptPressed();
    void ViewPolicyPressed();

protected:
    void Start() override;

private:
    engine::Routine DelayGDPR();
    engine::Routine DelayLoad();
};
