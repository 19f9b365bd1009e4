/*
 * Tests the on-screen storage display: a widget that turns usage reports into a flashing indicator
 * and a list with one fading line per file name. The fixture builds the object tree by hand, with
 * a prefab that creates the entry labels, and drives time through frame steps. A repeated report
 * refreshes its line instead of adding another, and lines disappear once their lifetime has
 * passed. Reports without a file name, or with the list switched off, reach the indicator only.
 */
#include "core/storage/DeviceStorageUsageWidget.h"

#include "core/storage/UsageEntry.h"
#include "core/storage/UsageListDisplay.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Widgets.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace Brisko::Toolbox::DeviceStorage;

namespace
{
struct FakeUser : IDeviceStorageUser
{
    std::string GetID() const override { return "AppSaveSystem"; }
};

engine::Text& AddLabel(engine::GameObject& io_root, const char* i_name)
{
    return engine::GameObject::Create(i_name, &io_root).AddComponent<engine::Text>();
}

class DeviceStorageUsageWidgetTest : public test::EngineFixture
{
protected:
    void SetUp() override
    {
        engine::GameObject& root = engine::GameObject::Create("StorageDisplay");
        m_indicator = &engine::GameObject::Create("Indicator", &root);
        m_holder = &engine::GameObject::Create("Holder", &root);

        m_list = &root.AddComponent<UsageListDisplay>();
        m_list->ScrollListItemHolder = m_holder;
        // The builder runs for every new line, so each entry gets labels of its own under its own
        // object.
        m_list->EntryTemplate = engine::Prefab("Entry",
                                               [](engine::GameObject& io_entry)
                                               {
                                                   UsageEntry& entry = io_entry.AddComponent<UsageEntry>();
                                                   entry.m_lblUser = &AddLabel(io_entry, "User");
                                                   entry.m_lblOp = &AddLabel(io_entry, "Op");
                                                   entry.m_lblFileName = &AddLabel(io_entry, "File");
                                                   // No message label: each label may be absent.
                                               });

        m_widget = &root.AddComponent<DeviceStorageUsageWidget>();
        m_widget->AnimatedIndicator = m_indicator;
        m_widget->UsageList = m_list;
        // Comes after the wiring, so the widget already has its indicator and list when it is
        // initialised.
        m_widget->Init(true, true);
    }

    void Report(const std::optional<std::string>& i_fileName, EStorageOperationType i_eOp = EStorageOperationType::Read)
    {
        m_widget->OnDeviceStorageUsed(&m_user, i_eOp, std::string("reason"), i_fileName);
    }

    static float Alpha(const UsageEntry& i_entry) { return i_entry.m_lblUser->color().a; }

    FakeUser m_user;
    engine::GameObject* m_indicator = nullptr;
    engine::GameObject* m_holder = nullptr;
    UsageListDisplay* m_list = nullptr;
    DeviceStorageUsageWidget* m_widget = nullptr;
};
} // namespace

TEST_F(DeviceStorageUsageWidgetTest, ReportShowsOneLineRefreshedToFullOpacity)
{
    EXPECT_FALSE(m_indicator->activeSelf());
    Report(std::string("Save/SaveGame0.dat"));
    EXPECT_TRUE(m_indicator->activeSelf());
    ASSERT_EQ(m_list->GetOrderedEntryIDs(), (std::vector<std::string>{"Save/SaveGame0.dat"}));

    UsageEntry* entry = m_list->GetEntry("Save/SaveGame0.dat");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->gameObject().parent(), m_holder);
    EXPECT_EQ(entry->m_lblUser->text(), "AppSaveSystem");
    EXPECT_EQ(entry->m_lblOp->text(), "Read");
    EXPECT_EQ(entry->m_lblFileName->text(), "Save/SaveGame0.dat");

    // After 3 x 0.5 = 1.5 s the line is at half opacity, which fits an even fade over 3 s.
    StepFrames(3, 0.5f);
    EXPECT_NEAR(Alpha(*entry), 0.5f, 1e-4f);

    Report(std::string("Save/SaveGame0.dat"), EStorageOperationType::Write);
    // A frame of zero length lets the entry apply its new opacity without fading any further.
    Step(0.0f);
    EXPECT_EQ(m_list->GetOrderedEntryIDs().size(), 1u);
    EXPECT_NEAR(Alpha(*entry), 1.0f, 1e-4f);
    EXPECT_EQ(entry->m_lblOp->text(), "Write");
}

TEST_F(DeviceStorageUsageWidgetTest, LinesExpiringInOneFrameAreAllRemoved)
{
    Report(std::string("a.dat"));
    Report(std::string("b.dat"));
    ASSERT_EQ(m_holder->childCount(), 2u);
    // Positions count from zero, so the second line has index 1.
    EXPECT_EQ(m_list->GetEntry("b.dat")->m_positionIndex, 1);

    // At 5 x 0.5 = 2.5 s both lines are still there; the extra 0.6 s brings them to 3.1 s.
    StepFrames(5, 0.5f);
    EXPECT_EQ(m_list->GetOrderedEntryIDs().size(), 2u);
    StepFrames(1, 0.6f); // past the lifetime: both go in this frame
    // Both must go in the same frame, so removing one line must not make the list skip the next.
    EXPECT_TRUE(m_list->GetOrderedEntryIDs().empty());
    EXPECT_EQ(m_holder->childCount(), 0u);
}

TEST_F(DeviceStorageUsageWidgetTest, NullFileNameOrDisabledListOnlyFlashes)
{
    Report(std::nullopt);
    EXPECT_TRUE(m_indicator->activeSelf());
    EXPECT_TRUE(m_list->GetOrderedEntryIDs().empty());

    // After 6 x 0.5 = 3 s the indicator is off, and its remaining time stops at zero instead of
    // going negative.
    StepFrames(6, 0.5f);
    EXPECT_FALSE(m_indicator->activeSelf());
    EXPECT_FLOAT_EQ(m_widget->GetIndicatorTimeLeft(), 0.0f);

    // A file name is given this time, so the empty list below is due to the switch alone.
    m_widget->EnableUsageList(false);
    Report(std::string("c.dat"));
    EXPECT_TRUE(m_indicator->activeSelf());
    EXPECT_TRUE(m_list->GetOrderedEntryIDs().empty());
}

TEST_F(DeviceStorageUsageWidgetTest, ListWorksBeforeInitAndIgnoresUnknownDeletes)
{
    // This list gets no Init call and no holder, only a template, and still has to show a line.
    UsageListDisplay& fresh = engine::GameObject::Create("Fresh").AddComponent<UsageListDisplay>();
    fresh.EntryTemplate = m_list->EntryTemplate;
    fresh.UpdateEntry(std::string("x"), "note");
    ASSERT_EQ(fresh.GetOrderedEntryIDs(), std::vector<std::string>{"x"}) << "a line before Init";
    ASSERT_NE(fresh.GetEntry("x"), nullptr);

    fresh.DeleteEntry("unknown");
    // Gives a wrongly scheduled removal a frame in which to show itself before the line is checked
    // again.
    Step(0.1f);
    EXPECT_EQ(fresh.GetOrderedEntryIDs(), std::vector<std::string>{"x"}) << "an unknown id deletes nothing";
    EXPECT_NE(fresh.GetEntry("x"), nullptr);

    // With the 0.1 s above this makes 3.6 s, well past the lifetime, so the line expires without
    // Init too.
    StepFrames(7, 0.5f);
    EXPECT_TRUE(fresh.GetOrderedEntryIDs().empty()) << "the line still expires";
}
