/*
 * Checks SaveGameData's typed element operations and the state of a new record. A table of cases
 * applies one operation each to a freshly built record, then looks at the answer, the element left
 * behind and the dirty flag. The starting record goes through serialisation because a record made
 * in code begins dirty, which would hide whether an operation changed the flag. The last test
 * covers that new record and needs the engine fixture for its clock.
 */
#include "shell/save/SaveGameData.h"

#include "SaveSlotFiles.h"
#include "core/storage/BinSerializationUtils.h"
#include "engine/device/Application.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
using Brisko::Toolbox::Serialization::BinSerializationUtils;
using Quellmoor::Features::SaveSystem::SaveElement;
using Quellmoor::Features::SaveSystem::SaveGameData;

// Every element operation against one starting record: {"Int": 5, "Float": 1.5, "Text": "low",
// "Null": null}. Each case names its answer, the element it leaves and whether the record turned
// dirty; misuse answers the default or false and leaves the record as it was.
struct ElementCase
{
    const char* m_name;
    // The bool is the operation's own answer or a check on the value it read; operations without
    // an answer return true, and their cases rest on the other fields.
    std::function<bool(SaveGameData&)> m_operation;
    bool m_bAnswer;
    const char* m_key;
    std::optional<SaveElement> m_after; // nothing: the key is gone
    bool m_bDirty;
};

// A null element only comes from a file, so the record is read from one, as the system reads it.
SaveGameData StartingRecord()
{
    // A separate stored type is written and then read back as SaveGameData, so the two have to
    // agree on their serialised layout.
    shell_test::StoredSaveRecord<SaveElement> stored;
    stored.m_saveContents = {{"Int", 5}, {"Float", 1.5f}, {"Text", std::string("low")}, {"Null", std::monostate{}}};
    bool bOk = false;
    const auto bytes = BinSerializationUtils::SerialiseObjectToBytes(stored, nullptr, bOk);
    SaveGameData data = BinSerializationUtils::DeserialiseObjectFromBytes<SaveGameData>(*bytes, nullptr, bOk);
    EXPECT_TRUE(bOk);
    // Later dirty checks mean something only if the record starts clear, so this is confirmed for
    // each case.
    EXPECT_FALSE(data.IsDirty());
    return data;
}

TEST(SaveGameData, ElementOperations)
{
    // Reading a missing key must not insert it, which is why "get missing" expects the key to be
    // absent afterwards. Plain set refuses a missing key and add refuses a present one, while set
    // may change the type of an element. Purging a missing key answers true but leaves the record
    // clear, as nothing changed.
    const std::vector<ElementCase> cases = {
        {"get int", [](SaveGameData& d) { return d.GetSaveElement<std::int32_t>("Int") == 5; }, true, "Int", 5, false},
        {"get null as text", [](SaveGameData& d) { return d.GetSaveElement<std::string>("Null").empty(); }, true,
         "Null", std::monostate{}, false},
        {"get missing", [](SaveGameData& d) { return d.GetSaveElement<std::int32_t>("None") == 0; }, true, "None",
         std::nullopt, false},
        {"get float as int", [](SaveGameData& d) { return d.GetSaveElement<std::int32_t>("Float") == 0; }, true,
         "Float", 1.5f, false},
        {"add new", [](SaveGameData& d) { return d.AddSaveElement<std::int32_t>("New", 3); }, true, "New", 3, true},
        {"add present", [](SaveGameData& d) { return d.AddSaveElement<std::int32_t>("Int", 9); }, false, "Int", 5,
         false},
        {"set present to another type", [](SaveGameData& d) { return d.SetSaveElement<std::string>("Int", "x"); }, true,
         "Int", std::string("x"), true},
        {"set missing", [](SaveGameData& d) { return d.SetSaveElement<std::int32_t>("None", 1); }, false, "None",
         std::nullopt, false},
        {"set or add missing",
         [](SaveGameData& d)
         {
             d.SetOrAddSaveElement<std::string>("New", "high");
             return true;
         },
         true, "New", std::string("high"), true},
        {"ensure missing",
         [](SaveGameData& d)
         {
             d.EnsureElementExists<std::int32_t>("New", 4);
             return true;
         },
         true, "New", 4, true},
        {"ensure present",
         [](SaveGameData& d)
         {
             // The 4 is a default for a missing key only; the stored 5 has to survive and the
             // record stay clear.
             d.EnsureElementExists<std::int32_t>("Int", 4);
             return true;
         },
         true, "Int", 5, false},
        {"adjust int", [](SaveGameData& d) { return d.UtilAdjustIntElement("Int", -7); }, true, "Int", -2, true},
        {"adjust int answers the new value",
         [](SaveGameData& d)
         {
             // The 99 can't be mistaken for a result, so 7 has to come from the call: 5 + 2.
             std::int32_t value = 99;
             return d.UtilAdjustIntElement("Int", 2, value) && value == 7;
         },
         true, "Int", 7, true},
        {"adjust int on a float",
         [](SaveGameData& d)
         {
             std::int32_t value = 99;
             // The combined answer is false only if the call refuses and also sets the output to
             // 0. Leaving 99 there would turn it true and fail the case.
             return d.UtilAdjustIntElement("Float", 1, value) || value != 0;
         },
         false, "Float", 1.5f, false},
        {"adjust int on null", [](SaveGameData& d) { return d.UtilAdjustIntElement("Null", 1); }, false, "Null",
         std::monostate{}, false},
        {"adjust int missing", [](SaveGameData& d) { return d.UtilAdjustIntElement("None", 1); }, false, "None",
         std::nullopt, false},
        {"adjust float", [](SaveGameData& d) { return d.UtilAdjustFloatElement("Float", 0.25f); }, true, "Float", 1.75f,
         true},
        {"adjust float on an int", [](SaveGameData& d) { return d.UtilAdjustFloatElement("Int", 1.0f); }, false, "Int",
         5, false},
        {"adjust float missing", [](SaveGameData& d) { return d.UtilAdjustFloatElement("None", 1.0f); }, false, "None",
         std::nullopt, false},
        {"purge present", [](SaveGameData& d) { return d.PurgeSaveElement("Text"); }, true, "Text", std::nullopt, true},
        {"purge missing", [](SaveGameData& d) { return d.PurgeSaveElement("None"); }, true, "None", std::nullopt,
         false},
    };

    for (const ElementCase& c : cases)
    {
        // Failures inside the loop would all point at the same lines, so the case name is added to
        // their output.
        SCOPED_TRACE(c.m_name);
        // Each case gets its own record, so no operation sees the result of an earlier one and the
        // order of the table doesn't matter.
        SaveGameData data = StartingRecord();

        EXPECT_EQ(c.m_operation(data), c.m_bAnswer);

        const auto it = data.GetSaveContents().find(c.m_key);
        if (c.m_after)
        {
            // An ASSERT is needed here because the next line dereferences the iterator. If it
            // fails the whole test ends, and later cases are not run.
            ASSERT_NE(it, data.GetSaveContents().end());
            EXPECT_EQ(it->second, *c.m_after);
        }
        else
        {
            EXPECT_EQ(it, data.GetSaveContents().end());
        }
        EXPECT_EQ(data.IsDirty(), c.m_bDirty);
    }
}

class SaveGameDataLife : public test::EngineFixture
{
};

TEST_F(SaveGameDataLife, ANewRecordIsCurrentDirtyAndDatedNow)
{
    // The version is set before the record is built, as the constructor is what takes it in.
    engine::Application::SetVersion("2.3.4");
    const SaveGameData data;
    EXPECT_EQ(data.GetSaveGameVersion(), 27);
    EXPECT_EQ(data.GetAppVersionString(), "2.3.4");
    // The fixture's clock has not been stepped, so the date is exactly its starting time and both
    // dates agree.
    EXPECT_EQ(data.GetFirstPlayedDate(), engine::FakeDeviceClock::DefaultStart());
    EXPECT_EQ(data.GetLastPlayedDate(), data.GetFirstPlayedDate());
    EXPECT_TRUE(data.IsDirty());
    // The version belongs to the whole application, so it is put back for the tests that follow.
    engine::Application::ResetToDefaults();
}
} // namespace
