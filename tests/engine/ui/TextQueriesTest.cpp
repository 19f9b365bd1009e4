#include "engine/ui/TextQueries.h"

#include "engine/object/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{
using TextQueriesTest = test::EngineFixture;

TEST_F(TextQueriesTest, LabelsAreLaidOutInTheirBoxAtTheSizeInUse)
{
    engine::GameObject& object = engine::GameObject::Create("Label");
    object.AddComponent<engine::RectTransform>().SetSizeDelta({100.0f, 40.0f});
    auto& text = object.AddComponent<engine::Text>();
    text.SetText("aaaa bbbb cccc");
    text.SetFontSize(20); // 10 px glyphs: two lines, both within 40 px
    EXPECT_EQ(engine::TextQueries::LaidOutLineCount(text), 2);
    text.SetHorizontalOverflow(engine::text::EHorizontalWrapMode::Overflow);
    EXPECT_EQ(engine::TextQueries::LaidOutLineCount(text), 1);

    text.SetHorizontalOverflow(engine::text::EHorizontalWrapMode::Wrap);
    text.SetResizeTextForBestFit(true);
    text.SetResizeTextMinSize(5);
    text.SetResizeTextMaxSize(30);
    // 14 glyphs on one 100 px line fit up to size 14; two lines of 9 glyphs in 40 px up to size 20.
    EXPECT_EQ(engine::TextQueries::FontSizeInUse(text), 20);
    EXPECT_EQ(text.fontSize(), 20); // the query sets nothing

    auto& rich = engine::GameObject::Create("Rich").AddComponent<engine::RichText>();
    rich.SetText("aaaa bbbb");
    rich.SetFontSize(40.0f); // no RectTransform: a 100 x 100 box, 20 px glyphs
    EXPECT_EQ(engine::TextQueries::LaidOutLineCount(rich), 2);
    EXPECT_FLOAT_EQ(engine::TextQueries::PreferredWidth(rich, "aaaa bbbb"), 180.0f);
    rich.SetEnableWordWrapping(false);
    EXPECT_EQ(engine::TextQueries::LaidOutLineCount(rich), 1);
    rich.SetEnableAutoSizing(true);
    EXPECT_FLOAT_EQ(engine::TextQueries::FontSizeInUse(rich), 22.0f); // 9 glyphs of 11 px on one line
}
} // namespace
