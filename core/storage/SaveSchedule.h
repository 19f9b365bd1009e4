#pragma once

#include "core/storage/DeviceStorageTypes.h"

#include <functional>
#include <optional>

namespace Brisko::Toolbox::DeviceStorage
{

// The clock a schedule counts its interval and its retry delays on.
enum class ESaveClock
{
    GameTime,     // scaled and capped frame time: stops while the game's time scale is 0
    UnscaledTime, // frame time, neither scaled nor capped
    RealTime,     // real seconds since start-up, time in the background included
};

// The answer of an owner's write.
enum class ESaveOutcome
{
    Saved,
    // Nothing needed writing: settled as saved, and not reported to the gate.
    NothingToSave,
    // Not allowed now (writes banned, or the owner's own condition unmet): asked again when next due.
    NotNow,
    // The write failed: retried after the back-off.
    Failed,
};

// What an owner's write answers: its outcome, or a write handed to a writer thread together with the means to
// collect its outcome (Saved or Failed), which waits for the writer when it is not done.
class SaveResult
{
public:
    using CollectFn = std::function<ESaveOutcome()>;

    // An owner's write answers its outcome as it stands.
    SaveResult(ESaveOutcome i_outcome) : m_outcome(i_outcome) {}
    static SaveResult HandedOver(CollectFn i_collect);

    [[nodiscard]] bool IsHandedOver() const { return static_cast<bool>(m_collect); }
    // The outcome, once: a handed-over write is waited for.
    ESaveOutcome Collect();

private:
    ESaveOutcome m_outcome = ESaveOutcome::Saved;
    CollectFn m_collect;
};

// When a record is written.
struct SavePolicy
{
    static constexpr float kFirstRetrySeconds = 1.0f;
    static constexpr float kMaxRetrySeconds = 60.0f;

    ESaveClock clock = ESaveClock::GameTime;
    // Seconds between periodic saves; 0 writes a changed record at the next frame.
    float intervalSeconds = 0.0f;
    // The periodic save writes the record also when nothing marked it changed.
    bool bSaveWhenClean = false;
    bool bSaveOnPause = false;
    bool bSaveOnQuit = false;
    // A failed save waits the first delay, then twice as long each time up to the last.
    float firstRetrySeconds = kFirstRetrySeconds;
    float maxRetrySeconds = kMaxRetrySeconds;
};

// Owns when one record is saved: its changed flag, the periodic or next-frame save, the saves on
// pause and at quit, and the retry of a failed save. With a storage user it asks the storage gate
// before each write and reports each write to it. Nothing is saved before Begin (the owner has
// loaded its record). Main thread only; the owner calls Tick from its frame update and passes on
// its pause and quit.
//
// A write its owner hands to a writer thread (SaveResult::HandedOver) from Tick counts at the owner's next Tick,
// one frame later, waited for then when the writer is not done: the record as it stood is on its way, so a change
// after the hand-over marks it changed again, and a failure counts from the frame of the hand-over. Pause, quit,
// SaveNow and destruction wait for a write in flight; SaveNow waits for its own write too.
class SaveSchedule
{
public:
    using WriteFn = std::function<SaveResult()>;

    SaveSchedule(SavePolicy i_policy, WriteFn i_write, IDeviceStorageUser* i_gateUser = nullptr);
    SaveSchedule(const SaveSchedule&) = delete;
    SaveSchedule& operator=(const SaveSchedule&) = delete;
    ~SaveSchedule();

    const SavePolicy& Policy() const { return m_policy; }

    void MarkDirty() { m_bDirty = true; }
    [[nodiscard]] bool IsDirty() const { return m_bDirty; }
    // Drops the changed flag and any pending retry (a fresh record that matches what is stored).
    void MarkClean();
    // Marks the record changed and writes it at the next frame, whatever the interval.
    void SaveNextFrame();

    // Starts the schedule: the first periodic save is one interval from now.
    void Begin();
    [[nodiscard]] bool HasBegun() const { return m_bBegun; }
    [[nodiscard]] bool IsRetryPending() const { return m_fRetryDelay > 0.0f; }
    [[nodiscard]] bool IsWriteInFlight() const { return m_inFlight.has_value(); }

    void Tick();
    void OnPause(bool i_bPaused);
    void OnQuit();

    // Writes the record now, changed or not, begun or not; settles the flag and the back-off.
    ESaveOutcome SaveNow();

private:
    [[nodiscard]] double Now() const;
    [[nodiscard]] bool IsPeriodicSaveDue(double i_dNow) const;
    void SaveOnLeaving();
    [[nodiscard]] SaveResult Write();
    // Tick's save: a handed-over write is left in flight until the next Tick.
    void StartSave();
    void SettleInFlight();
    // i_bTakenEarlier: the write took the record at its hand-over, and a change since then stays marked.
    void Settle(ESaveOutcome i_outcome, double i_dStartedAt, bool i_bTakenEarlier);

    SavePolicy m_policy;
    WriteFn m_write;
    IDeviceStorageUser* m_pGateUser;
    bool m_bDirty = false;
    bool m_bSaveNextFrame = false;
    bool m_bBegun = false;
    double m_dNextPeriodicSave = 0.0;
    double m_dNextRetry = 0.0;
    float m_fRetryDelay = 0.0f;
    std::optional<SaveResult> m_inFlight;
    double m_dInFlightSince = 0.0;
};

} // namespace Brisko::Toolbox::DeviceStorage
