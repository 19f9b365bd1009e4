/*
 * Combines the progress of weighted slots into one figure and animates a slot for a step of
 * unknown length. SetStage only records the stage and its estimate; ProgressRoutine, resumed at
 * the end of each frame, notices the change, restarts its clock and writes through SetProgress. It
 * holds the tracker by reference, so the tracker must outlive the routine.
 */
#include "shell/boot/LoadingProgress.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/time/Time.h"

#include <algorithm>

using Brisko::Toolbox::Logging::BriskoLogger;

bool LoadingProgressTracker::IsSlot(std::size_t i_slot) const
{
    if (i_slot < m_progress.size())
    {
        return true;
    }
    BriskoLogger::LogErrorFmt(this, "Progress slot {0} is outside the {1} slots", static_cast<int>(i_slot),
                              static_cast<int>(m_progress.size()));
    return false;
}

void LoadingProgressTracker::SetWeighting(std::size_t i_slot, float i_weight)
{
    if (IsSlot(i_slot))
    {
        m_progress[i_slot].weighting = i_weight;
    }
}

void LoadingProgressTracker::SetProgress(std::size_t i_slot, float i_value)
{
    if (!IsSlot(i_slot))
    {
        return;
    }
    TProgress& entry = m_progress[i_slot];
    if (i_value < entry.progress)
    {
        BriskoLogger::LogWarningFmt(this, "Negative progress (index: {0} from {1} to {2})", static_cast<int>(i_slot),
                                    entry.progress, i_value);
    }
    entry.progress = i_value;
}

float LoadingProgressTracker::GetProgress(std::size_t i_slot) const
{
    return i_slot < m_progress.size() ? m_progress[i_slot].progress : 0.0f;
}

float LoadingProgressTracker::GetOverallProgress() const
{
    float weights = 0.0f;
    float sum = 0.0f;
    for (const TProgress& entry : m_progress)
    {
        weights += entry.weighting;
        // Weights 1 and 3 with progress 1 and 0.5 give 2.5 / 4 = 0.625.
        sum += entry.progress * entry.weighting;
    }
    // Slots start with weight 0, so this avoids dividing by zero before any weighting is set.
    if (weights < 0.0001f)
    {
        return 0.0f;
    }
    return std::clamp(sum / weights, 0.0f, 1.0f);
}

void FakeProgressForNetworkTask::SetStage(int i_stage, float i_estimatedSeconds)
{
    BriskoLogger::Assert(i_stage >= 0 && i_stage < m_numStages, "FakeProgressForNetworkTask",
                         "Stage is outside the stages");
    BriskoLogger::Assert(i_estimatedSeconds > 0.01f, "FakeProgressForNetworkTask",
                         "Estimated duration must be above 0.01 s");
    m_stage = i_stage;
    m_stageEstimatedDuration = i_estimatedSeconds;
}

float FakeProgressForNetworkTask::ProgressAt(float i_t)
{
    // Both branches give 0.7 at t = 1, so the curve has no jump; t = 2 gives 0.85.
    return i_t <= 1.0f ? 0.7f * i_t : 1.0f - 0.3f / i_t;
}

engine::Routine FakeProgressForNetworkTask::ProgressRoutine()
{
    int stage = -1;
    double startTime = 0.0;
    // Both values start at -1, so this waits for the first SetStage; writing earlier would use
    // stage -1 in the sum below.
    while (stage == m_stage)
    {
        co_await engine::WaitForEndOfFrame();
    }
    while (true)
    {
        const double now = engine::Time::realtimeSinceStartupAsDouble();
        // Setting the same stage again changes the estimate but keeps the running clock.
        if (m_stage != stage)
        {
            stage = m_stage;
            startTime = now;
        }
        const float t =
            m_stageEstimatedDuration > 0.0f ? static_cast<float>(now - startTime) / m_stageEstimatedDuration : 0.0f;
        const float p = m_stageEstimatedDuration > 0.0f ? ProgressAt(t) : 0.0f;
        // At its estimated duration, stage 1 of 2 gives (0.7 + 1) / 2 = 0.85.
        m_progressTracker.SetProgress(m_progressTrackerIndex,
                                      (p + static_cast<float>(m_stage)) / static_cast<float>(m_numStages));
        co_await engine::WaitForEndOfFrame();
    }
}
