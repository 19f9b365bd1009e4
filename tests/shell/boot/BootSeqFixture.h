/*
 * Builds a small splash scene in code and steps BootSeq through it. The constructor registers the
 * bundle settings and three scenes; Start opens SplashScene, whose builder creates the objects and
 * fills the fixture's pointers, and then calls Init; Finished steps frames until the listener has
 * been called. The boot, its listener and the event recorder sit on kept objects, so tests can
 * read them after the splash scene is unloaded, while the panel and the popups go with that scene.
 * The destructor clears the shared settings and the reachability state for the next test.
 */
#pragma once

#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "core/toolbox/singletons/SingletonAsset.h"
#include "engine/io/Resources.h"
#include "engine/net/Reachability.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "shell/analytics/AnalyticsWrapper.h"
#include "shell/app/GlobalManager.h"
#include "shell/boot/BootSeq.h"
#include "shell/bundles/AssetBundleSystem.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace boot_test
{
// The stage names of the "startup_task" events the older analytics front end hands on, in order.
class StageEvents : public Brisko::Services::Analytics::AnalyticsManager
{
    ENGINE_COMPONENT(StageEvents, "Test.StageEvents")

public:
    void SendEvent(std::shared_ptr<Brisko::Services::Analytics::AnalyticEvent> i_event) override
    {
        m_names.push_back(i_event->GetName());
        // Each lookup yields null when it does not apply: another event class, no such parameter,
        // or a value that is not a string. Such an event leaves its name in m_names and nothing in
        // m_stages.
        const auto* event = dynamic_cast<const Quellmoor::Analytics::AEvent*>(i_event.get());
        const auto* stage = event != nullptr ? event->Find("startup_stage_name") : nullptr;
        if (const auto* text = stage != nullptr ? std::get_if<std::string>(stage) : nullptr)
        {
            m_stages.push_back(*text);
        }
    }
    std::vector<std::string> m_names;
    std::vector<std::string> m_stages;
};

// Counts the calls, so a test can tell one finish from two. BootSeqTest.cpp also uses it as a
// plain component to run coroutines on.
class FinishedListener : public engine::Component, public IBootSeqListener
{
    ENGINE_COMPONENT(FinishedListener, "Test.FinishedListener")

public:
    void OnBootSequenceFinished() override { ++m_calls; }
    int m_calls = 0;
};

// A splash scene like the app's: the root object with its managers, the older analytics front end, the
// splash views and the task-graph boot on a kept object, with the content-bundle settings of the case.
class BootSeqFixture : public test::EngineFixture
{
protected:
    test::TempDataFolder m_data;
    test::ConsoleCapture m_console{true};
    // Shared with the resource registry; the fixture keeps its own reference so that its
    // destructor can shut the system down.
    std::shared_ptr<Brisko::GameFeatures::AssetBundleSystem::AssetBundleSystem> m_bundles =
        std::make_shared<Brisko::GameFeatures::AssetBundleSystem::AssetBundleSystem>();
    // This and the pointers below do not own their objects. They are null until Start has opened
    // the splash scene.
    StageEvents* m_events = nullptr;
    BootSeq* m_boot = nullptr;
    FinishedListener* m_listener = nullptr;
    SplashPanel* m_panel = nullptr;
    ForceAppUpdatePopup* m_update = nullptr;
    ConnectionRetryPopup* m_retry = nullptr;
    // Change this before Start: BuildSplash hands the names to the boot when the scene opens.
    std::vector<std::string> m_scenes{"SceneA"};

    BootSeqFixture()
    {
        using Brisko::GameFeatures::AssetBundleSystem::AssetBundleSystem;
        engine::Resources::SetSettingsAsset<AssetBundleSystem>("AssetBundleSystem", m_bundles);
        // Drops an instance remembered from an earlier test, so the next lookup finds this
        // fixture's settings object.
        Brisko::Toolbox::Singletons::SingletonAsset<AssetBundleSystem>::ForgetInstance();
        engine::SceneManager::RegisterScene("SceneA", [](engine::Scene) { engine::GameObject::Create("A"); });
        engine::SceneManager::RegisterScene("SceneB", [](engine::Scene) { engine::GameObject::Create("B"); });
        // The builder captures this fixture and writes to its fields, so the scene may only be
        // opened while the fixture lives.
        engine::SceneManager::RegisterScene("SplashScene", [this](engine::Scene) { BuildSplash(); });
    }
    ~BootSeqFixture() override
    {
        using Brisko::GameFeatures::AssetBundleSystem::AssetBundleSystem;
        m_bundles->RuntimeDeInit();
        Step(); // the handler goes while the settings are still there
        engine::Resources::ClearSettingsAssets();
        Brisko::Toolbox::Singletons::SingletonAsset<AssetBundleSystem>::ForgetInstance();
        // Reachability is shared by the whole process, so a state set by one test would otherwise
        // carry over.
        engine::net::Reachability::Reset();
    }

    void BuildSplash()
    {
        engine::GameObject& root = engine::GameObject::Create("GlobalManager");
        // Kept objects outlive the splash scene, which the boot unloads before it finishes.
        engine::DontDestroyOnLoad(root);
        root.AddComponent<Quellmoor::Services::Analytics::QuellmoorAnalyticsManager>();
        root.AddComponent<Quellmoor::Global::GlobalManager>();

        engine::GameObject& older = engine::GameObject::Create("OlderAnalytics");
        engine::DontDestroyOnLoad(older);
        // Inactive while it is put together, so the wrapper already has its m_analyticsMang when
        // the object wakes.
        older.SetActive(false);
        m_events = &older.AddComponent<StageEvents>();
        older.AddComponent<Quellmoor::Analytics::AnalyticsWrapper>().m_analyticsMang = m_events;
        older.SetActive(true);

        engine::GameObject& panel = engine::GameObject::Create("SplashPanel");
        m_panel = &panel.AddComponent<SplashPanel>();
        m_panel->m_splashLogoCanvasGroup =
            &engine::GameObject::Create("Logo", &panel).AddComponent<engine::CanvasGroup>();
        m_panel->m_splashLogoFadeDelay = 0.2f;
        m_panel->m_splashLogoFadeSpeed = 10.0f;
        engine::GameObject& update = engine::GameObject::Create("ForceAppUpdatePopup");
        m_update = &update.AddComponent<ForceAppUpdatePopup>();
        // Both popups start hidden, so an active one later means that the boot has shown it.
        update.SetActive(false);
        engine::GameObject& retry = engine::GameObject::Create("ConnectionRetryPopup");
        m_retry = &retry.AddComponent<ConnectionRetryPopup>();
        retry.SetActive(false);

        engine::GameObject& kept = engine::GameObject::Create("BootSeq");
        engine::DontDestroyOnLoad(kept);
        m_boot = &kept.AddComponent<BootSeq>();
        // Must be set before Init, which Start calls once this builder has run.
        m_boot->m_scenesToLoadNext = m_scenes;
        m_listener = &kept.AddComponent<FinishedListener>();
    }

    // Opens the splash scene and starts the boot before the first frame.
    void Start()
    {
        // Opening comes first because BuildSplash sets the pointers passed to Init. On failure the
        // ASSERT leaves Start without calling Init, but only Start: the calling test goes on.
        ASSERT_TRUE(m_runner.OpenScene("SplashScene"));
        m_boot->Init(m_panel, m_update, m_retry, m_listener);
    }
    // Steps frames with a little real waiting between them, for transfers on worker threads.
    bool StepUntil(const std::function<bool()>& i_done, int i_maxFrames = 600)
    {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // default limit of 600 frames with 2 ms waits gives worker threads at least 1.2 seconds.
        for (int frame = 0; frame < i_maxFrames && !i_done(); ++frame)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            Step();
        }
        // Asked once more, so a condition met by the very last frame still counts.
        return i_done();
    }
    bool Finished(int i_maxFrames = 600)
    {
        return StepUntil([this] { return m_listener->m_calls > 0; }, i_maxFrames);
    }
    float Slot(ELoadingProgress i_eSlot) const
    {
        // The enumerator's value is the slot index; CloudSync, for example, reads slot 4.
        return m_boot->Progress()->GetProgress(static_cast<std::size_t>(i_eSlot));
    }
};
} // namespace boot_test
