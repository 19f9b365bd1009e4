#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"

#include <memory>
#include <string>
#include <vector>

// What a long simulated session shows of the game's pace, in game seconds of play from the recorder's start.
struct PaceReport
{
    static constexpr double kNotReached = -1.0;

    // Per dish level (0 to 39) and tile level (0 to 35): when it was first reached, or kNotReached.
    std::vector<double> m_dishReached;
    std::vector<double> m_tileReached;
    // Per dish level, when it was first reached: the tile level and the experience gathered in the run (since
    // the start or the last prestige).
    std::vector<int> m_dishTile;
    std::vector<long long> m_dishExperience;
    // When each prestige ended.
    std::vector<double> m_prestiges;
    double m_dPlayed = 0.0;
    // Play with a free cell, nothing to merge or uncover and no store item the wallet allows: the player can
    // only tap the spawner and wait for gold.
    double m_dWaitingForGold = 0.0;
    // The longest span in which the board was full with nothing to merge and nothing covered.
    double m_dLongestStuck = 0.0;
    // Finished coin-doubler adverts, and mystery dishes touched (each opens the mystery popup).
    int m_iDoublerAdverts = 0;
    int m_iMysteryDishesOpened = 0;
    // The record of a span of play, [m_dTraceFrom, m_dTraceTo): each purchase, dish level, tile level, prestige
    // and return from away with the wallet, and every kTraceEvery seconds the wallet and the income. Empty
    // unless the span is set.
    static constexpr double kTraceEvery = 10.0;
    double m_dTraceFrom = kNotReached;
    double m_dTraceTo = kNotReached;
    std::vector<std::string> m_trace;
};

// The report as text: one line per level reached (time and the step from the level before), then the totals.
std::string FormatPaceReport(const PaceReport& i_report);

// Placed in the core scene for a session: looks at the profile, the board and the store every kSampleSeconds
// of game time and fills a report that outlives it.
class PaceRecorder : public engine::Component
{
    ENGINE_COMPONENT(PaceRecorder, "PaceRecorder")

public:
    static constexpr double kSampleSeconds = 0.5;

    void SetReport(std::shared_ptr<PaceReport> i_report) { m_report = std::move(i_report); }

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;

private:
    void Sample();
    // Experience gathered in the run: the table's amounts of the tile levels left, and the experience held.
    long long GatheredExperience() const;
    bool Tracing() const;
    // One line of the trace: the time, what happened, then the wallet, income per second, dish and tile level,
    // prestiges and doubler time.
    void Trace(const std::string& i_what);

    std::shared_ptr<PaceReport> m_report;
    double m_dSinceSample = 0.0;
    double m_dStuckSince = -1.0;
    unsigned m_uPrestiges = 0;
    engine::Subscription m_fastCoin;
    engine::Subscription m_mystery;
    engine::Subscription m_purchase;
    double m_dLastTrace = PaceReport::kNotReached;
    int m_iTracedDish = -1;
    int m_iTracedTile = -1;
};
