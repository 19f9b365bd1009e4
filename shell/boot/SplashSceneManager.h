#pragma once

#include "core/toolbox/logging/IBriskoLoggerUser.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/ServiceRegistry.h"
#include "shell/boot/BootSeq.h"
#include "shell/boot/SimpleBootSequence.h"
#include "shell/boot/SplashViews.h"
#include "shell/ui/TextLabelRef.h"

// The splash scene's manager: starts the start-up routine and shows the version label. One per run: a
// second one warns and destroys itself.
class SplashSceneManager : public engine::Component,
                           public ISimpleBootSequenceListener,
                           public IBootSeqListener,
                           public Brisko::Toolbox::Logging::IBriskoLoggerUser
{
    ENGINE_COMPONENT(SplashSceneManager, "Quellmoor.Features.Splash.SplashSceneManager")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::FirstWins;

    static SplashSceneManager* Instance();

    void OnSimpleBootSequenceFinished() override {}
    void OnBootSequenceFinished() override {}

    // Set on the scene.
    engine::ObjectRef<SplashPanel> m_splashPanel;
    engine::ObjectRef<ForceAppUpdatePopup> m_forceAppUpdatePopup;
    engine::ObjectRef<ConnectionRetryPopup> m_connectionRetryPopup;
    // The task-graph boot, may be absent; nothing starts it in the app's road.
    engine::ObjectRef<BootSeq> m_bootSequence;
    engine::ObjectRef<SimpleBootSequence> m_simpleBootSequence;
    engine::ObjectRef<Quellmoor::Toolbox::UI::TextLabelRef> m_lblGameVersion;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::ServiceToken m_publication;
    bool m_bHasDoneInitialSetup = false;
};
