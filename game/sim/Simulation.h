#pragma once

#include "engine/backend/HeadlessRunner.h"
#include "game/economy/GameAnalytics.h"
#include "game/sim/SimplePlayer.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SimulationSettings
{
    std::uint32_t m_seed = engine::backend::HeadlessSettings{}.m_randomSeed;
    double m_dGameSeconds = 600.0;
    float m_fFrame = engine::backend::HeadlessRunner::kDefaultFrame;
    // When set, called once the core scene has started, just before the play (a tool adds its observers).
    std::function<void()> m_onCoreStarted;
};

// Where a simulated session ended, as the game shows it.
struct SimulationSummary
{
    double m_dGameSeconds = 0.0;
    int m_iTileLevel = 0;
    // The highest dish level reached.
    int m_iHighestDish = 0;
    std::string m_sGold;
    int m_iDishesBought = 0;
    int m_iEventsSent = 0;
    // The first-time tutorial's steps reported ("EventId_FtueStep"), in order.
    std::vector<int> m_tutorialSteps;
    // Per cell, line by line: -2 no tile, -1 free, else the dish level; and whether a dish is covered.
    std::vector<int> m_board;
    std::vector<bool> m_covered;

    bool operator==(const SimulationSummary&) const = default;
};

// Opens the core scene on the current data folder (fresh or saved), lets a SimplePlayer play it for the
// game time at fixed frames and quits, which saves. Null (and a log line) when the game time is negative,
// the frame is not positive or longer than the engine's longest frame, or the scene did not start. Events
// go on to the game's analytics front and are counted on the way, the tutorial's steps kept.
std::optional<SimulationSummary> RunSimulation(const SimulationSettings& i_settings);

// Passes every report on to the front it wraps, counting the events and keeping the tutorial steps reported.
class SimulationAnalytics final : public IGameAnalytics
{
public:
    explicit SimulationAnalytics(IGameAnalytics& io_next) : m_next(io_next) {}
    void SetIntegerParameter(std::string_view i_id, int i_value) override;
    void SetStringParameter(std::string_view i_id, std::string_view i_value) override;
    void SetBooleanParameter(std::string_view i_id, bool i_value) override;
    void SendEvent(std::string_view i_id) override;

    int Events() const { return m_iEvents; }
    const std::vector<int>& TutorialSteps() const { return m_tutorialSteps; }

private:
    IGameAnalytics& m_next;
    int m_iEvents = 0;
    int m_iStep = 0;
    std::vector<int> m_tutorialSteps;
};

// Whether the settings can be played (else a log line): game time not negative, frame more than 0 and at most
// the engine's longest frame.
bool CheckSimulationSettings(const SimulationSettings& i_settings);

// On a runner that is opening the core scene: waits for its game manager, then lets a SimplePlayer play it for
// the game time and takes the summary before the quit (events not counted). Null (and a log line) when the
// core scene did not start.
std::optional<SimulationSummary> PlayCoreScene(engine::backend::HeadlessRunner& io_runner,
                                               const SimulationSettings& i_settings);

// A few lines: game time, tile level, highest dish, gold, dishes bought, events sent, tutorial steps and the
// board.
std::string FormatSummary(const SimulationSummary& i_summary);
