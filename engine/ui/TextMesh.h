#pragma once

#include "engine/object/Component.h"
#include "engine/ui/Font.h"

#include <string>

namespace engine
{
// A 3D text (data only; the desktop backend draws it).
class TextMesh : public Component
{
    ENGINE_COMPONENT(TextMesh, "Engine.UI.TextMesh")

public:
    enum class EAlignment
    {
        Left,
        Center,
        Right,
    };

    const std::string& text() const { return m_sText; }
    void SetText(std::string i_text) { m_sText = std::move(i_text); }
    const FontRef& font() const { return m_font; }
    void SetFont(FontRef i_font) { m_font = std::move(i_font); }
    EAlignment alignment() const { return m_eAlignment; }
    void SetAlignment(EAlignment i_eAlignment) { m_eAlignment = i_eAlignment; }

private:
    std::string m_sText;
    FontRef m_font;
    EAlignment m_eAlignment = EAlignment::Left;
};

// Draws the mesh of its object with a material (data only).
class MeshRenderer : public Component
{
    ENGINE_COMPONENT(MeshRenderer, "Engine.Render.MeshRenderer")

public:
    const std::string& materialName() const { return m_sMaterialName; }
    void SetMaterialName(std::string i_name) { m_sMaterialName = std::move(i_name); }

private:
    std::string m_sMaterialName;
};
} // namespace engine
