#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <version>
#if defined(__cpp_lib_source_location)
#include <source_location>
#endif
#include <string_view>
#include <utility>

namespace engine
{

class RoutineScheduler;
struct RoutineRecord;
class RoutinePromise;

// The return type of a routine (a C++20 coroutine run by the engine's frame loop):
//
//     engine::Routine Blink()
//     {
//         co_await engine::WaitForSeconds(0.5f);   // game time
//         co_await engine::NextFrame();            // the next frame, after Update
//         co_await Other();                        // a nested routine, run at once
//     }
//     StartCoroutine(Blink());
//
// Every wait is a co_await; there is no co_yield form. A Routine that is never started is destroyed unrun.
class [[nodiscard]] Routine
{
public:
    using promise_type = RoutinePromise;

    Routine() = default;
    explicit Routine(std::coroutine_handle<RoutinePromise> i_handle) : m_handle(i_handle) {}
    Routine(Routine&& io_other) noexcept : m_handle(std::exchange(io_other.m_handle, {})) {}
    Routine& operator=(Routine&& io_other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool IsValid() const { return static_cast<bool>(m_handle); }
    // The coroutine's function signature, for logs; empty for an empty routine.
    std::string_view ToString() const;
    // Hands the coroutine over (to the scheduler).
    std::coroutine_handle<RoutinePromise> Release() { return std::exchange(m_handle, {}); }

    // Awaiting a routine runs it at once, nested in the awaiting one, which resumes when it ends.
    bool await_ready() const noexcept { return !m_handle; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> i_parent);
    void await_resume() const noexcept {}

private:
    std::coroutine_handle<RoutinePromise> m_handle;
};

class RoutinePromise
{
public:
    // The default argument is read where the coroutine starts, so it names the coroutine's function.
#if defined(__cpp_lib_source_location)
    explicit RoutinePromise(std::source_location i_origin = std::source_location::current())
        : m_pFunction(i_origin.function_name())
    {
    }
#else
    // Compilers without source locations name every routine alike.
    RoutinePromise() : m_pFunction("Routine") {}
#endif
    Routine get_return_object()
    {
        return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept
    {
        return {};
    }
    struct FinalAwaiter
    {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> i_handle) noexcept;
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept
    {
        return {};
    }
    void return_void() {}
    void unhandled_exception();

    RoutineRecord* Record() const
    {
        return m_pRecord;
    }
    const char* Function() const
    {
        return m_pFunction;
    }

private:
    friend class Routine;
    friend class RoutineScheduler;
    RoutineRecord* m_pRecord = nullptr;
    std::coroutine_handle<RoutinePromise> m_parent;
    const char* m_pFunction;
};

// Names a started routine; it reads as not running once the routine ended or was stopped.
// co_await it inside another routine to wait until it ends.
class RoutineHandle
{
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t i_id) : m_id(i_id) {}

    bool IsNull() const { return m_id == 0; }
    std::uint64_t Id() const { return m_id; }
    bool IsRunning() const;
    explicit operator bool() const { return m_id != 0; }
    bool operator==(const RoutineHandle&) const = default;

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(std::coroutine_handle<RoutinePromise> i_handle) const;
    void await_resume() const noexcept {}

private:
    std::uint64_t m_id = 0;
};

// Resumes in the next frame's routine phase (after Update).
struct NextFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> i_handle) const;
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame (after LateUpdate); from inside the end-of-frame phase, at the next one.
struct WaitForEndOfFrame
{
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> i_handle) const;
    void await_resume() const noexcept {}
};

// Waits this many seconds of scaled game time (at least one frame).
struct WaitForSeconds
{
    explicit WaitForSeconds(float i_fSeconds) : m_fSeconds(i_fSeconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> i_handle) const;
    void await_resume() const noexcept {}
    float m_fSeconds;
};

// Waits this many seconds of real time, whatever the time scale (at least one frame).
struct WaitForSecondsRealtime
{
    explicit WaitForSecondsRealtime(float i_fSeconds) : m_fSeconds(i_fSeconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> i_handle) const;
    void await_resume() const noexcept {}
    float m_fSeconds;
};

// Goes on at once when the predicate already holds, else checks it in each frame's routine phase.
struct WaitUntil
{
    explicit WaitUntil(std::function<bool()> i_predicate) : m_predicate(std::move(i_predicate)) {}
    bool await_ready() const { return m_predicate(); }
    void await_suspend(std::coroutine_handle<RoutinePromise> i_handle);
    void await_resume() const noexcept {}
    std::function<bool()> m_predicate;
};

// Goes on once the predicate stops holding; the counterpart of WaitUntil.
struct WaitWhile
{
    explicit WaitWhile(std::function<bool()> i_predicate) : m_predicate(std::move(i_predicate)) {}
    bool await_ready() const { return !m_predicate(); }
    void await_suspend(std::coroutine_handle<RoutinePromise> i_handle);
    void await_resume() const noexcept {}
    std::function<bool()> m_predicate;
};

} // namespace engine
