#pragma once

#include "engine/backend/HeadlessRunner.h"
#include "engine/event/Event.h"
#include "game/board/LineRow.h"
#include "game/core/CoreNeighbours.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

class SimNeighbours;
class StoreAssetScript;

// A player of the running core scene who looks at the board every ThinkFrames frames and does the first
// thing that applies: uncovers a covered dish (mystery dishes stay shut: nothing opens them), merges two
// equal uncovered dishes, buys the dearest store item the wallet allows while the board has room, or
// taps the spawner. Board actions are touches at the cells' screen positions through the main camera;
// store and spawner actions are button presses. It owns every frame of the runner while it plays.
class SimplePlayer
{
public:
    static constexpr int kThinkFrames = 30;

    // The neighbours are the ones registered for the scene; the player closes their popups.
    SimplePlayer(engine::backend::HeadlessRunner& io_runner, SimNeighbours& io_neighbours, float i_fFrame);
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

    engine::backend::HeadlessRunner& m_runner;
    SimNeighbours& m_neighbours;
    float m_fFrame;
    std::int64_t m_iFrames = 0;
};

// The core scene's neighbours for a simulated player: a level-up popup that the player closes as soon as
// it would open; closing it unlocks the tile of the new level before the camera hears of the close. Every
// other question goes to the neighbours it was made with. Register it before the core scene opens.
class SimNeighbours final : public ICoreNeighbours
{
public:
    explicit SimNeighbours(ICoreNeighbours& io_next);
    SimNeighbours(const SimNeighbours&) = delete;
    SimNeighbours& operator=(const SimNeighbours&) = delete;

    bool TutorialHoldsSpawner() override { return m_next.TutorialHoldsSpawner(); }
    bool TutorialInStorePurchase() override { return m_next.TutorialInStorePurchase(); }
    bool TutorialFromStorePurchase() override { return m_next.TutorialFromStorePurchase(); }
    void PlaySound(ESound i_sound) override { m_next.PlaySound(i_sound); }
    void PlayElementSound(int i_level) override { m_next.PlayElementSound(i_level); }
    void ShowDishBio(int i_level) override { m_next.ShowDishBio(i_level); }
    void UploadAnalytics() override { m_next.UploadAnalytics(); }
    engine::Subscription SubscribeLevelUpPopupClose(std::function<void()> i_handler) override;

    // Closes the popups of the tile level-ups since the last call; true when there was one.
    bool ClosePendingPopups();

private:
    ICoreNeighbours& m_next;
    engine::Event<> m_popupClosed;
    engine::Subscription m_tileLevelUp;
    int m_iPending = 0;
};
