/*
 * Links the splash scene's objects to the boot. Awake claims the single published place, Start
 * hands this object to the simple boot as its listener, and Update first fills in the version
 * label and on later frames copies the task-graph boot's progress to the spinner.
 */
#include "shell/boot/SplashSceneManager.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/GameObject.h"
#include "engine/object/Services.h"
#include "shell/app/GlobalManager.h"
#include "shell/ui/TextLabelRef.h"

SplashSceneManager* SplashSceneManager::Instance()
{
    return engine::Published<SplashSceneManager>();
}

void SplashSceneManager::Awake()
{
    m_publication = engine::Publish<SplashSceneManager>(this);
    if (!m_publication.IsPublished())
    {
        Brisko::Toolbox::Logging::BriskoLogger::LogWarning(this, "Multiple SplashSceneManager instances?");
        engine::Destroy(this);
    }
}

void SplashSceneManager::Start()
{
    // An instance that lost its claim in Awake could still get here; without this test it would
    // start the boot sequence it refers to.
    if (!m_publication.IsPublished())
    {
        return;
    }
    if (SimpleBootSequence* boot = m_simpleBootSequence.Get())
    {
        boot->Init(this);
    }
    if (Quellmoor::Toolbox::UI::TextLabelRef* label = m_lblGameVersion.Get())
    {
        label->SetText("");
    }
}

void SplashSceneManager::Update()
{
    if (m_bHasDoneInitialSetup)
    {
        SplashPanel* panel = m_splashPanel.Get();
        const BootSeq* boot = m_bootSequence.Get();
        if (panel != nullptr && boot != nullptr)
        {
            panel->SetSplashLoadingSpinnerProgress(boot->GetLoadingProgress());
        }
        return;
    }
    Quellmoor::Toolbox::UI::TextLabelRef* label = m_lblGameVersion.Get();
    const Quellmoor::Global::GlobalManager* root = Quellmoor::Global::GlobalManager::Instance();
    if (label != nullptr && root != nullptr && root->GetBuildInfo() != nullptr)
    {
        label->SetText(root->GetBuildInfo()->VersionLabel());
    }
    // Set even when the label or the build info was missing, so the version is tried on the first
    // frame only.
    m_bHasDoneInitialSetup = true;
}

void SplashSceneManager::OnDisable()
{
    if (BootSeq* boot = m_bootSequence.Get())
    {
        boot->BehaviourLifeCycle_OnDisable();
    }
}
