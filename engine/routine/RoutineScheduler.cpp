#include "engine/routine/RoutineScheduler.h"

#include "engine/log/GuardedCall.h"
#include "engine/object/AsyncOperation.h"
#include "engine/object/Component.h"
#include "engine/object/Engine.h"
#include "engine/time/Time.h"

#include <atomic>

namespace engine
{

namespace
{

// Ids are unique across engine instances, so a handle kept from an earlier engine never names a new routine.
std::atomic<std::uint64_t> s_nextRoutineId{0};

} // namespace

RoutineScheduler* CurrentRoutineScheduler()
{
    Engine* engine = Engine::Current();
    return engine != nullptr ? &engine->routines() : nullptr;
}

RoutineScheduler::~RoutineScheduler()
{
    StopAll();
}

RoutineHandle RoutineScheduler::Start(ObjectHandle i_owner, Routine i_routine)
{
    if (!i_routine.IsValid())
    {
        return {};
    }
    auto record = std::make_unique<RoutineRecord>();
    record->m_pScheduler = this;
    record->m_id = ++s_nextRoutineId;
    record->m_owner = i_owner;
    record->m_root = i_routine.Release();
    record->m_root.promise().m_pRecord = record.get();
    record->m_leaf = record->m_root;
    RoutineRecord& ref = *record;
    m_records.push_back(std::move(record));
    const RoutineHandle handle(ref.m_id);
    Resume(ref);
    if (m_iTickDepth == 0)
    {
        Compact();
    }
    return handle;
}

void RoutineScheduler::Resume(RoutineRecord& io_record)
{
    io_record.m_eWait = ERoutineWait::None;
    io_record.m_predicate = nullptr;
    io_record.m_operation.reset();
    io_record.m_bRunning = true;
    // What the body throws its promise logs and ends the routine with; this guard keeps anything else from
    // leaving the scheduler.
    if (!GuardedCall("routine", [&] { io_record.m_leaf.resume(); }))
    {
        io_record.m_bStopped = true;
    }
    io_record.m_bRunning = false;
    if (io_record.m_bStopped || io_record.m_root.done())
    {
        Finish(io_record);
    }
}

void RoutineScheduler::Finish(RoutineRecord& io_record)
{
    if (io_record.m_bDone)
    {
        return;
    }
    io_record.m_bDone = true;
    io_record.m_bStopped = true;
    // The predicate stays until the record is erased: Finish may be reached from inside it.
    // Destroying the root destroys the nested frames too: each lives in an awaiter of its parent's frame.
    auto root = std::exchange(io_record.m_root, {});
    io_record.m_leaf = {};
    if (root)
    {
        root.destroy();
    }
}

void RoutineScheduler::StopRecord(RoutineRecord& io_record)
{
    if (io_record.m_bDone)
    {
        return;
    }
    io_record.m_bStopped = true;
    if (!io_record.m_bRunning)
    {
        Finish(io_record);
    }
}

void RoutineScheduler::Stop(RoutineHandle i_handle)
{
    if (i_handle.IsNull())
    {
        return;
    }
    for (std::size_t i = 0; i < m_records.size(); ++i)
    {
        if (m_records[i]->m_id == i_handle.Id())
        {
            StopRecord(*m_records[i]);
            break;
        }
    }
    if (m_iTickDepth == 0)
    {
        Compact();
    }
}

void RoutineScheduler::StopAllFor(ObjectHandle i_owner)
{
    // Index loop: a frame's destructors may start new routines.
    for (std::size_t i = 0; i < m_records.size(); ++i)
    {
        if (m_records[i]->m_owner == i_owner)
        {
            StopRecord(*m_records[i]);
        }
    }
    if (m_iTickDepth == 0)
    {
        Compact();
    }
}

void RoutineScheduler::StopAll()
{
    for (std::size_t i = 0; i < m_records.size(); ++i)
    {
        StopRecord(*m_records[i]);
    }
    if (m_iTickDepth == 0)
    {
        Compact();
    }
}

bool RoutineScheduler::IsDue(RoutineRecord& io_record, EPhase i_phase)
{
    if (io_record.m_bDone || io_record.m_bStopped || io_record.m_bRunning)
    {
        return false;
    }
    if (m_clock.frameCount() < io_record.m_iEarliestFrame)
    {
        return false;
    }
    if (i_phase == EPhase::EndOfFrame)
    {
        return io_record.m_eWait == ERoutineWait::EndOfFrame;
    }
    switch (io_record.m_eWait)
    {
    case ERoutineWait::NextFrame:
        return true;
    case ERoutineWait::GameSeconds:
        return m_clock.time() >= io_record.m_dUntil;
    case ERoutineWait::RealSeconds:
        return m_clock.realtimeSinceStartup() >= io_record.m_dUntil;
    case ERoutineWait::Predicate:
    {
        if (!io_record.m_predicate)
        {
            return false;
        }
        // Counts as running: a stop from inside the predicate must not destroy the frame it may read.
        io_record.m_bRunning = true;
        bool holds = false;
        const bool checked = GuardedCall("routine wait predicate", [&] { holds = io_record.m_predicate(); });
        io_record.m_bRunning = false;
        if (!checked)
        {
            io_record.m_bStopped = true; // a predicate that throws ends its routine; Tick destroys the frames
            return false;
        }
        return holds != io_record.m_bWhile;
    }
    case ERoutineWait::AsyncOperation:
        return io_record.m_operation == nullptr || io_record.m_operation->m_bDone;
    case ERoutineWait::Routine:
        return !IsRunning(io_record.m_awaitedRoutine);
    case ERoutineWait::None:
    case ERoutineWait::EndOfFrame:
        return false;
    }
    return false;
}

void RoutineScheduler::Tick(EPhase i_phase)
{
    ++m_iTickDepth;
    m_bInEndOfFrame = i_phase == EPhase::EndOfFrame;
    // Routines started during the pass already ran to their first wait; they are not looked at again here.
    const std::size_t count = m_records.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        RoutineRecord& record = *m_records[i];
        const bool due = IsDue(record, i_phase);
        if (record.m_bStopped && !record.m_bRunning)
        {
            Finish(record); // stopped from inside its predicate
            continue;
        }
        if (!due)
        {
            continue;
        }
        const auto* owner = static_cast<const Component*>(Object::Resolve(record.m_owner));
        if (owner == nullptr)
        {
            StopRecord(record);
            continue;
        }
        if (owner->IsDestroyPendingOrDead())
        {
            continue; // stopped by the destruction at the frame's end
        }
        Resume(record);
    }
    m_bInEndOfFrame = false;
    if (--m_iTickDepth == 0)
    {
        Compact();
    }
}

bool RoutineScheduler::IsRunning(std::uint64_t i_id) const
{
    for (const auto& record : m_records)
    {
        if (record->m_id == i_id)
        {
            return !record->m_bDone && !record->m_bStopped;
        }
    }
    return false;
}

std::size_t RoutineScheduler::Count() const
{
    std::size_t count = 0;
    for (const auto& record : m_records)
    {
        count += record->m_bDone ? 0 : 1;
    }
    return count;
}

void RoutineScheduler::Compact()
{
    std::erase_if(m_records, [](const std::unique_ptr<RoutineRecord>& i_record)
                  { return i_record->m_bDone && !i_record->m_bRunning; });
}

} // namespace engine
