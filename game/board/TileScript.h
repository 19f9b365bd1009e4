#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Vector.h"
#include "engine/render/Physics2D.h"

// One tile of the board: shows its hover highlight while a dragged dish is over it and its
// same-level marker while it holds a dish of the level being dragged. At a prestige it disables
// itself and destroys its object 0.25 s of game time later.
class TileScript : public engine::Component
{
    ENGINE_COMPONENT(TileScript, "TileScript")

public:
    // With i_reset the highlight goes; otherwise it shows exactly when the collider holds the point.
    void HighlightTile(engine::Vector3 i_position, bool i_reset);
    void ShowSameType(bool i_show);

    int ElementLevel() const { return m_level; }
    void SetElementLevel(int i_level) { m_level = i_level; }

    // Set on the template: the tile picture, the same-level marker and the hover highlight.
    engine::ObjectRef<engine::GameObject> TileBase;
    engine::ObjectRef<engine::GameObject> TileSame;
    engine::ObjectRef<engine::GameObject> TileHighlight;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnPrestigeStarted();

    engine::ObjectRef<engine::BoxCollider2D> m_collider;
    engine::Subscription m_prestige;
    engine::Subscription m_hovering;
    int m_level = -1;
};
