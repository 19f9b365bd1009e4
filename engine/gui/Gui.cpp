/*
 * Records the drawing calls of OnGUI code and turns a finger's touch into at most one button
 * press. BeginPass has to run before each pass: it empties the command list, and in pass 0 it also
 * reads the touch. The static GUI calls find the current engine's ImmediateGui and record commands
 * that hold their own copies of colour, text and style. Button then asks TakePress whether the
 * waiting press belongs to its rectangle.
 */
#include "engine/gui/Gui.h"

#include "engine/device/Screen.h"
#include "engine/object/Engine.h"

namespace engine
{
namespace
{
// The GUI of the current engine while it runs a GUI pass.
ImmediateGui* DrawingGui()
{
    Engine* engine = Engine::Current();
    return engine != nullptr && engine->phase() == Engine::EPhase::Gui ? &engine->gui() : nullptr;
}

Vector2 ToGuiPoint(Vector2 i_screen)
{
    // Touches count y from the bottom edge, Rect from the top: on a screen 600 high, a touch at y
    // 590 becomes 10.
    return {i_screen.x, static_cast<float>(Screen::Height()) - i_screen.y};
}

GuiCommand TextCommand(GuiCommand::EKind i_eKind, const Rect& i_rect, std::string_view i_text,
                       const ImmediateGui& i_gui, const GUIStyle& i_style)
{
    GuiCommand command;
    command.m_eKind = i_eKind;
    command.m_rect = i_rect;
    command.m_color = i_gui.m_color;
    command.m_sText = std::string(i_text);
    command.m_style = i_style;
    return command;
}
} // namespace

void ImmediateGui::BeginPass(int i_pass, const TouchScreen& i_touches)
{
    m_commands.clear();
    m_color = Color::White();
    // A press that no button took ends here, so a release can only be answered in pass 0.
    m_bReleasePending = false;
    if (i_pass != 0)
    {
        return;
    }
    const std::optional<Touch>& touch = i_touches.touch();
    if (!touch)
    {
        m_bDown = false;
        return;
    }
    switch (touch->phase)
    {
    case ETouchPhase::Began:
        m_bDown = true;
        m_down = ToGuiPoint(touch->position);
        break;
    case ETouchPhase::Ended:
        // A release counts only when the touch was seen to begin; after a cancel, m_bDown is false
        // and nothing is pending.
        m_bReleasePending = m_bDown;
        m_release = ToGuiPoint(touch->position);
        m_bDown = false;
        break;
    case ETouchPhase::Canceled:
        m_bDown = false;
        break;
    case ETouchPhase::Moved:
    case ETouchPhase::Stationary:
        break;
    }
}

bool ImmediateGui::TakePress(const Rect& i_rect)
{
    // Both points must lie in the same rectangle, so a finger that slides from one button to
    // another presses neither.
    if (!m_bReleasePending || !i_rect.Contains(m_down) || !i_rect.Contains(m_release))
    {
        return false;
    }
    // Used up at once, so that of two overlapping buttons only the first drawn answers.
    m_bReleasePending = false;
    return true;
}

Color GUI::color()
{
    const Engine* engine = Engine::Current();
    return engine != nullptr ? engine->gui().m_color : Color::White();
}

void GUI::SetColor(Color i_color)
{
    if (Engine* engine = Engine::Current())
    {
        engine->gui().m_color = i_color;
    }
}

GUISkin& GUI::skin()
{
    if (Engine* engine = Engine::Current())
    {
        return engine->gui().m_skin;
    }
    // Gives callers a valid reference without an engine; no engine's own skin is changed through
    // it.
    static GUISkin s_detached;
    return s_detached;
}

void GUI::DrawTexture(const Rect& i_rect, const Texture2D& i_texture)
{
    ImmediateGui* gui = DrawingGui();
    if (gui == nullptr)
    {
        return;
    }
    GuiCommand command;
    command.m_eKind = GuiCommand::EKind::Texture;
    command.m_rect = i_rect;
    command.m_color = gui->m_color;
    command.m_iTextureWidth = i_texture.width();
    command.m_iTextureHeight = i_texture.height();
    // Copied, so that a later Apply does not alter a command already recorded.
    command.m_texturePixels = i_texture.appliedPixels();
    gui->Record(std::move(command));
}

void GUI::Label(const Rect& i_rect, std::string_view i_text)
{
    if (ImmediateGui* gui = DrawingGui())
    {
        gui->Record(TextCommand(GuiCommand::EKind::Label, i_rect, i_text, *gui, gui->m_skin.label));
    }
}

bool GUI::Button(const Rect& i_rect, std::string_view i_text)
{
    ImmediateGui* gui = DrawingGui();
    if (gui == nullptr)
    {
        return false;
    }
    gui->Record(TextCommand(GuiCommand::EKind::Button, i_rect, i_text, *gui, gui->m_skin.button));
    return gui->TakePress(i_rect);
}
} // namespace engine
