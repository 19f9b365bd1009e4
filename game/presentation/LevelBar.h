#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/render/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"

// The HUD's level bar: the tile level, "experience/needed" (or "Max" at the top level) and a bar whose
// width follows the experience, redrawn on every change. Its icon plays "xp" when a merge effect arrives.
class LevelBar : public engine::Component
{
    ENGINE_COMPONENT(LevelBar, "LevelBar")

public:
    // Set on the scene.
    engine::ObjectRef<engine::Animator> LevelIconAnimator;
    engine::ObjectRef<engine::Text> LevelText;
    engine::ObjectRef<engine::Text> ExperienceText;
    engine::ObjectRef<engine::RectTransform> XP_bar;

    void UpdateBar();
    void ExperienceAdded() { UpdateBar(); }
    void ExperienceFXDone();
    float FullBarLength() const { return m_fFullBarLength; }
    // The share of the bar filled: experience over needed within [0, 1]; full when nothing is needed.
    static float FillRatio(int i_experience, int i_needed);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    float m_fFullBarLength = 0.0f;
    engine::Subscription m_gameInitialised;
    engine::Subscription m_tileLevelUp;
    engine::Subscription m_prestigeEnded;
    engine::Subscription m_experienceAdded;
    engine::Subscription m_fxDone;
};
