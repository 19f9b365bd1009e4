/*
 * Ties C++20 coroutines to the scheduler through one RoutineRecord shared by a whole chain of
 * nested routines. The waits go through BeginWait, which notes in that record what is awaited and
 * which frame to resume, then leave the coroutine suspended until the scheduler finds the wait
 * due. Awaiting a nested Routine, or finishing one, instead passes control straight between parent
 * and child. Once the record is marked stopped, no such handover happens and control falls back to
 * the scheduler.
 */
#include "engine/routine/Routine.h"

#include "engine/log/GuardedCall.h"
#include "engine/object/AsyncOperation.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/time/Time.h"

namespace engine
{

namespace
{

RoutineRecord* RecordOf(std::coroutine_handle<RoutinePromise> i_handle)
{
    return i_handle.promise().Record();
}

// Common part of every wait: what to wait for and the first frame that may end it.
RoutineRecord* BeginWait(std::coroutine_handle<RoutinePromise> i_handle, ERoutineWait i_eWait)
{
    RoutineRecord* record = RecordOf(i_handle);
    // A promise has a record only once it was started or awaited by a routine that has one;
    // otherwise no wait is noted.
    if (record == nullptr)
    {
        return nullptr;
    }
    const RoutineScheduler& scheduler = *record->m_pScheduler;
    record->m_eWait = i_eWait;
    // If A awaits B and B waits, B is the frame to resume, not the root A.
    record->m_leaf = i_handle;
    const int frame = scheduler.clock().frameCount();
    if (i_eWait == ERoutineWait::EndOfFrame)
    {
        // Begun before the end-of-frame phase of frame 10, the wait may end in frame 10; begun
        // inside it, in 11.
        record->m_iEarliestFrame = scheduler.InEndOfFrame() ? frame + 1 : frame;
    }
    else
    {
        // Even a wait of zero seconds begun in frame 10 lasts until frame 11.
        record->m_iEarliestFrame = frame + 1;
    }
    return record;
}

} // namespace

Routine& Routine::operator=(Routine&& io_other) noexcept
{
    // Without this check a self-move would destroy the frame and keep its dangling handle.
    if (this != &io_other)
    {
        if (m_handle)
        {
            m_handle.destroy();
        }
        m_handle = std::exchange(io_other.m_handle, {});
    }
    return *this;
}

std::string_view Routine::ToString() const
{
    return m_handle ? std::string_view(m_handle.promise().Function()) : std::string_view();
}

Routine::~Routine()
{
    if (m_handle)
    {
        m_handle.destroy();
    }
}

std::coroutine_handle<> Routine::await_suspend(std::coroutine_handle<RoutinePromise> i_parent)
{
    RoutineRecord* record = RecordOf(i_parent);
    if (record == nullptr || record->m_bStopped)
    {
        // The chain was stopped while it ran: suspend here; the scheduler destroys the frames.
        return std::noop_coroutine();
    }
    RoutinePromise& child = m_handle.promise();
    // Sharing the record makes a wait, stop or failure in the child act on the whole chain.
    child.m_pRecord = record;
    child.m_parent = i_parent;
    record->m_eWait = ERoutineWait::None;
    record->m_leaf = m_handle;
    return m_handle;
}

std::coroutine_handle<>
RoutinePromise::FinalAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> i_handle) noexcept
{
    RoutinePromise& promise = i_handle.promise();
    RoutineRecord* record = promise.m_pRecord;
    if (promise.m_parent && record != nullptr && !record->m_bStopped)
    {
        record->m_leaf = promise.m_parent;
        return promise.m_parent;
    }
    // Reached by a root or a stopped chain; the frame stays suspended at its end, so the scheduler
    // can still query and destroy it.
    return std::noop_coroutine();
}

void RoutinePromise::unhandled_exception()
{
    // The coroutine has caught what its body threw; it takes the guarded call's way to the console.
    detail::LogCurrentException("routine");
    // A failure ends the whole chain, not just the nested routine that threw; it never resumes.
    if (m_pRecord != nullptr)
    {
        // Final suspend runs next and sees this flag, so the parent is not resumed.
        m_pRecord->m_bStopped = true;
    }
}

bool RoutineHandle::IsRunning() const
{
    const RoutineScheduler* scheduler = CurrentRoutineScheduler();
    return m_id != 0 && scheduler != nullptr && scheduler->IsRunning(m_id);
}

void RoutineHandle::await_suspend(std::coroutine_handle<RoutinePromise> i_handle) const
{
    if (RoutineRecord* record = BeginWait(i_handle, ERoutineWait::Routine))
    {
        // An id stays valid to look up after the awaited record is erased; it then reads as ended.
        record->m_awaitedRoutine = m_id;
    }
}

void NextFrame::await_suspend(std::coroutine_handle<RoutinePromise> i_handle) const
{
    BeginWait(i_handle, ERoutineWait::NextFrame);
}

void WaitForEndOfFrame::await_suspend(std::coroutine_handle<RoutinePromise> i_handle) const
{
    BeginWait(i_handle, ERoutineWait::EndOfFrame);
}

void WaitForSeconds::await_suspend(std::coroutine_handle<RoutinePromise> i_handle) const
{
    if (RoutineRecord* record = BeginWait(i_handle, ERoutineWait::GameSeconds))
    {
        // At time 12.0 a wait of 0.5 ends in the first routine phase where the clock reads 12.5 or
        // more.
        record->m_dUntil = record->m_pScheduler->clock().time() + m_fSeconds;
    }
}

void WaitForSecondsRealtime::await_suspend(std::coroutine_handle<RoutinePromise> i_handle) const
{
    if (RoutineRecord* record = BeginWait(i_handle, ERoutineWait::RealSeconds))
    {
        record->m_dUntil = record->m_pScheduler->clock().realtimeSinceStartup() + m_fSeconds;
    }
}

void WaitUntil::await_suspend(std::coroutine_handle<RoutinePromise> i_handle)
{
    if (RoutineRecord* record = BeginWait(i_handle, ERoutineWait::Predicate))
    {
        record->m_predicate = std::move(m_predicate);
        // The wait ends when the predicate's result differs from m_bWhile, so here on true.
        record->m_bWhile = false;
    }
}

void WaitWhile::await_suspend(std::coroutine_handle<RoutinePromise> i_handle)
{
    if (RoutineRecord* record = BeginWait(i_handle, ERoutineWait::Predicate))
    {
        record->m_predicate = std::move(m_predicate);
        record->m_bWhile = true;
    }
}

void AsyncOperation::await_suspend(std::coroutine_handle<RoutinePromise> i_handle) const
{
    if (RoutineRecord* record = BeginWait(i_handle, ERoutineWait::AsyncOperation))
    {
        // The record's shared pointer keeps the state alive until the routine resumes or its
        // record is erased.
        record->m_operation = m_state;
    }
}

} // namespace engine
