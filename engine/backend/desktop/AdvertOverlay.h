#pragma once

#include "engine/backend/desktop/DrawList.h"

#include <chrono>
#include <vector>

namespace engine::backend::desktop
{

// The local advert kit's adverts over the frame: each banner view on screen as a strip where it sits, and the
// full-screen advert while it runs as a panel with the seconds left and a close button (an early close is a
// skip). The full-screen advert takes every click while it is shown, a banner the clicks on its strip.
class AdvertOverlay
{
public:
    // Banner sizes and places are in density-independent points of a phone this many points wide.
    static constexpr float kScreenPoints = 360.0f;
    static constexpr float kAdaptiveBannerPoints = 50.0f; // an anchored adaptive banner's height

    AdvertOverlay(int i_width, int i_height);

    // The adverts' look at that moment; nothing when no advert is on screen.
    const std::vector<DrawItem>& Compose(std::chrono::steady_clock::time_point i_now);
    // A full-screen advert is on screen.
    bool IsShown() const { return m_bFullScreen; }
    const PixelRect& closeButton() const { return m_close; }
    const std::vector<PixelRect>& banners() const { return m_banners; }
    // Whether a press there is the adverts' (the game does not see it).
    bool TakesPress(float i_fX, float i_fY) const;
    // A click while shown: on the close button it closes the full-screen advert early.
    void Click(float i_fX, float i_fY) const;

private:
    void ComposeBanners();

    int m_iWidth;
    int m_iHeight;
    PixelRect m_close;
    bool m_bFullScreen = false;
    std::vector<PixelRect> m_banners;
    std::vector<DrawItem> m_items;
};

} // namespace engine::backend::desktop
