#pragma once

#include "engine/backend/HeadlessRunner.h"
#include "game/board/LineRow.h"
#include "game/sim/OfferTaker.h"
#include "game/sim/TutorialPlayer.h"

#include <cstdint>
#include <optional>
#include <utility>

class StoreAssetScript;

// A player of the running core scene who looks at the board every kThinkSeconds of game time (whatever the
// frame step, so that long spans can be played at long frames at the same pace) and does the first
// thing that applies: closes the shown new-food or level-up popup by touching its close button, follows the
// first-time tutorial's step while one is under way (TutorialPlayer), uncovers
// a covered dish (mystery dishes and the rewarded offers are the OfferTaker's), merges two equal uncovered
// dishes, buys the dearest store item the wallet allows while the board has room (none below the spawned dish,
// and into the last free cell only a dish that has a partner there, so that the board never fills with no
// move), or taps the spawner. Board actions
// and popup closes are touches at screen positions (the cells through the main camera, the buttons on the
// HUD canvas); store and spawner actions are button presses. It owns every frame of the runner while it
// plays.
class SimplePlayer
{
public:
    static constexpr float kThinkSeconds = 0.5f;

    SimplePlayer(engine::backend::HeadlessRunner& io_runner, float i_fFrame);
    SimplePlayer(const SimplePlayer&) = delete;
    SimplePlayer& operator=(const SimplePlayer&) = delete;

    // Plays exactly this many frames more.
    void Play(std::int64_t i_frames);
    // Frames played so far.
    std::int64_t Frames() const { return m_iFrames; }

private:
    // Steps one frame unless the span is over; false when it was.
    bool Step(std::int64_t i_end);
    void Think(std::int64_t i_end);
    std::optional<LineRow> CoveredDish() const;
    std::optional<std::pair<LineRow, LineRow>> EqualPair() const;
    StoreAssetScript* AffordableItem(bool i_bByButton) const;
    void Tap(LineRow i_cell, std::int64_t i_end);
    void Drag(LineRow i_from, LineRow i_to, std::int64_t i_end);
    void Shop(std::int64_t i_end);
    engine::Vector2 ScreenOf(LineRow i_cell) const;

    bool ClosePopup(std::int64_t i_end);
    void TouchButton(const engine::GameObject& i_button, std::int64_t i_end);

    engine::backend::HeadlessRunner& m_runner;
    float m_fFrame;
    int m_iThinkFrames;
    OfferTaker m_offers{m_runner};
    std::int64_t m_iFrames = 0;
    TutorialPlayer m_tutorial;
};
