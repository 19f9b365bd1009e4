/*
 * Turns the local advert kit's state into draw items and decides which presses the adverts take.
 * Compose rebuilds everything for one moment: first the banner strips, then the full-screen panel
 * on top of them if one is running. It also leaves behind the flag and the strip rectangles that
 * TakesPress and Click read, so hit tests answer for the last composed frame. Without a local kit
 * nothing is drawn and no press is taken.
 */
#include "engine/backend/desktop/AdvertOverlay.h"

#include "engine/kits/admob/LocalAdMobKit.h"

#include <algorithm>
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

// Null when there is no kit or it is of another type; the callers take that as no adverts.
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
    // The item list is a member that is reused, so the returned reference shows new contents after
    // the next call. It must be emptied before ComposeBanners, which appends to it.
    m_items.clear();
    ComposeBanners();
    const auto kit = LocalKit();
    const auto shown = kit != nullptr ? kit->GetShownAd() : std::nullopt;
    m_bFullScreen = shown.has_value();
    if (!shown)
    {
        return m_items;
    }
    const float width = static_cast<float>(m_iWidth);
    const float height = static_cast<float>(m_iHeight);
    const bool bRewarded = shown->m_eFormat == kits::admob::SimulatedAd::EFormat::Rewarded;
    const float secondsLeft = std::chrono::duration<float>(shown->m_end - i_now).count();
    // Rounded up, so 2.1 seconds left reads 3 and 0 appears only once the end is reached. The
    // clamp keeps a passed end from counting below zero.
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

void AdvertOverlay::ComposeBanners()
{
    m_banners.clear();
    const auto kit = LocalKit();
    if (kit == nullptr)
    {
        return;
    }
    using kits::admob::AdPosition;
    const float width = static_cast<float>(m_iWidth);
    const float height = static_cast<float>(m_iHeight);
    // Pixels per point: a frame 1080 wide gives 1080 / 360 = 3.
    const float density = width / kScreenPoints;
    for (const kits::admob::LocalAdMobKit::ShownBanner& banner : kit->GetShownBanners())
    {
        const bool bFullWidth = banner.m_size.m_iWidth == kits::admob::AdSize::kFullWidth;
        // A 320 point banner at density 3 is 960 pixels wide; one wider than the frame is cut to
        // the frame's width.
        const float stripWidth =
            bFullWidth ? width : std::min(width, static_cast<float>(banner.m_size.m_iWidth) * density);
        // A height of zero or less means adaptive: 50 points, or 150 pixels at density 3.
        const float stripHeight =
            (banner.m_size.m_iHeight > 0 ? static_cast<float>(banner.m_size.m_iHeight) : kAdaptiveBannerPoints) *
            density;
        PixelRect strip{static_cast<float>(banner.m_iX) * density, static_cast<float>(banner.m_iY) * density,
                        stripWidth, stripHeight};
        // A named position replaces the offsets from the top left corner. What is neither left nor
        // right is centred across, and what is neither top nor centre sits at the bottom: a 960 by
        // 150 strip at Bottom in a 1080 by 1920 frame lands at x 60, y 1770.
        if (banner.m_ePosition)
        {
            const AdPosition where = *banner.m_ePosition;
            const bool bLeft = where == AdPosition::TopLeft || where == AdPosition::BottomLeft;
            const bool bRight = where == AdPosition::TopRight || where == AdPosition::BottomRight;
            const bool bTop = where == AdPosition::Top || where == AdPosition::TopLeft || where == AdPosition::TopRight;
            const bool bCentre = where == AdPosition::Center;
            strip.m_fX = bLeft ? 0.0f : (bRight ? width - stripWidth : (width - stripWidth) * 0.5f);
            strip.m_fY = bTop ? 0.0f : (bCentre ? (height - stripHeight) * 0.5f : height - stripHeight);
        }
        m_banners.push_back(strip);
        m_items.push_back(Item(DrawItem::EKind::Fill, {}, strip, {0.12f, 0.12f, 0.16f, 1.0f}));
        m_items.push_back(Item(DrawItem::EKind::Text, "Advert", strip, {0.85f, 0.85f, 0.9f, 1.0f},
                               static_cast<int>(stripHeight * 0.4f)));
    }
}

bool AdvertOverlay::TakesPress(float i_fX, float i_fY) const
{
    // A running full-screen advert takes presses anywhere, even outside its panel.
    return m_bFullScreen || std::any_of(m_banners.begin(), m_banners.end(),
                                        [&](const PixelRect& i_strip) { return i_strip.Contains(i_fX, i_fY); });
}

void AdvertOverlay::Click(float i_fX, float i_fY) const
{
    // A press on a banner strip is taken but has no effect here. The kit is fetched anew, as the
    // flag dates from the last Compose.
    if (IsShown() && m_close.Contains(i_fX, i_fY))
    {
        if (const auto kit = LocalKit())
        {
            kit->CloseShownAd();
        }
    }
}

} // namespace engine::backend::desktop
