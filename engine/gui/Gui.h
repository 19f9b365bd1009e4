#pragma once

#include "engine/gui/Rect.h"
#include "engine/gui/Texture2D.h"
#include "engine/input/Input.h"
#include "engine/render/Color.h"
#include "engine/text/TextAnchor.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine
{
struct GUIStyle
{
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;

    constexpr bool operator==(const GUIStyle&) const = default;
};

// The styles GUI::Label and GUI::Button draw with; changes stay until changed back.
struct GUISkin
{
    GUIStyle label{14, TextAnchor::UpperLeft};
    GUIStyle button{14, TextAnchor::MiddleCenter};
};

// One drawing call of a GUI pass, as recorded for a backend to paint (or a test to read).
struct GuiCommand
{
    enum class EKind
    {
        Texture, // the texture's applied pixels stretched over the rectangle, tinted by the colour
        Label,
        Button,
    };

    EKind m_eKind = EKind::Label;
    Rect m_rect;
    Color m_color;           // the GUI colour at the call
    std::string m_sText;     // Label, Button
    GUIStyle m_style;        // Label, Button: the skin's style at the call
    int m_iTextureWidth = 0; // Texture
    int m_iTextureHeight = 0;
    std::vector<Color> m_texturePixels;
};

// One engine's immediate-mode GUI: the state OnGUI code draws with, the commands of the frame's last GUI pass
// and the press the finger made. A press is a touch that went down and came up inside a button's rectangle;
// it is answered in the first GUI pass of the frame in which the touch ended, to the first button drawn that
// holds both points.
class ImmediateGui
{
public:
    // Before each GUI pass: the commands of the previous pass go and the colour is white again. The frame's
    // first pass (index 0) also reads the finger from the touch screen (pixels from the bottom-left).
    void BeginPass(int i_pass, const TouchScreen& i_touches);

    const std::vector<GuiCommand>& commands() const { return m_commands; }
    void Record(GuiCommand i_command) { m_commands.push_back(std::move(i_command)); }
    // True once for the frame's press when both of its points lie in the rectangle.
    bool TakePress(const Rect& i_rect);

    Color m_color = Color::White();
    GUISkin m_skin;

private:
    std::vector<GuiCommand> m_commands;
    Vector2 m_down;
    Vector2 m_release;
    bool m_bDown = false;
    bool m_bReleasePending = false;
};

// The static face of the current engine's GUI for OnGUI code. Outside a GUI pass (or without an engine)
// nothing is recorded and no button is pressed.
class GUI
{
public:
    static Color color();
    static void SetColor(Color i_color);
    static GUISkin& skin();

    static void DrawTexture(const Rect& i_rect, const Texture2D& i_texture);
    static void Label(const Rect& i_rect, std::string_view i_text);
    // Draws the button; true in the pass that answers its press.
    static bool Button(const Rect& i_rect, std::string_view i_text);
};
} // namespace engine
