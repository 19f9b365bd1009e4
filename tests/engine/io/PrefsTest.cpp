/*
 * Checks preferences at two levels: the static Prefs calls, which use a file in the data folder,
 * and a PrefsStore opened on a path of its own. Changes stay in memory until Save or a quitting
 * runner writes them. Prefs::Reload plays the part of a restart, dropping what is in memory and
 * reading the file again. Each test first makes a TempDataFolder, which keeps its prefs apart from
 * those of the others.
 */
#include "engine/io/Prefs.h"

#include "engine/backend/HeadlessRunner.h"
#include "engine/io/Files.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

using engine::Files;
using engine::Prefs;
using engine::PrefsStore;

TEST(Prefs, TypedValuesAndDefaults)
{
    test::TempDataFolder folder;
    EXPECT_FALSE(Prefs::HasKey("GDPR"));
    EXPECT_EQ(Prefs::GetInt("GDPR"), 0);
    EXPECT_EQ(Prefs::GetInt("GDPR", 7), 7);
    EXPECT_EQ(Prefs::GetString("Option:Language", "Invalid"), "Invalid");

    Prefs::SetInt("GDPR", 1);
    Prefs::SetString("Option:Language", "English");
    Prefs::SetFloat("volume", 0.25f);
    EXPECT_EQ(Prefs::GetInt("GDPR"), 1);
    EXPECT_EQ(Prefs::GetString("Option:Language"), "English");
    EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("GDPR", "dflt"), "dflt") << "another type reads as the default";

    // Setting a key again replaces its type along with its value, so the int read below falls back
    // to its default.
    Prefs::SetString("GDPR", "now text");
    EXPECT_EQ(Prefs::GetString("GDPR"), "now text");
    EXPECT_EQ(Prefs::GetInt("GDPR", -1), -1);

    Prefs::DeleteKey("GDPR");
    EXPECT_FALSE(Prefs::HasKey("GDPR"));
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("Option:Language"));
}

TEST(Prefs, SurviveRestartOnlyWhenSaved)
{
    test::TempDataFolder folder;
    Prefs::SetString("USER_ID", "abc");
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("USER_ID")) << "unsaved changes die with the process";

    // The reload dropped the first value, so it has to be set again before the save.
    Prefs::SetString("USER_ID", "abc");
    Prefs::SetInt("DebugTimeOffsetSeconds", -3600);
    ASSERT_TRUE(Prefs::Save());
    EXPECT_TRUE(Files::Exists(folder / Prefs::kFileName));
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("USER_ID"), "abc");
    EXPECT_EQ(Prefs::GetInt("DebugTimeOffsetSeconds"), -3600);
}

TEST(Prefs, AnyKeyAndValueRoundTrips)
{
    test::TempDataFolder folder;
    // Nothing has made the sub folder, so it has to be created on the way to a successful Save.
    const std::string path = folder / "sub/prefs.json";
    // Used as key and as value. It holds characters that JSON must escape, an embedded zero, two
    // bytes that are not valid UTF-8 and a valid two-byte character. The zero is added as a char
    // because a literal converted from a C string would end there.
    const std::string odd = std::string("quote\" back\\ nl\n nul") + '\0' + "\xff\xfe bytes \xc3\xa9";
    // These strain the text form in different ways: 0.1 has no exact binary value, denorm_min is
    // the smallest positive float, and JSON has no number for infinity.
    const float values[] = {0.1f, -1e30f, std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity()};
    {
        PrefsStore store(path);
        store.SetString(odd, odd);
        store.SetString("", "empty key");
        store.SetInt("min", std::numeric_limits<int>::min());
        for (int i = 0; i < 4; ++i)
        {
            store.SetFloat("f" + std::to_string(i), values[i]);
        }
        store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(store.Save());
    }
    // The first store is out of scope, so these values have to come from the file.
    PrefsStore reread(path);
    EXPECT_EQ(reread.GetString(odd), odd);
    EXPECT_EQ(reread.GetString(""), "empty key");
    EXPECT_EQ(reread.GetInt("min"), std::numeric_limits<int>::min());
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(reread.GetFloat("f" + std::to_string(i)), values[i]);
    }
    // NaN is unequal to itself, so it cannot join the loop above.
    EXPECT_TRUE(std::isnan(reread.GetFloat("nan")));
}

TEST(Prefs, MalformedFileIsLoggedAndReplacedOnSave)
{
    test::TempDataFolder folder;
    ASSERT_TRUE(Files::WriteAllText(folder / Prefs::kFileName, "{not json"));
    // The capture must start before the first Prefs call, because that call loads the file and
    // logs the warning.
    test::ConsoleCapture capture(true);
    EXPECT_FALSE(Prefs::HasKey("x"));
    EXPECT_EQ(capture.Count(engine::ELogType::Warning), 1u);
    Prefs::SetInt("x", 1);
    ASSERT_TRUE(Prefs::Save());
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("x"), 1);
}

TEST(Prefs, QuitWritesUnsavedChanges)
{
    test::TempDataFolder folder;
    {
        engine::backend::HeadlessRunner runner;
        runner.Step();
        Prefs::SetString("GDPR", "1");
        // No Save is called, so quitting the runner has to write the change. The Reload below then
        // drops the copy in memory.
        runner.Quit();
    }
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("GDPR"), "1");
}
