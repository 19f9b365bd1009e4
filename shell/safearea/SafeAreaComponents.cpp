/*
 * Places UI rectangles over pixel rectangles of the screen by turning pixels into anchor
 * fractions. The resizer and the renderer poll the manager's displayed rectangle each frame and
 * touch the layout when it differs from the last one they applied. The panel instead reads the
 * device rectangle once in Awake and never asks the manager. Both pollers look the manager up
 * lazily, so they may start before it exists and leave the layout alone until it is found.
 */
#include "shell/safearea/SafeAreaComponents.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/GameObject.h"

namespace Quellmoor::Toolbox::SafeAreaUtils
{
namespace
{
// The manager a component follows: the one it was given, else the root object's (looked up until found).
const SafeAreaManager* ResolveManager(engine::ObjectRef<SafeAreaManager>& io_ref)
{
    if (!io_ref)
    {
        io_ref = SafeAreaManager::FromRootObject();
    }
    return io_ref.Get();
}
} // namespace

void AnchorToScreenRect(engine::RectTransform& io_rect, const SafeRect& i_r)
{
    // Anchors are fractions of the parent. On a 1000 x 2000 screen, {0, 100, 1000, 1800} gives a
    // minimum of (0, 0.05) and a maximum of (1, 0.95).
    const auto width = static_cast<float>(engine::Screen::Width());
    const auto height = static_cast<float>(engine::Screen::Height());
    io_rect.SetAnchorMin({i_r.m_fX / width, i_r.m_fY / height});
    io_rect.SetAnchorMax({(i_r.m_fX + i_r.m_fWidth) / width, (i_r.m_fY + i_r.m_fHeight) / height});
}

void SafeAreaResizer::SetSafeArea(const SafeRect& i_r)
{
    m_lastSafeArea = i_r;
    if (engine::RectTransform* rect = m_rect.Get())
    {
        AnchorToScreenRect(*rect, i_r);
    }
}

void SafeAreaResizer::Follow(bool i_bAlways)
{
    if (!m_rect)
    {
        m_rect = GetComponent<engine::RectTransform>();
    }
    const SafeAreaManager* manager = ResolveManager(m_safeAreaMangRef);
    if (manager == nullptr)
    {
        return;
    }
    const SafeRect shown = manager->GetSafeArea(false);
    // Start forces the first application, because an untouched m_lastSafeArea could happen to
    // equal the displayed rectangle and the anchors would then stay unset.
    if (i_bAlways || shown != m_lastSafeArea)
    {
        SetSafeArea(shown);
    }
}

void SafeAreaPanel::Awake()
{
    m_rectTransform = GetComponent<engine::RectTransform>();
    m_safeArea = SafeAreaManager::GetRawPhoneSafeArea();
    engine::RectTransform* rect = m_rectTransform.Get();
    if (rect == nullptr)
    {
        return;
    }
    AnchorToScreenRect(*rect, m_safeArea);
    m_minAnchor = rect->anchorMin();
    m_maxAnchor = rect->anchorMax();
}

void SafeAreaRenderer::ApplySafeRect(engine::RectTransform* i_applyTo, const SafeRect& i_r)
{
    if (i_applyTo != nullptr)
    {
        AnchorToScreenRect(*i_applyTo, i_r);
    }
}

void SafeAreaRenderer::ShowStrip(engine::RectTransform* i_strip, const SafeRect& i_r)
{
    if (i_strip == nullptr)
    {
        return;
    }
    ApplySafeRect(i_strip, i_r);
    // A strip without height is switched off, as when the safe rectangle reaches that edge of the
    // screen.
    i_strip->gameObject().SetActive(i_r.m_fHeight != 0.0f);
}

void SafeAreaRenderer::Start()
{
    if (engine::RectTransform* debug = m_debugRect.Get())
    {
        debug->gameObject().SetActive(false);
    }
}

void SafeAreaRenderer::Update()
{
    const SafeAreaManager* manager = ResolveManager(m_safeAreaMangRef);
    if (manager == nullptr)
    {
        return;
    }
    const SafeRect shown = manager->GetSafeArea(false);
    if (shown == m_lastSafeArea)
    {
        return;
    }
    ApplySafeRect(m_debugRect.Get(), shown);
    m_lastSafeArea = shown;
    Brisko::Toolbox::Logging::BriskoLogger::LogFmt(
        "SafeAreaRenderer", "New safe area applied to {0}: x={1}, y={2}, w={3}, h={4} on full extents w={5}, h={6}",
        name(), shown.m_fX, shown.m_fY, shown.m_fWidth, shown.m_fHeight, engine::Screen::Width(),
        engine::Screen::Height());
    // The strips are read as displayed copies too, so they move in step with the rectangle during
    // a lerp.
    ShowStrip(m_topRect.Get(), manager->GetTopDangerArea(false));
    ShowStrip(m_bottomRect.Get(), manager->GetBottomDangerArea(false));
}
} // namespace Quellmoor::Toolbox::SafeAreaUtils
