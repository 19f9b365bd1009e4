#pragma once

#include "engine/object/Component.h"

// The laid-out size of a UI rectangle; the spawner's mask shows its countdown through its height.
class RectSize : public engine::Component
{
    ENGINE_COMPONENT(RectSize, "RectSize")

public:
    float width() const { return m_fWidth; }
    float height() const { return m_fHeight; }
    void SetSize(float i_fWidth, float i_fHeight)
    {
        m_fWidth = i_fWidth;
        m_fHeight = i_fHeight;
    }
    void SetHeight(float i_fHeight) { m_fHeight = i_fHeight; }

private:
    float m_fWidth = 100.0f;
    float m_fHeight = 100.0f;
};

// A scroll view's position: 1 is the top, 0 the bottom. While vertical scrolling is off the player cannot
// move it.
class ScrollView : public engine::Component
{
    ENGINE_COMPONENT(ScrollView, "ScrollView")

public:
    bool vertical() const { return m_bVertical; }
    void SetVertical(bool i_bVertical) { m_bVertical = i_bVertical; }
    float verticalNormalizedPosition() const { return m_fVertical; }
    void SetVerticalNormalizedPosition(float i_fPosition)
    {
        m_fVertical = i_fPosition < 0.0f ? 0.0f : (i_fPosition > 1.0f ? 1.0f : i_fPosition);
    }

private:
    float m_fVertical = 1.0f;
    bool m_bVertical = true;
};
