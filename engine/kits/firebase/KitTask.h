#pragma once

#include "engine/thread/MainThreadQueue.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::kits::firebase
{
enum class ETaskStatus
{
    Pending,
    Completed,
    Faulted,
    Cancelled,
};

namespace detail
{
// The main-thread queue of the current engine; null without one.
MainThreadQueue* CurrentMainThreadQueue();

template <typename T>
struct TaskResultHolder
{
    std::optional<T> m_result;
};
template <>
struct TaskResultHolder<void>
{
};
} // namespace detail

template <typename T>
class Task;

// The completing side of a kit task. The kit keeps it and finishes the task once, from any thread;
// later finishes are ignored.
template <typename T>
class TaskCompletionSource
{
public:
    TaskCompletionSource() : m_state(std::make_shared<State>()) {}

    [[nodiscard]] Task<T> GetTask() const { return Task<T>(m_state); }

    template <typename U = T>
    requires(!std::is_void_v<U>) bool SetResult(U i_value)
    {
        return Finish(ETaskStatus::Completed, {}, [&](State& io_state) { io_state.m_result = std::move(i_value); });
    }
    template <typename U = T>
    requires std::is_void_v<U>
    bool SetResult()
    {
        return Finish(ETaskStatus::Completed, {}, [](State&) {});
    }
    bool SetError(std::string i_message)
    {
        return Finish(ETaskStatus::Faulted, std::move(i_message), [](State&) {});
    }
    bool SetCancelled()
    {
        return Finish(ETaskStatus::Cancelled, {}, [](State&) {});
    }

private:
    friend class Task<T>;

    struct State : detail::TaskResultHolder<T>
    {
        std::mutex m_mutex;
        ETaskStatus m_eStatus = ETaskStatus::Pending;
        std::string m_sError;
        std::vector<std::function<void()>> m_continuations;
    };

    template <typename Fill>
    // NOLINTNEXTLINE(performance-unnecessary-value-param): i_error is moved into the state (a false finding).
    bool Finish(ETaskStatus i_eStatus, std::string i_error, Fill i_fill)
    {
        std::vector<std::function<void()>> continuations;
        {
            std::lock_guard lock(m_state->m_mutex);
            if (m_state->m_eStatus != ETaskStatus::Pending)
            {
                return false;
            }
            i_fill(*m_state);
            m_state->m_sError = std::move(i_error);
            m_state->m_eStatus = i_eStatus;
            continuations.swap(m_state->m_continuations);
        }
        for (std::function<void()>& continuation : continuations)
        {
            continuation();
        }
        return true;
    }

    std::shared_ptr<State> m_state;
};

// The answer of an asynchronous kit call. Continuations run on the main thread: the queue of the
// engine current when the continuation is attached gets them (at its next frame), also when the
// task has already finished. Without an engine the continuation runs where the task finishes. That
// engine must outlive the task's completion (kits finish or drop their tasks before it goes).
template <typename T>
class Task
{
public:
    Task() = default;

    [[nodiscard]] bool IsValid() const { return m_state != nullptr; }
    [[nodiscard]] ETaskStatus Status() const
    {
        if (!m_state)
        {
            return ETaskStatus::Faulted;
        }
        std::lock_guard lock(m_state->m_mutex);
        return m_state->m_eStatus;
    }
    [[nodiscard]] bool IsCompleted() const { return Status() != ETaskStatus::Pending; }
    [[nodiscard]] bool IsCompletedSuccessfully() const { return Status() == ETaskStatus::Completed; }
    [[nodiscard]] bool IsFaulted() const { return Status() == ETaskStatus::Faulted; }
    [[nodiscard]] bool IsCanceled() const { return Status() == ETaskStatus::Cancelled; }
    [[nodiscard]] std::string Error() const
    {
        if (!m_state)
        {
            return "invalid task";
        }
        std::lock_guard lock(m_state->m_mutex);
        return m_state->m_sError;
    }
    template <typename U = T>
    requires(!std::is_void_v<U>) [[nodiscard]] std::optional<U> Result() const
    {
        if (!m_state)
        {
            return std::nullopt;
        }
        std::lock_guard lock(m_state->m_mutex);
        return m_state->m_result;
    }

    // An invalid task counts as faulted: its continuation still runs.
    void ContinueWithOnMainThread(std::function<void(const Task<T>&)> i_continuation) const
    {
        MainThreadQueue* queue = detail::CurrentMainThreadQueue();
        Task<T> self = *this;
        std::function<void()> run = [queue, self, continuation = std::move(i_continuation)]() mutable
        {
            if (queue == nullptr)
            {
                continuation(self);
                return;
            }
            queue->Post([self, continuation]() { continuation(self); });
        };
        if (!m_state)
        {
            run();
            return;
        }
        {
            std::lock_guard lock(m_state->m_mutex);
            if (m_state->m_eStatus == ETaskStatus::Pending)
            {
                m_state->m_continuations.push_back(std::move(run));
                return;
            }
        }
        run();
    }

    // Finished tasks for kits that answer at once.
    template <typename U = T>
    requires(!std::is_void_v<U>) static Task FromResult(U i_value)
    {
        TaskCompletionSource<T> source;
        source.SetResult(std::move(i_value));
        return source.GetTask();
    }
    template <typename U = T>
    requires std::is_void_v<U>
    static Task Done()
    {
        TaskCompletionSource<T> source;
        source.SetResult();
        return source.GetTask();
    }
    static Task FromError(std::string i_message)
    {
        TaskCompletionSource<T> source;
        source.SetError(std::move(i_message));
        return source.GetTask();
    }

private:
    friend class TaskCompletionSource<T>;
    explicit Task(std::shared_ptr<typename TaskCompletionSource<T>::State> i_state) : m_state(std::move(i_state)) {}

    std::shared_ptr<typename TaskCompletionSource<T>::State> m_state;
};
} // namespace engine::kits::firebase
