/*
 * Records a texture and a button in an immediate-mode GUI, turns them into draw items with
 * GuiDrawItems, and checks the kinds, order, colour, rectangle and text style of the result.
 */
#include "engine/backend/desktop/GuiPainter.h"

#include <gtest/gtest.h>

namespace
{
using engine::GuiCommand;
using engine::backend::desktop::DrawItem;

TEST(GuiPainterTest, TheGuiCommandsBecomeTintedFillsAndTextsInTheirOrder)
{
    engine::ImmediateGui gui;
    GuiCommand texture;
    texture.m_eKind = GuiCommand::EKind::Texture;
    texture.m_rect = {0, 10, 100, 20};
    texture.m_color = {0.5f, 1.0f, 1.0f, 1.0f};
    texture.m_texturePixels = {{1.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    gui.Record(texture);
    GuiCommand button;
    button.m_eKind = GuiCommand::EKind::Button;
    button.m_rect = {5, 6, 7, 8};
    button.m_sText = "OK";
    button.m_style = {20, engine::TextAnchor::LowerCenter};
    gui.Record(button);

    const std::vector<DrawItem> items = engine::backend::desktop::GuiDrawItems(gui);

    // Two commands give three items: one fill for the texture, then a fill and a text for the
    // button. ASSERT stops here on another count, since the lines below index up to items[2].
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].m_eKind, DrawItem::EKind::Fill);
    // The texture's mean colour times the command's: red (1 + 0) / 2 * 0.5 = 0.25, green 0 * 1 =
    // 0, blue 1 * 1 = 1.
    EXPECT_EQ(items[0].m_color, (engine::Color{0.25f, 0.0f, 1.0f, 1.0f}));
    EXPECT_EQ(items[0].m_rect.m_fY, 10.0f);
    EXPECT_EQ(items[0].m_rect.m_fHeight, 20.0f);
    EXPECT_EQ(items[1].m_eKind, DrawItem::EKind::Fill);
    EXPECT_EQ(items[2].m_eKind, DrawItem::EKind::Text);
    EXPECT_EQ(items[2].m_sName, "OK");
    EXPECT_EQ(items[2].m_textStyle.m_fontSize, 20);
    EXPECT_EQ(items[2].m_textStyle.m_eAnchor, engine::TextAnchor::LowerCenter);
    EXPECT_EQ(items[2].m_rect.m_fWidth, 7.0f);
}
} // namespace
