/*
 * Redraws the level bar from the current profile whenever the game initialises, a tile level is
 * gained, a prestige ends or experience is added. The handlers pass no values on: UpdateBar reads
 * everything afresh, so repeated or reordered events still end in the same picture. Start must
 * record the full width before the first redraw, because each redraw scales that recorded width.
 */
#include "game/presentation/LevelBar.h"

#include "engine/text/Format.h"
#include "game/core/GameManager.h"
#include "game/economy/DataManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/presentation/ExperienceFXController.h"

#include <algorithm>
#include <string>

void LevelBar::Awake()
{
    m_gameInitialised = GameManager::OnGameInitialised.Subscribe([this] { UpdateBar(); });
    m_tileLevelUp = PlayerProfile::OnTileLevelUp.Subscribe([this] { UpdateBar(); });
    m_prestigeEnded = PlayerProfile::OnPrestigeEnded.Subscribe([this] { UpdateBar(); });
    m_experienceAdded = PlayerProfile::OnExperienceAdded.Subscribe([this] { ExperienceAdded(); });
    m_fxDone = ExperienceFXController::OnExperienceFXDone.Subscribe([this] { ExperienceFXDone(); });
}

void LevelBar::OnDestroy()
{
    m_gameInitialised.Reset();
    m_tileLevelUp.Reset();
    m_prestigeEnded.Reset();
    m_experienceAdded.Reset();
    m_fxDone.Reset();
}

void LevelBar::Start()
{
    if (XP_bar)
    {
        // Kept once, since UpdateBar overwrites the width; measuring again later would take a
        // partly filled bar for a full one.
        m_fFullBarLength = XP_bar->sizeDelta().x;
    }
}

float LevelBar::FillRatio(int i_experience, int i_needed)
{
    // One level-up per experience gain lets the experience reach or pass the amount needed, and a missing
    // table entry answers -1: the bar never runs past full or below empty.
    if (i_needed <= 0)
    {
        return 1.0f;
    }
    // 30 of 120 gives 0.25, while 150 of 120 gives 1.25 and is clamped to 1.
    return std::clamp(static_cast<float>(i_experience) / static_cast<float>(i_needed), 0.0f, 1.0f);
}

void LevelBar::UpdateBar()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (profile == nullptr)
    {
        return;
    }
    const int level = profile->TileLevel();
    if (LevelText)
    {
        LevelText->SetText(std::to_string(level));
    }
    float ratio = 1.0f;
    if (level == PlayerProfile::m_maxTileLevel)
    {
        if (ExperienceText)
        {
            ExperienceText->SetText("Max");
        }
    }
    else
    {
        const DataManager* data = DataManager::Instance();
        // A missing DataManager takes the same path as a missing table entry: -1 makes FillRatio
        // answer a full bar.
        const int needed = data != nullptr ? data->GetLevelData(level) : -1;
        if (ExperienceText)
        {
            ExperienceText->SetText(engine::text::Format("{0}/{1}", profile->Experience(), needed));
        }
        ratio = FillRatio(profile->Experience(), needed);
    }
    if (XP_bar)
    {
        XP_bar->SetSizeDelta({m_fFullBarLength * ratio, XP_bar->sizeDelta().y});
    }
}

void LevelBar::ExperienceFXDone()
{
    if (LevelIconAnimator)
    {
        LevelIconAnimator->SetTrigger("xp");
    }
}
