/*
 * Checks the custom event kit: what the local kit writes to its file, how it reports a refused
 * name or a failed write, and how the active kit is chosen. The file tests work in a temporary
 * data folder and read the result back as lines. The last test swaps the active kit, which is
 * shared by the whole process, and puts the default back at its end.
 */
#include "engine/kits/customevents/CustomEventKit.h"

#include "engine/io/Files.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <sstream>

using namespace engine::kits::customevents;

namespace
{
// A missing file reads as no lines. The newline that ends the last record adds no empty entry, so
// "a\nb\n" gives two lines.
std::vector<std::string> FileLines()
{
    std::vector<std::string> lines;
    std::istringstream text(engine::Files::ReadAllText(LocalCustomEventKit::FilePath()).value_or(""));
    for (std::string line; std::getline(text, line);)
    {
        lines.push_back(line);
    }
    return lines;
}
} // namespace

TEST(LocalCustomEventKit, AppendsEachEventAsOneJsonLine)
{
    test::TempDataFolder folder;
    LocalCustomEventKit kit;
    EXPECT_EQ(kit.CustomEvent("EventId_LevelUp", {{"MeasureId_LEVEL", std::int64_t{3}},
                                                  {"MeasureId_DOUBLE_IT", true},
                                                  {"ratio", 0.5},
                                                  {"MeasureId_LEVEL_NAME", std::string("a\n\"b\"")},
                                                  {"none", std::monostate{}}}),
              ECustomEventResult::Ok);
    EXPECT_EQ(kit.CustomEvent("EventId_AdShow", {}), ECustomEventResult::Ok);
    // An empty name is refused before anything is written: the file below has three lines for four
    // calls.
    EXPECT_EQ(kit.CustomEvent("", {{"x", true}}), ECustomEventResult::InvalidName);

    // A later kit object appends to the same file.
    EXPECT_EQ(LocalCustomEventKit().CustomEvent("later", {}), ECustomEventResult::Ok);

    // The first two raw strings have no comma between them and form one element. Data keys come
    // out sorted by name, not in the order passed: "none" precedes "ratio".
    EXPECT_EQ(FileLines(), (std::vector<std::string>{
                               R"({"name":"EventId_LevelUp","data":{"MeasureId_DOUBLE_IT":true,"MeasureId_LEVEL":3,)"
                               R"("MeasureId_LEVEL_NAME":"a\n\"b\"","none":null,"ratio":0.5}})",
                               R"({"name":"EventId_AdShow","data":{}})",
                               R"({"name":"later","data":{}})",
                           }));
}

TEST(LocalCustomEventKit, AnswersWriteFailedWhenTheFileCannotBeWritten)
{
    test::TempDataFolder folder;
    // A file where the kit's folder should be.
    ASSERT_TRUE(engine::Files::WriteAllText(folder / LocalCustomEventKit::kFolderName, "in the way"));
    // Has to exist before the call, since it records only what is logged during its lifetime.
    test::ConsoleCapture console(true);

    EXPECT_EQ(LocalCustomEventKit().CustomEvent("EventId_AdShow", {}), ECustomEventResult::WriteFailed);
    EXPECT_TRUE(console.Contains("could not append"));
}

TEST(CustomEventKit, LocalByDefaultFakeRecordsAndAnswersAsScripted)
{
    // A null kit selects the local default, whatever an earlier test left active.
    CustomEventKit::Set(nullptr);
    EXPECT_NE(dynamic_cast<LocalCustomEventKit*>(CustomEventKit::Get().get()), nullptr);

    const std::shared_ptr<FakeCustomEventKit> fake = InstallFakeCustomEventKit();
    EXPECT_EQ(CustomEventKit::Get(), fake);
    EXPECT_EQ(CustomEventKit::Get()->CustomEvent("a", {{"k", std::string("v")}}), ECustomEventResult::Ok);
    fake->ScriptResult(ECustomEventResult::WriteFailed);
    EXPECT_EQ(CustomEventKit::Get()->CustomEvent("b", {}), ECustomEventResult::WriteFailed);
    // The call answered with WriteFailed is recorded too.
    EXPECT_EQ(fake->Calls(), (std::vector<CustomEventCall>{{"a", {{"k", std::string("v")}}}, {"b", {}}}));

    CustomEventKit::Set(nullptr);
}
