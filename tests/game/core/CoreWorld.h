#pragma once

#include "engine/backend/HeadlessRunner.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "game/board/ElementManager.h"
#include "game/board/LineRow.h"
#include "game/board/TapButton.h"
#include "game/board/TileManager.h"
#include "game/core/CoreNeighbours.h"
#include "game/core/CoreScene.h"
#include "game/core/GameManager.h"
#include "game/economy/GameAnalytics.h"
#include "game/economy/PlayerProfile.h"
#include "game/store/StoreManager.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

// The core scene run headless for tests: a recording analytics front, scriptable core neighbours
// (tutorial gates; they also hear of sounds, voices, biographies and uploads) and touches given at board
// cells through the main camera or at buttons on the HUD canvas. Several worlds may run one after another on one data
// folder (a quit and a restart).
namespace test
{
class RecordingAnalytics final : public IGameAnalytics
{
public:
    void SetIntegerParameter(std::string_view i_id, int i_value) override
    {
        m_values[std::string(i_id)] = std::to_string(i_value);
    }
    void SetStringParameter(std::string_view i_id, std::string_view i_value) override
    {
        m_values[std::string(i_id)] = std::string(i_value);
    }
    void SetBooleanParameter(std::string_view i_id, bool i_value) override
    {
        m_values[std::string(i_id)] = i_value ? "true" : "false";
    }
    void SendEvent(std::string_view i_id) override
    {
        m_events.push_back(std::string(i_id));
        m_sent.push_back(m_values);
    }
    // The events sent, without the interface reports' parameters.
    std::vector<std::string> m_events;
    // The parameters in force at each event.
    std::vector<std::map<std::string, std::string>> m_sent;
    std::map<std::string, std::string> m_values;
};

class FakeCoreNeighbours final : public ICoreNeighbours
{
public:
    bool TutorialHoldsSpawner() override { return m_bHoldSpawner; }
    bool TutorialInStorePurchase() override { return m_bStorePurchase; }
    bool TutorialFromStorePurchase() override { return m_bStorePurchase; }
    void PlaySound(ESound i_sound) override { m_sounds.push_back(i_sound); }
    void PlayElementSound(int i_level) override { m_voices.push_back(i_level); }
    void ShowDishBio(int i_level) override { m_bios.push_back(i_level); }
    void UploadAnalytics() override { ++m_iUploads; }

    bool m_bHoldSpawner = false;
    bool m_bStorePurchase = false;
    std::vector<ESound> m_sounds;
    std::vector<int> m_voices;
    std::vector<int> m_bios;
    int m_iUploads = 0;
};

struct CoreWorldSettings
{
    engine::backend::HeadlessSettings m_runner;
    // The tutorial's progress flags set on a fresh profile (saves need the first one).
    bool m_bFirstPartDone = true;
    bool m_bStorePartDone = true;
    // Replaces the shipped store table.
    std::optional<std::string> m_storeTable;
};

class CoreWorld
{
public:
    explicit CoreWorld(CoreWorldSettings i_settings = {});
    ~CoreWorld();
    CoreWorld(const CoreWorld&) = delete;
    CoreWorld& operator=(const CoreWorld&) = delete;

    engine::backend::HeadlessRunner& Runner() { return m_runner; }
    // The app quits (once); the world is then over.
    void Quit();
    void Step(float i_fDelta = engine::backend::HeadlessRunner::kDefaultFrame) { m_runner.Step(i_fDelta); }
    void StepSeconds(float i_fSeconds) { m_runner.StepSeconds(i_fSeconds); }

    PlayerProfile& Profile() const { return *PlayerProfile::Instance(); }
    ElementManager& Elements() const { return *ElementManager::Instance(); }
    TileManager& Tiles() const { return *TileManager::Instance(); }
    StoreManager& Store() const { return *StoreManager::Instance(); }
    TapButton& Spawner() const { return *TapButton::Instance(); }
    GameManager& Game() const { return *GameManager::Instance(); }
    engine::Camera& Camera() const { return *engine::Camera::main(); }

    engine::Vector2 ScreenOf(LineRow i_cell) const;
    // Down on the cell in one frame, up in the next.
    void Tap(LineRow i_cell);
    // Down on the button's centre in one frame, up in the next; false when it is on no canvas.
    bool TapUi(const engine::GameObject& i_button);
    // Taps the close button of the scene's popup ("LevelUpPopup", "NewFoodPopup", "BioPopup"); false when
    // the popup has none.
    bool TapClose(std::string_view i_popup);
    // Down on one cell, a move to the other and a release there, a frame each.
    void Drag(LineRow i_from, LineRow i_to);
    // Puts a dish on the cell, uncovered when asked.
    ElementScript* Place(LineRow i_cell, int i_level, bool i_uncovered);
    // The level on every cell (-2 no tile, -1 free), line by line.
    std::vector<int> Grid() const;

    RecordingAnalytics m_analytics;
    FakeCoreNeighbours m_neighbours;

private:
    engine::backend::HeadlessRunner m_runner;
    engine::ServiceToken m_analyticsPublication;
    engine::ServiceToken m_neighboursPublication;
    bool m_bQuit = false;
};
} // namespace test
