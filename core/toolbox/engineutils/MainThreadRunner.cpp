#include "core/toolbox/engineutils/MainThreadRunner.h"

#include "engine/log/Console.h"
#include "engine/thread/ConcurrentQueue.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

namespace Brisko::Toolbox::EngineUtils
{
// Shared between the runner and the threads that queue to it, so that a wrapper or a waiter
// that outlives the runner never touches freed memory.
struct MainThreadRunner::State
{
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_bCancelled = false;
    std::thread::id m_mainThread;
    engine::ConcurrentQueue<Action> m_queue;
};

namespace
{
// The runner created last. Workers read it under the lock, never through the engine.
std::mutex s_currentMutex;
std::shared_ptr<MainThreadRunner::State> s_current;

std::shared_ptr<MainThreadRunner::State> Current()
{
    std::lock_guard lock(s_currentMutex);
    return s_current;
}

// Runs one action; false when it failed (reported on the console).
bool RunReported(const MainThreadRunner::Action& i_action)
{
    try
    {
        i_action();
        return true;
    }
    catch (const std::exception& e)
    {
        engine::Console::Exception(e.what());
    }
    catch (...)
    {
        engine::Console::Exception("Unknown exception in a main-thread action");
    }
    return false;
}
} // namespace

MainThreadRunner::~MainThreadRunner()
{
    Cancel();
    Withdraw();
}

void MainThreadRunner::RunAsync(Action i_action)
{
    if (!i_action)
    {
        return;
    }
    if (auto state = Current())
    {
        state->m_queue.Push(std::move(i_action));
    }
}

bool MainThreadRunner::RunSync(Action i_action)
{
    auto state = Current();
    if (!state || !i_action)
    {
        return false;
    }
    if (std::this_thread::get_id() == state->m_mainThread)
    {
        RunReported(i_action);
        return true;
    }

    auto done = std::make_shared<bool>(false);
    std::weak_ptr<State> weakState = state;
    state->m_queue.Push(
        [action = std::move(i_action), done, weakState]
        {
            // Signal completion whether or not the action failed, then pass the failure on.
            struct Release
            {
                std::shared_ptr<bool> m_done;
                std::weak_ptr<State> m_state;
                ~Release()
                {
                    if (auto locked = m_state.lock())
                    {
                        {
                            std::lock_guard lock(locked->m_mutex);
                            *m_done = true;
                        }
                        locked->m_changed.notify_all();
                    }
                }
            } release{done, weakState};
            action();
        });

    std::unique_lock lock(state->m_mutex);
    state->m_changed.wait(lock, [&] { return *done || state->m_bCancelled; });
    return *done;
}

void MainThreadRunner::Awake()
{
    SingletonAwakeBehaviour::Awake();
    m_state = std::make_shared<State>();
    m_state->m_mainThread = std::this_thread::get_id();
    std::lock_guard lock(s_currentMutex);
    s_current = m_state;
}

void MainThreadRunner::Update()
{
    if (!m_state)
    {
        return;
    }
    // Only what was queued before this frame: an action that queues itself runs next frame.
    const std::size_t count = m_state->m_queue.Size();
    for (std::size_t i = 0; i < count; ++i)
    {
        auto action = m_state->m_queue.TryPop();
        if (!action)
        {
            break;
        }
        if (!RunReported(*action))
        {
            break; // the rest waits for the next frame
        }
    }
}

void MainThreadRunner::OnApplicationQuit()
{
    Cancel();
}

void MainThreadRunner::OnDestroy()
{
    Cancel();
    Withdraw();
}

void MainThreadRunner::Cancel()
{
    if (!m_state)
    {
        return;
    }
    {
        std::lock_guard lock(m_state->m_mutex);
        m_state->m_bCancelled = true;
    }
    m_state->m_changed.notify_all();
}

void MainThreadRunner::Withdraw()
{
    std::lock_guard lock(s_currentMutex);
    if (m_state && s_current == m_state)
    {
        s_current.reset();
    }
}
} // namespace Brisko::Toolbox::EngineUtils
