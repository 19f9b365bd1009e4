/*
 * Parses small XML texts into the notification config and checks what its lookups by ID return.
 * The helpers build the XML from the inside out: a pattern element, then the list around it, then
 * the root element. The tests cover the expansion of vibration patterns that refer to other
 * patterns, the cap on their length, defaults and duplicate IDs, and the lookup maps of a copied
 * file.
 */
#include "platform/localnotifications/LocalNotificationsConfigFile.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace
{
using Brisko::Services::LocalNotifications::LocalNotificationsConfigFile;
using Brisko::Services::LocalNotifications::VibrationPatternTemplate;
using Sequence = std::vector<int64_t>;

// The texts go in without escaping, so they must not contain XML markup. An empty text still
// yields an <i> element.
std::string Pattern(const std::string& i_id, const std::vector<std::string>& i_texts)
{
    std::string xml = "<VibrationPattern ID=\"" + i_id + "\"><VibPauseSequence>";
    for (const std::string& text : i_texts)
    {
        xml += "<i>" + text + "</i>";
    }
    return xml + "</VibPauseSequence></VibrationPattern>";
}

// A parse error is reported as a non-fatal failure and an empty config is returned, so the caller
// runs on and its own checks fail too instead of reading a missing value.
LocalNotificationsConfigFile Parse(const std::string& i_body)
{
    std::string error;
    std::optional<LocalNotificationsConfigFile> file = engine::xml::FromXml<LocalNotificationsConfigFile>(
        "<LocalNotificationsConfigFile>" + i_body + "</LocalNotificationsConfigFile>", &error);
    EXPECT_TRUE(file.has_value()) << error;
    return file ? std::move(*file) : LocalNotificationsConfigFile();
}

// Takes finished elements, so a test can mix the output of Pattern with elements written by hand,
// such as one without a sequence.
LocalNotificationsConfigFile ParsePatterns(const std::vector<std::string>& i_patterns)
{
    std::string body = "<VibrationPatternList>";
    for (const std::string& pattern : i_patterns)
    {
        body += pattern;
    }
    return Parse(body + "</VibrationPatternList>");
}

Sequence Expanded(LocalNotificationsConfigFile& io_file, const std::string& i_id)
{
    const VibrationPatternTemplate* pattern = io_file.GetVibrationPatternTemplateByID(i_id);
    EXPECT_NE(pattern, nullptr) << i_id;
    // The value 99 marks a pattern that exists but has no sequence, which keeps that case apart
    // from an empty sequence. An unknown ID gives an empty result as well, but the expectation
    // above has failed by then.
    return pattern != nullptr ? pattern->GetVibPauseSequenceInMS().value_or(Sequence{99}) : Sequence{};
}

// Patterns expand in document order, and a reference copies whatever its target holds at that
// moment.
TEST(LocalNotificationsConfigFileTest, PatternsExpandReferencesAsTheyStandAtThatPoint)
{
    LocalNotificationsConfigFile file = ParsePatterns({
        Pattern("A", {"200", "100"}),
        Pattern("B", {"A", "A", "500"}),
        Pattern("Forward", {"50", "Later"}),
        Pattern("Later", {"7"}),
        Pattern("Self", {"300", "Self"}),
        Pattern("Numbers", {" 42 ", "+8", "-3", "1,000", "1.5", "x9", "", "+-1"}),
        "<VibrationPattern ID=\"Empty\"/>",
    });
    EXPECT_EQ(Expanded(file, "A"), (Sequence{200, 100}));
    // A is complete before B is read, so both references insert 200, 100 ahead of B's own 500.
    EXPECT_EQ(Expanded(file, "B"), (Sequence{200, 100, 200, 100, 500}));
    // Later comes after Forward in the list and has nothing to give yet, so the reference adds no
    // entries.
    EXPECT_EQ(Expanded(file, "Forward"), (Sequence{50}));
    // When the self reference is reached the pattern holds only 300, so that one entry is appended
    // to itself.
    EXPECT_EQ(Expanded(file, "Self"), (Sequence{300, 300}));
    // Outer spaces and a single sign are accepted. The texts with a comma, a decimal point, a
    // letter or two signs, and the empty one, add nothing and do not stop the rest.
    EXPECT_EQ(Expanded(file, "Numbers"), (Sequence{42, 8, -3}));
    EXPECT_EQ(Expanded(file, "Empty"), Sequence{});
    EXPECT_EQ(file.GetVibrationPatternTemplateByID("Missing"), nullptr);
}

TEST(LocalNotificationsConfigFileTest, RepeatedSelfReferencesStopAtTheCap)
{
    // Each reference doubles what is there: 1 entry becomes 2, then 4, and 20 of them would reach
    // 1048576 without a cap.
    const std::vector<std::string> doubling(20, "Grow");
    std::vector<std::string> texts{"1"};
    texts.insert(texts.end(), doubling.begin(), doubling.end());
    LocalNotificationsConfigFile file = ParsePatterns({Pattern("Grow", texts)});

    const Sequence sequence = Expanded(file, "Grow");
    // The parentheses matter: they build MAX_EXPANDED_ENTRIES copies of 1, where braces would
    // build a list of two numbers.
    EXPECT_EQ(sequence, Sequence(VibrationPatternTemplate::MAX_EXPANDED_ENTRIES, 1));

    // The cap counts plain numbers as well as referenced entries, and this check holds only while
    // it is at most 1000.
    LocalNotificationsConfigFile many = ParsePatterns({Pattern("Many", std::vector<std::string>(1000, "5"))});
    EXPECT_EQ(Expanded(many, "Many").size(), VibrationPatternTemplate::MAX_EXPANDED_ENTRIES);
}

TEST(LocalNotificationsConfigFileTest, EntriesAndSettingsReadWithTheirDefaultsAndTheLastDuplicateWins)
{
    LocalNotificationsConfigFile file = Parse(R"(
        <LocalNotifGroupList>
          <LocalNotifGroup ID="G1">
            <LocalNotifList>
              <LocalNotification ID="Daily" Enabled="true">
                <General NumericID="7" ChannelID="C" ScheduledTimeOffsetInSec="5000000000"/>
                <Message Title="T" Message="M"/>
                <Lights ColourID="Red"/>
                <Actions><ActionList><Action ID="Open"/></ActionList></Actions>
              </LocalNotification>
              <LocalNotification ID="Bare"/>
            </LocalNotifList>
          </LocalNotifGroup>
          <LocalNotifGroup ID="G2">
            <LocalNotifList><LocalNotification ID="Daily" Enabled="false"/></LocalNotifList>
          </LocalNotifGroup>
        </LocalNotifGroupList>
        <ResourceFileList><SoundFiles><ResourceFile ID="Ding" ResName="ding.wav"/></SoundFiles></ResourceFileList>
        <ColourList>
          <Colour ID="Red" Hex="#00FF00"/><Colour ID="Red" Hex="FF0000"/><Colour ID="Hash" Hex="#FF0000"/>
          <Colour ID="Blank" Hex=""/><Colour ID="Junk" Hex="zz"/>
        </ColourList>)");

    // Daily stands in both groups, enabled in G1 and disabled in G2. The lookup returns the later
    // one, and the dictionary counts two IDs, Daily and Bare, for three entries.
    ASSERT_NE(file.GetNotifConfigByID("Daily"), nullptr);
    EXPECT_FALSE(file.GetNotifConfigByID("Daily")->IsEnabled());
    EXPECT_EQ(file.GetLocalNotifConfigDict().size(), 2U);

    const auto* bare = file.GetNotifConfigByID("Bare");
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->IsEnabled());
    EXPECT_EQ(bare->GetGeneralSettings(), nullptr);
    EXPECT_EQ(bare->GetMessageSettings(), nullptr);

    // The duplicate is replaced only in the lookup; the group list still holds the first entry
    // with its own settings.
    const auto& first = file.m_localNotifGroupList[0].m_localNotifList[0];
    EXPECT_TRUE(first.IsEnabled());
    ASSERT_NE(first.GetGeneralSettings(), nullptr);
    EXPECT_EQ(first.GetGeneralSettings()->GetNumericID(), 7);
    // Five thousand million is beyond 32 bits, so the offset has to stay 64 bits wide from parsing
    // to the getter.
    EXPECT_EQ(first.GetGeneralSettings()->GetScheduledTimeOffsetInSec(), 5000000000);
    // The parsed entry does not borrow the message text here, although a notification built by the
    // manager shows it as heads-up text.
    EXPECT_EQ(first.GetMessageSettings()->GetHeadsUpText(), "");
    ASSERT_NE(first.GetActionSettings(), nullptr);
    EXPECT_EQ(first.GetActionSettings()->GetActionsList()[0].m_actionID, "Open");
    EXPECT_EQ(first.GetActionSettings()->GetActionsList()[0].m_data, std::nullopt);
    EXPECT_EQ(bare->m_customParamList, std::nullopt);

    ASSERT_NE(file.GetResourceFileInfoByID("Ding"), nullptr);
    EXPECT_EQ(file.GetResourceFileInfoByID("Ding")->GetResName(), "ding.wav");
    // IDs are matched with regard to case.
    EXPECT_EQ(file.GetResourceFileInfoByID("ding"), nullptr);

    // Red is defined twice, first as green; a red component of 1 shows that the second definition
    // won. Comparing it with Hash shows that the leading # makes no difference.
    const engine::Color red = file.GetColourSettingByID("Red")->GetColourVal();
    EXPECT_EQ(red, file.GetColourSettingByID("Hash")->GetColourVal());
    EXPECT_FLOAT_EQ(red.r, 1.0f);
    EXPECT_FLOAT_EQ(red.g, 0.0f);
    // A colour text that is blank or cannot be read gives opaque white, not an error.
    for (const char* white : {"Blank", "Junk"})
    {
        EXPECT_EQ(file.GetColourSettingByID(white)->GetColourVal(), (engine::Color{1, 1, 1, 1})) << white;
    }
}

TEST(LocalNotificationsConfigFileTest, ACopyBuildsItsOwnMaps)
{
    LocalNotificationsConfigFile original = ParsePatterns({Pattern("A", {"1"})});
    // This lookup comes before the copy so that the original's map is already in use when it is
    // copied.
    ASSERT_NE(original.GetVibrationPatternTemplateByID("A"), nullptr);
    LocalNotificationsConfigFile copy(original);
    const VibrationPatternTemplate* copied = copy.GetVibrationPatternTemplateByID("A");
    // Addresses are compared because the contents are equal in both files. A map carried over from
    // the original would return a pointer into the original's vector, which dangles once that file
    // is destroyed.
    EXPECT_EQ(copied, &copy.m_vibrationPatternTemplates[0]);
}
} // namespace
