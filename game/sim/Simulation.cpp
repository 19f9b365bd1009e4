/*
 * Runs a session of the core scene from start to quit and turns its end state into a summary, then
 * into text. RunSimulation builds the runner, puts SimulationAnalytics in front of the game's
 * analytics and opens the scene; PlayCoreScene waits for the start, plays, and reads the profile
 * and the board while they still exist. The event figures are filled in only after the quit.
 * PlayCoreScene divides by the frame step without testing it, so settings must have passed
 * CheckSimulationSettings first.
 */
#include "game/sim/Simulation.h"

#include "engine/log/Console.h"
#include "engine/object/Services.h"
#include "engine/time/Time.h"
#include "game/board/ElementManager.h"
#include "game/core/CoreScene.h"
#include "game/core/GameManager.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/PlayerProfile.h"
#include "game/sim/SimplePlayer.h"
#include "game/store/StoreManager.h"

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>

namespace
{
constexpr int kStartFrames = 5;

// Sums the store's counts over the levels, or gives 0 without a store. PlayCoreScene takes the
// difference of two calls, so purchases already counted before the play are left out.
int Purchases()
{
    const StoreManager* store = StoreManager::Instance();
    if (store == nullptr)
    {
        return 0;
    }
    std::uint64_t total = 0;
    for (const auto& [level, count] : store->Purchases())
    {
        total += count;
    }
    return static_cast<int>(total);
}

void TakeBoard(SimulationSummary& io_summary)
{
    const ElementManager& elements = *ElementManager::Instance();
    for (int line = 0; line < ElementManager::MAX_PER_LINE; ++line)
    {
        for (int row = 0; row < ElementManager::MAX_PER_ROW; ++row)
        {
            const LineRow cell(line, row);
            io_summary.m_board.push_back(elements.GetElementTypeAtTile(cell));
            const ElementScript* dish = elements.GetElementScriptAt(cell);
            io_summary.m_covered.push_back(dish != nullptr && dish->IsCovered());
        }
    }
}
} // namespace

void SimulationAnalytics::SetIntegerParameter(std::string_view i_id, int i_value)
{
    // The value is held until the step event comes, so the parameter must be set before the event
    // is sent. Setting 3 and then sending the event records 3; a second event with no new value
    // records 3 again.
    if (i_id == "MeasureId_FTUE_STEP")
    {
        m_iStep = i_value;
    }
    m_next.SetIntegerParameter(i_id, i_value);
}

void SimulationAnalytics::SetStringParameter(std::string_view i_id, std::string_view i_value)
{
    m_next.SetStringParameter(i_id, i_value);
}

void SimulationAnalytics::SetBooleanParameter(std::string_view i_id, bool i_value)
{
    m_next.SetBooleanParameter(i_id, i_value);
}

void SimulationAnalytics::SendEvent(std::string_view i_id)
{
    ++m_iEvents;
    if (i_id == "EventId_FtueStep")
    {
        m_tutorialSteps.push_back(m_iStep);
    }
    m_next.SendEvent(i_id);
}

bool CheckSimulationSettings(const SimulationSettings& i_settings)
{
    // The comparison is negated so that NaN, which fails every comparison, is refused too; the
    // lower bound of the frame step is tested in the same way.
    if (!(i_settings.m_dGameSeconds >= 0.0))
    {
        engine::Console::Error("Simulation: the game time must not be negative");
        return false;
    }
    // A longer frame would be cut to the engine's longest and the game time would fall short.
    if (!(i_settings.m_fFrame > 0.0f) || i_settings.m_fFrame > engine::Time::maximumDeltaTime())
    {
        engine::Console::Error("Simulation: the frame step must be more than 0 and at most " +
                               std::to_string(engine::Time::maximumDeltaTime()) + " s");
        return false;
    }
    return true;
}

std::optional<SimulationSummary> PlayCoreScene(engine::backend::HeadlessRunner& io_runner,
                                               const SimulationSettings& i_settings)
{
    if (!io_runner.StepUntil([]
                             { return GameManager::Instance() != nullptr && GameManager::Instance()->IsInitialised(); },
                             kStartFrames, i_settings.m_fFrame))
    {
        engine::Console::Error("Simulation: the core scene did not start");
        return std::nullopt;
    }
    // The purchase count and the clock are taken after the start and before the callback, so the
    // starting frames do not count as play.
    const int boughtBefore = Purchases();
    const double startTime = engine::Time::timeAsDouble();

    if (i_settings.m_onCoreStarted)
    {
        i_settings.m_onCoreStarted();
    }
    SimplePlayer player(io_runner, i_settings.m_fFrame);
    // Part of a frame is played as a whole one: 1.1 s at frames of 0.5 s gives 2.2, so 3 frames.
    // The small amount taken off keeps a rounding error from adding a frame: a quotient of
    // 1200.0000001 stays at 1200 instead of becoming 1201.
    player.Play(static_cast<std::int64_t>(std::ceil(i_settings.m_dGameSeconds / i_settings.m_fFrame - 1e-6)));

    const PlayerProfile& profile = *PlayerProfile::Instance();
    SimulationSummary summary;
    summary.m_dGameSeconds = engine::Time::timeAsDouble() - startTime;
    summary.m_iTileLevel = profile.TileLevel();
    summary.m_iHighestDish = profile.ElementLevel();
    summary.m_sGold = profile.GetGoldForDisplay();
    summary.m_iDishesBought = Purchases() - boughtBefore;
    TakeBoard(summary);
    return summary;
}

std::optional<SimulationSummary> RunSimulation(const SimulationSettings& i_settings)
{
    engine::backend::HeadlessSettings runnerSettings;
    runnerSettings.m_randomSeed = i_settings.m_seed;
    engine::backend::HeadlessRunner runner(runnerSettings);
    // Published in the run's own engine; it ends before the engine does.
    SimulationAnalytics analytics(GameAnalytics::Get());
    // Locals are destroyed in reverse order: the token goes first, then the analytics it refers
    // to, then the runner. Keep the declarations in this order.
    const engine::ServiceToken analyticsPublication = engine::Publish<IGameAnalytics>(&analytics);
    if (!CheckSimulationSettings(i_settings))
    {
        return std::nullopt;
    }
    CoreScene::Register();
    CoreScene::PlaceProfileServices();
    if (!runner.OpenScene(CoreScene::kName))
    {
        engine::Console::Error("Simulation: the core scene did not start");
        return std::nullopt;
    }
    std::optional<SimulationSummary> summary = PlayCoreScene(runner, i_settings);
    // The quit also runs when the play gave no summary. It must follow PlayCoreScene, which reads
    // the live profile and board.
    runner.Quit();
    if (summary)
    {
        // Read after Quit, so events sent while quitting are counted as well.
        summary->m_iEventsSent = analytics.Events();
        summary->m_tutorialSteps = analytics.TutorialSteps();
    }
    return summary;
}

std::string FormatSummary(const SimulationSummary& i_summary)
{
    std::ostringstream out;
    out << "game time      " << std::fixed << std::setprecision(1) << i_summary.m_dGameSeconds << " s\n"
        << "tile level     " << i_summary.m_iTileLevel << '\n'
        << "highest dish   " << i_summary.m_iHighestDish << '\n'
        << "gold           " << (i_summary.m_sGold.empty() ? "0" : i_summary.m_sGold) << '\n'
        << "dishes bought  " << i_summary.m_iDishesBought << '\n'
        << "events sent    " << i_summary.m_iEventsSent << '\n'
        << "tutorial steps ";
    for (std::size_t i = 0; i < i_summary.m_tutorialSteps.size(); ++i)
    {
        out << (i == 0 ? "" : " ") << i_summary.m_tutorialSteps[i];
    }
    out << (i_summary.m_tutorialSteps.empty() ? "none\n" : "\n") << "board (level, * covered, . free, blank no tile)\n";
    for (std::size_t index = 0; index < i_summary.m_board.size(); ++index)
    {
        // A covered dish of level 7 becomes "7*" and is padded on the left to five characters,
        // which keeps the columns straight.
        const int cell = i_summary.m_board[index];
        std::string text = cell == ElementManager::kNoTile ? ""
                           : cell == ElementManager::kFree ? "."
                                                           : std::to_string(cell);
        // Only a dish can carry the star, and the size test lets a summary with fewer cover flags
        // than cells be printed.
        if (cell >= 0 && index < i_summary.m_covered.size() && i_summary.m_covered[index])
        {
            text += '*';
        }
        out << std::setw(5) << text;
        // The line ends after each MAX_PER_ROW cells, which gives back the lines that TakeBoard
        // laid end to end.
        if ((index + 1) % ElementManager::MAX_PER_ROW == 0)
        {
            out << '\n';
        }
    }
    return out.str();
}
