/*
 * Turns hover and prestige events into one tile's visible state; both subscriptions run from Awake
 * to OnDestroy.
 */
#include "game/board/TileScript.h"

#include "game/board/ElementScript.h"
#include "game/economy/PlayerProfile.h"

void TileScript::Awake()
{
    m_collider = GetComponent<engine::BoxCollider2D>();
    m_prestige = PlayerProfile::OnPrestigeStarted.Subscribe([this] { OnPrestigeStarted(); });
    m_hovering = ElementScript::OnElementHovering.Subscribe([this](engine::Vector3 i_position, bool i_reset)
                                                            { HighlightTile(i_position, i_reset); });
}

void TileScript::OnDestroy()
{
    // The handlers capture this, so both subscriptions must end before the component goes.
    m_prestige.Reset();
    m_hovering.Reset();
}

void TileScript::HighlightTile(engine::Vector3 i_position, bool i_reset)
{
    if (!TileHighlight)
    {
        return;
    }
    // A reset skips the collider test, and a missing collider counts as outside, so either one
    // hides the highlight.
    const bool inside = !i_reset && m_collider && m_collider->OverlapPoint({i_position.x, i_position.y});
    TileHighlight->SetActive(inside);
}

void TileScript::ShowSameType(bool i_show)
{
    if (TileSame)
    {
        TileSame->SetActive(i_show);
    }
}

void TileScript::OnPrestigeStarted()
{
    SetEnabled(false);
    engine::Destroy(&gameObject(), 0.25f);
}
