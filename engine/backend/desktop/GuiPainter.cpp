/*
 * Turns the commands of an immediate GUI pass into draw items for the painter. GuiDrawItems walks
 * the commands in order and picks the items by kind, while the helpers before it work out colours
 * and copy rectangle, text and style. Nothing is kept between calls.
 */
#include "engine/backend/desktop/GuiPainter.h"

namespace engine::backend::desktop
{
namespace
{
constexpr Color kButtonPlate{0.25f, 0.25f, 0.25f, 0.9f};

Color Tinted(Color i_color, Color i_tint)
{
    return {i_color.r * i_tint.r, i_color.g * i_tint.g, i_color.b * i_tint.b, i_color.a * i_tint.a};
}

Color MeanColor(const std::vector<Color>& i_pixels)
{
    // Without pixels the mean is white, which leaves the tint unchanged and keeps the division
    // below from a count of zero.
    if (i_pixels.empty())
    {
        return Color::White();
    }
    Color sum{0.0f, 0.0f, 0.0f, 0.0f};
    for (const Color& pixel : i_pixels)
    {
        sum = {sum.r + pixel.r, sum.g + pixel.g, sum.b + pixel.b, sum.a + pixel.a};
    }
    const auto count = static_cast<float>(i_pixels.size());
    return {sum.r / count, sum.g / count, sum.b / count, sum.a / count};
}

// Fill, flash and angle keep their defaults, so GUI items come out whole, unflashed and upright.
DrawItem Item(DrawItem::EKind i_eKind, const GuiCommand& i_command, Color i_color)
{
    DrawItem item;
    item.m_eKind = i_eKind;
    item.m_rect = {i_command.m_rect.x, i_command.m_rect.y, i_command.m_rect.width, i_command.m_rect.height};
    item.m_color = i_color;
    return item;
}

DrawItem TextItem(const GuiCommand& i_command)
{
    DrawItem item = Item(DrawItem::EKind::Text, i_command, i_command.m_color);
    item.m_sName = i_command.m_sText;
    item.m_textStyle.m_fontSize = i_command.m_style.fontSize;
    item.m_textStyle.m_eAnchor = i_command.m_style.alignment;
    item.m_textStyle.m_maxFontSize = i_command.m_style.fontSize;
    return item;
}
} // namespace

std::vector<DrawItem> GuiDrawItems(const ImmediateGui& i_gui)
{
    std::vector<DrawItem> items;
    for (const GuiCommand& command : i_gui.commands())
    {
        switch (command.m_eKind)
        {
        case GuiCommand::EKind::Texture:
            items.push_back(
                Item(DrawItem::EKind::Fill, command, Tinted(MeanColor(command.m_texturePixels), command.m_color)));
            break;
        case GuiCommand::EKind::Button:
            items.push_back(Item(DrawItem::EKind::Fill, command, Tinted(kButtonPlate, command.m_color)));
            // Added after the plate, since items are painted in list order and the text has to
            // land on top.
            items.push_back(TextItem(command));
            break;
        case GuiCommand::EKind::Label:
            items.push_back(TextItem(command));
            break;
        }
    }
    return items;
}
} // namespace engine::backend::desktop
