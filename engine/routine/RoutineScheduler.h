#pragma once

#include "engine/object/Object.h"
#include "engine/routine/Routine.h"

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine
{

class FrameClock;
struct AsyncOperationState;

enum class ERoutineWait
{
    None,
    NextFrame,
    EndOfFrame,
    GameSeconds,
    RealSeconds,
    Predicate,
    AsyncOperation,
    Routine,
};

// One started routine: its root coroutine (owned), the innermost nested coroutine to resume, and its wait.
struct RoutineRecord
{
    RoutineScheduler* m_pScheduler = nullptr;
    std::uint64_t m_id = 0;
    ObjectHandle m_owner;
    std::coroutine_handle<RoutinePromise> m_root;
    std::coroutine_handle<> m_leaf;

    ERoutineWait m_eWait = ERoutineWait::None;
    int m_iEarliestFrame = 0;
    double m_dUntil = 0.0;
    bool m_bWhile = false;
    std::function<bool()> m_predicate;
    std::shared_ptr<AsyncOperationState> m_operation;
    std::uint64_t m_awaitedRoutine = 0;

    bool m_bRunning = false;
    bool m_bStopped = false;
    bool m_bDone = false;
};

// Runs the routines of one engine. A routine resumes only from its wait's phase, in start order; a wait begun
// in a phase never resumes in that same phase. Stopping a routine that is not running destroys its frames at
// once; stopping a running one (from inside itself or a routine it started) marks it, and its frames are
// destroyed when control comes back to the scheduler: a stopped routine never resumes.
class RoutineScheduler
{
public:
    enum class EPhase
    {
        AfterUpdate,
        EndOfFrame,
    };

    explicit RoutineScheduler(const FrameClock& i_clock) : m_clock(i_clock) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine up to its first wait; null handle when the routine is empty.
    RoutineHandle Start(ObjectHandle i_owner, Routine i_routine);
    void Stop(RoutineHandle i_handle);
    void StopAllFor(ObjectHandle i_owner);
    void StopAll();
    void Tick(EPhase i_phase);

    bool IsRunning(std::uint64_t i_id) const;
    std::size_t Count() const;
    const FrameClock& clock() const { return m_clock; }
    bool InEndOfFrame() const { return m_bInEndOfFrame; }

private:
    void Resume(RoutineRecord& io_record);
    void StopRecord(RoutineRecord& io_record);
    void Finish(RoutineRecord& io_record);
    bool IsDue(RoutineRecord& io_record, EPhase i_phase);
    void Compact();

    const FrameClock& m_clock;
    std::vector<std::unique_ptr<RoutineRecord>> m_records;
    std::uint64_t m_nextId = 0;
    int m_iTickDepth = 0;
    bool m_bInEndOfFrame = false;
};

// The scheduler of the current engine (null with no engine).
RoutineScheduler* CurrentRoutineScheduler();

} // namespace engine
