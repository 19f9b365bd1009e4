#pragma once

#include "engine/event/Event.h"
#include "engine/nrbf/NrbfFormat.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Vector.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/ElementTypes.h"
#include "game/board/LineRow.h"
#include "game/economy/BigNumber.h"

#include <memory>

// One dish on the board: its picture and, while covered, a cover. An uncovered dish produces gold once
// a second; a touch uncovers a covered dish (a mystery cover raises the mystery event instead) or
// starts a drag, and the drop merges, swaps, moves or sends the dish back. At most one dish is
// dragged at a time.
class ElementScript : public engine::Component
{
    ENGINE_COMPONENT(ElementScript, "ElementScript")

public:
    struct ElementData
    {
        static constexpr engine::nrbf::TypeName NrbfType{"ElementScript+ElementData", engine::nrbf::kGameLibrary};
        template <class A>
        void NrbfMembers(A& io_a)
        {
            io_a.Member("level", level);
            io_a.Member("coverType", coverType);
            io_a.Member("gridPos", gridPos);
            io_a.Member("state", state);
        }

        std::int32_t level = 1;
        ElementCoverType coverType = ElementCoverType::Normal;
        LineRow gridPos;
        ElementCoverState state = ElementCoverState::Covered;
    };

    static constexpr float TIME_PER_PRODUCTION = 1.0f;
    static constexpr int COUNT_TO_SHOW = 5;

    static engine::Event<> OnElementRevealed;
    static engine::Event<ElementScript*> OnElementMystery;
    static engine::Event<int> OnElementMerged;
    static engine::Event<BigNumber> OnElementGoldProduced;
    static engine::Event<> OnElementChanged;
    static engine::Event<ElementScript*, int> OnElementSameType;
    static engine::Event<engine::Vector3, bool> OnElementHovering;

    // Set on the template: the cover (sprite, animator, DishCoverScript) and the dish picture.
    engine::ObjectRef<engine::GameObject> Cover;
    engine::ObjectRef<engine::GameObject> Element;

    // The record, shared with the dish grid's cell.
    const std::shared_ptr<ElementData>& Data() const { return m_internalData; }
    LineRow GridPosition() const { return m_internalData->gridPos; }
    void SetGridPosition(LineRow i_cell);
    int ElementLevel() const { return m_internalData->level; }
    void SetElementLevel(int i_level) { m_internalData->level = i_level; }
    ElementCoverState CoverState() const { return m_internalData->state; }
    void SetCoverState(ElementCoverState i_state) { m_internalData->state = i_state; }
    ElementCoverType CoverType() const { return m_internalData->coverType; }
    bool IsCovered() const { return m_internalData->state == ElementCoverState::Covered; }

    void Setup(LineRow i_gridPos, int i_level, ElementCoverState i_coverState, ElementCoverType i_coverType,
               bool i_isMerged);
    void UpgradeElement(int i_level, ElementCoverType i_coverType);
    void UncoverElement();
    void ResetPosition();
    // The touch-down on this dish; true when the touch was used up.
    bool ElementInitialTap();
    void ElementMove(engine::Vector2 i_screen);
    void ElementDrop(engine::Vector2 i_screen);
    // Ends a drag that the touch input abandoned (cancelled or blocked): the dish goes back. A pause
    // ends it too.
    void CancelDrag();
    void IsSameLevel(ElementScript* i_dragged, int i_level);

    // The dish being dragged, if any.
    static ElementScript* Dragged() { return ms_dragged.Get(); }

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnDestroy() override;

private:
    void RefreshOrder();
    void EndDrag();
    void OnPrestigeStarted();
    engine::Vector3 ScreenToWorld(engine::Vector2 i_screen) const;

    static engine::ObjectRef<ElementScript> ms_dragged;

    std::shared_ptr<ElementData> m_internalData = std::make_shared<ElementData>();
    engine::ObjectRef<engine::SpriteRenderer> m_coverSprite;
    engine::ObjectRef<engine::SpriteRenderer> m_elementSprite;
    engine::ObjectRef<engine::Animator> m_coverAnimator;
    BigNumber m_goldProdution;
    float m_timer = 0.0f;
    int m_counter = 0;
    int m_previousLayerOrder = 0;
    bool m_bDragging = false;
    engine::Subscription m_sameType;
    engine::Subscription m_prestige;
    engine::Subscription m_touchMove;
    engine::Subscription m_touchReleased;
};
