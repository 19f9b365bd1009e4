#pragma once

#include "core/toolbox/singletons/SingletonAwakeBehaviour.h"

#include <functional>
#include <memory>

namespace Brisko::Toolbox::EngineUtils
{
// Hands actions from any thread to the main thread: each frame the runner created last runs
// the actions queued before that frame began, in order. Destroying the runner, or quitting,
// cancels waiting RunSync calls; a destroyed runner takes no further actions.
class MainThreadRunner : public Singletons::SingletonAwakeBehaviour<MainThreadRunner>
{
    ENGINE_COMPONENT(MainThreadRunner, "Brisko.Toolbox.EngineUtils.MainThreadRunner")

public:
    using Action = std::function<void()>;

    MainThreadRunner() = default;
    MainThreadRunner(const MainThreadRunner&) = delete;
    ~MainThreadRunner() override;

    // Queue the action and return at once; callable from any thread. Without a runner the
    // action is dropped.
    static void RunAsync(Action i_action);
    static void Run(Action i_action) { RunAsync(std::move(i_action)); }

    // Blocks until the action has run on the main thread (true) or the runner is cancelled
    // (false). On the main thread itself the action runs at once, so it cannot wait for itself.
    static bool RunSync(Action i_action);

    struct State;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void Cancel();
    // Stops taking actions from other threads, unless a later runner has taken over.
    void Withdraw();

    std::shared_ptr<State> m_state;
};
} // namespace Brisko::Toolbox::EngineUtils
