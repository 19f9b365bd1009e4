#pragma once

#include "core/toolbox/logging/IBriskoLoggerUser.h"
#include "engine/routine/Routine.h"

#include <array>
#include <cstddef>
#include <vector>

// The slots of the boot's loading progress. A scene load at list index i uses slot LoadSceneFirst + i.
enum class ELoadingProgress : int
{
    Profile = 0,
    AssetBundleDownloader = 1,
    MinVersionCheck = 2,
    InitializeAds = 3,
    CloudSync = 4,
    LoadGameManagers = 5,
    LoadSceneMeta = 6,
    LoadSceneFirst = 6,
    Count = 7,
};

struct LoadingProgressWeightings
{
    static constexpr std::array<float, 7> s_loadingProgressWeightings{1.0f, 3.0f, 1.0f, 1.0f, 2.0f, 0.1f, 2.0f};
};

// Weighted progress of several steps: each slot holds a weight and a progress of 0 to 1.
class LoadingProgressTracker : public Brisko::Toolbox::Logging::IBriskoLoggerUser
{
public:
    struct TProgress
    {
        float weighting = 0.0f;
        float progress = 0.0f;
    };

    explicit LoadingProgressTracker(std::size_t i_slots) : m_progress(i_slots) {}

    std::string GetLoggerUserTypeName() const override { return "LoadingProgressTracker"; }

    std::size_t SlotCount() const { return m_progress.size(); }
    // A slot outside the list is refused with an error.
    void SetWeighting(std::size_t i_slot, float i_weight);
    // A value below the slot's progress is stored with a warning.
    void SetProgress(std::size_t i_slot, float i_value);
    void SetProgress(ELoadingProgress i_eSlot, float i_value)
    {
        SetProgress(static_cast<std::size_t>(i_eSlot), i_value);
    }
    float GetProgress(std::size_t i_slot) const;
    // Sum of progress times weight over the sum of the weights, clamped to 0..1; 0 without weight.
    float GetOverallProgress() const;

private:
    bool IsSlot(std::size_t i_slot) const;

    std::vector<TProgress> m_progress;
};

// Progress for a network step whose length is unknown: it grows with real time, reaching 70 % of the
// stage's share at the estimated duration and approaching, never reaching, 100 % afterwards.
class FakeProgressForNetworkTask
{
public:
    FakeProgressForNetworkTask(LoadingProgressTracker& io_tracker, std::size_t i_slot, int i_numStages = 1)
        : m_progressTracker(io_tracker), m_progressTrackerIndex(i_slot), m_numStages(i_numStages)
    {
    }

    // Asserts 0 <= stage < stages and an estimate above 0.01 s.
    void SetStage(int i_stage, float i_estimatedSeconds);
    // The share of a stage reached after t estimated durations: 0.7 t up to 1, then 1 - 0.3 / t.
    static float ProgressAt(float i_t);
    // Writes the slot each frame once a stage is set; run it as a routine and stop it when the step ends.
    engine::Routine ProgressRoutine();

private:
    LoadingProgressTracker& m_progressTracker;
    std::size_t m_progressTrackerIndex;
    int m_numStages;
    int m_stage = -1;
    float m_stageEstimatedDuration = 5.0f;
};
