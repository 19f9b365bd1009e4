/*
 * Counts a cover's wobble animation events to space out their sound, silences them once the
 * uncovering starts, and removes the cover at its end.
 */
#include "game/board/DishCoverScript.h"

#include "engine/object/GameObject.h"
#include "engine/render/Animator.h"
#include "engine/time/Random.h"
#include "game/board/BoardNeighbours.h"

void DishCoverScript::Start()
{
    m_counter = engine::Random::Range(4, 10);
    // Starting at the full count makes the first wobble sound; with a count of 4, every fourth one
    // after it does too.
    m_current = m_counter;
    if (auto* animator = GetComponent<engine::Animator>())
    {
        animator->SetEventHandler("AnimEventWobble", [this] { AnimEventWobble(); });
        animator->SetEventHandler("AnimEventUncover", [this] { AnimEventUncover(); });
        animator->SetEventHandler("AnimEventUncoverEnd", [this] { AnimEventUncoverEnd(); });
    }
}

void DishCoverScript::AnimEventWobble()
{
    // SetMute sets this flag too, without an uncovering.
    if (m_uncovering)
    {
        return;
    }
    ++m_current;
    if (m_current >= m_counter)
    {
        m_current = 0;
        BoardNeighbours::Get().PlaySound(IBoardNeighbours::ESound::DishWobble);
    }
}

void DishCoverScript::AnimEventUncover()
{
    m_uncovering = true;
    BoardNeighbours::Get().PlaySound(IBoardNeighbours::ESound::UncoverDish);
}

void DishCoverScript::AnimEventUncoverEnd()
{
    engine::Destroy(&gameObject());
}
