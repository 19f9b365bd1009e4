#include "engine/backend/desktop/AdvertOverlay.h"

#include "engine/kits/admob/LocalAdMobKit.h"

#include <cmath>
#include <memory>
#include <string>

namespace engine::backend::desktop
{

namespace
{
constexpr float kCloseSize = 140.0f;
constexpr float kMargin = 40.0f;
constexpr int kTitleFont = 96;
constexpr int kCountdownFont = 240;

std::shared_ptr<kits::admob::LocalAdMobKit> LocalKit()
{
    return std::dynamic_pointer_cast<kits::admob::LocalAdMobKit>(kits::admob::AdMobKit::Get());
}

DrawItem Item(DrawItem::EKind i_eKind, std::string i_name, PixelRect i_rect, Color i_color, int i_fontSize = 0)
{
    DrawItem item;
    item.m_eKind = i_eKind;
    item.m_sName = std::move(i_name);
    item.m_rect = i_rect;
    item.m_color = i_color;
    item.m_textStyle.m_fontSize = i_fontSize;
    item.m_textStyle.m_maxFontSize = i_fontSize;
    return item;
}
} // namespace

AdvertOverlay::AdvertOverlay(int i_width, int i_height)
    : m_iWidth(i_width),
      m_iHeight(i_height), m_close{static_cast<float>(i_width) - kCloseSize - kMargin, kMargin, kCloseSize, kCloseSize}
{
}

const std::vector<DrawItem>& AdvertOverlay::Compose(std::chrono::steady_clock::time_point i_now)
{
    m_items.clear();
    const auto kit = LocalKit();
    const auto shown = kit != nullptr ? kit->GetShownAd() : std::nullopt;
    if (!shown)
    {
        return m_items;
    }
    const float width = static_cast<float>(m_iWidth);
    const float height = static_cast<float>(m_iHeight);
    const bool bRewarded = shown->m_eFormat == kits::admob::SimulatedAd::EFormat::Rewarded;
    const float secondsLeft = std::chrono::duration<float>(shown->m_end - i_now).count();
    const int countdown = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    const PixelRect panel{width * 0.1f, height * 0.25f, width * 0.8f, height * 0.5f};
    const Color ink{0.3f, 0.2f, 0.12f, 1.0f};
    m_items.push_back(Item(DrawItem::EKind::Fill, {}, {0.0f, 0.0f, width, height}, {0.08f, 0.08f, 0.12f, 0.95f}));
    m_items.push_back(Item(DrawItem::EKind::Art, "panel", panel, Color::White()));
    m_items.push_back(Item(DrawItem::EKind::Text, bRewarded ? "Rewarded advert" : "Advert",
                           {panel.m_fX, panel.m_fY + kMargin, panel.m_fWidth, panel.m_fHeight * 0.2f}, ink,
                           kTitleFont));
    m_items.push_back(Item(DrawItem::EKind::Text, std::to_string(countdown),
                           {panel.m_fX, panel.m_fY + panel.m_fHeight * 0.3f, panel.m_fWidth, panel.m_fHeight * 0.5f},
                           ink, kCountdownFont));
    m_items.push_back(Item(DrawItem::EKind::Art, "icon_close", m_close, Color::White()));
    return m_items;
}

void AdvertOverlay::Click(float i_fX, float i_fY) const
{
    if (IsShown() && m_close.Contains(i_fX, i_fY))
    {
        if (const auto kit = LocalKit())
        {
            kit->CloseShownAd();
        }
    }
}

} // namespace engine::backend::desktop
