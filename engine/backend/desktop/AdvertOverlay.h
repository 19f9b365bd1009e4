#pragma once

#include "engine/backend/desktop/DrawList.h"

#include <chrono>
#include <vector>

namespace engine::backend::desktop
{

// The local advert kit's full-screen advert over the frame while it runs: a panel with the seconds left and a
// close button (an early close is a skip). It takes every click while it is shown.
class AdvertOverlay
{
public:
    AdvertOverlay(int i_width, int i_height);

    // The advert's look at that moment; nothing when no advert is on screen.
    const std::vector<DrawItem>& Compose(std::chrono::steady_clock::time_point i_now);
    bool IsShown() const { return !m_items.empty(); }
    const PixelRect& closeButton() const { return m_close; }
    // A click while shown: on the close button it closes the advert early.
    void Click(float i_fX, float i_fY) const;

private:
    int m_iWidth;
    int m_iHeight;
    PixelRect m_close;
    std::vector<DrawItem> m_items;
};

} // namespace engine::backend::desktop
