#pragma once

#include "engine/object/Component.h"
#include "engine/render/Color.h"

#include <string>

namespace engine
{

// A rich-text UI label (markup is kept as text; the desktop backend draws it).
class RichText : public Component
{
    ENGINE_COMPONENT(RichText, "Engine.UI.RichText")

public:
    const std::string& text() const { return m_sText; }
    void SetText(std::string i_text) { m_sText = std::move(i_text); }
    Color color() const { return m_color; }
    void SetColor(Color i_color) { m_color = i_color; }

private:
    std::string m_sText;
    Color m_color;
};

} // namespace engine
