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
