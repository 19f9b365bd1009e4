#pragma once

#include "engine/backend/HeadlessRunner.h"
#include "game/board/LineRow.h"

#include <cstdint>

namespace engine
{
class Button;
class GameObject;
} // namespace engine

// Where the cell's tile is on the screen, through the main camera; the origin when there is no camera or board.
engine::Vector2 CellOnScreen(LineRow i_cell);

// The simulated player's hand while a first-time tutorial runs: it does what the step's finger asks (the
// welcome's next button, a tap on each tutorial dish, the drag of the second onto the first, the spawner, the
// store button, then a buy button) and otherwise waits for the step to move on. From the end of the first part
// until the store part begins it leaves the board to the player; popups are the player's too. The cells are
// touched through the main camera and the buttons on the canvas through the event system, the store's list dragged
// until the buy button shows.
class TutorialPlayer
{
public:
    static constexpr int kTapFrames = 2;
    static constexpr int kDragFrames = 4;
    static constexpr int kScrollFrames = 3;
    static constexpr int kMaxScrollDrags = 12;

    TutorialPlayer(engine::backend::HeadlessRunner& io_runner, float i_fFrame);
    TutorialPlayer(const TutorialPlayer&) = delete;
    TutorialPlayer& operator=(const TutorialPlayer&) = delete;

    // Takes the player's turn while a tutorial step is under way; false when there is none to follow. Steps
    // the frames it needs, counting them in io_frames, never beyond i_end.
    bool Think(std::int64_t& io_frames, std::int64_t i_end);
    // Drags the store's list until the button lies inside its viewport, then touches it.
    void TouchStoreButton(const engine::Button& i_button, std::int64_t& io_frames, std::int64_t i_end);

private:
    bool Step(std::int64_t& io_frames, std::int64_t i_end);
    void TapCell(LineRow i_cell, std::int64_t& io_frames, std::int64_t i_end);
    void DragCell(LineRow i_from, LineRow i_to, std::int64_t& io_frames, std::int64_t i_end);
    void TouchButton(const engine::GameObject* i_button, std::int64_t& io_frames, std::int64_t i_end);
    static engine::Button* TutorialBuyButton();
    // One drag of the store's list that brings the button towards the viewport's middle; false when it is
    // inside already or the list did not move.
    bool ScrollTowards(const engine::Button& i_button, std::int64_t& io_frames, std::int64_t i_end);

    engine::backend::HeadlessRunner& m_runner;
    float m_fFrame;
};
