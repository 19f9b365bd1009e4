#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/ui/RectTransform.h"
#include "shell/safearea/SafeAreaManager.h"

namespace Quellmoor::Toolbox::SafeAreaUtils
{
// Anchors a rectangle so that it covers the screen rectangle r within a full-screen parent.
void AnchorToScreenRect(engine::RectTransform& io_rect, const SafeRect& i_r);

// Keeps its rectangle on the manager's displayed safe rectangle.
class SafeAreaResizer : public engine::Component
{
    ENGINE_COMPONENT(SafeAreaResizer, "Quellmoor.Toolbox.SafeAreaUtils.SafeAreaResizer")

public:
    void SetRect(engine::RectTransform* i_rect) { m_rect = i_rect; }
    void SetManager(SafeAreaManager* i_manager) { m_safeAreaMangRef = i_manager; }
    void SetSafeArea(const SafeRect& i_r);

protected:
    void Start() override { Follow(true); }
    void Update() override { Follow(false); }

private:
    void Follow(bool i_bAlways);

    engine::ObjectRef<engine::RectTransform> m_rect;
    SafeRect m_lastSafeArea;
    engine::ObjectRef<SafeAreaManager> m_safeAreaMangRef;
};

// Anchors its own rectangle once, on creation, to the device safe area.
class SafeAreaPanel : public engine::Component
{
    ENGINE_COMPONENT(SafeAreaPanel, "Quellmoor.Toolbox.SafeAreaUtils.SafeAreaPanel")

public:
    [[nodiscard]] const SafeRect& GetSafeArea() const { return m_safeArea; }

protected:
    void Awake() override;

private:
    engine::ObjectRef<engine::RectTransform> m_rectTransform;
    SafeRect m_safeArea;
    engine::Vector2 m_minAnchor;
    engine::Vector2 m_maxAnchor;
};

// Shows the displayed safe rectangle and its danger strips (debugging aid).
class SafeAreaRenderer : public engine::Component
{
    ENGINE_COMPONENT(SafeAreaRenderer, "Quellmoor.Toolbox.SafeAreaUtils.SafeAreaRenderer")

public:
    void SetRects(engine::RectTransform* i_top, engine::RectTransform* i_bottom, engine::RectTransform* i_debug)
    {
        m_topRect = i_top;
        m_bottomRect = i_bottom;
        m_debugRect = i_debug;
    }
    void SetManager(SafeAreaManager* i_manager) { m_safeAreaMangRef = i_manager; }
    static void ApplySafeRect(engine::RectTransform* i_applyTo, const SafeRect& i_r);

protected:
    void Start() override;
    void Update() override;

private:
    static void ShowStrip(engine::RectTransform* i_strip, const SafeRect& i_r);

    engine::ObjectRef<engine::RectTransform> m_topRect;
    engine::ObjectRef<engine::RectTransform> m_bottomRect;
    engine::ObjectRef<engine::RectTransform> m_debugRect;
    SafeRect m_lastSafeArea;
    engine::ObjectRef<SafeAreaManager> m_safeAreaMangRef;
};
} // namespace Quellmoor::Toolbox::SafeAreaUtils
