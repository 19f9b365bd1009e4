/*
 * Checks how an achievement turns a percentage into steps and a state, and how a collection
 * merges, flags, unlocks and serialises its entries. The first tests use single achievements,
 * while the fixture provides two collections so that one can take over entries from the other.
 * Dirty flags are the trail the collection tests follow: they show which entries a call has
 * touched and in what order. The serialisation tests work on bytes in memory and need the
 * achievement class to be registered beforehand.
 */
#include "core/storage/BinSerializationUtils.h"
#include "tests/platform/achievements/AchievementsTestSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace
{
using namespace achievementstest;
using Ach::AchievementCollection;
using Ach::AchievementProgressTypeID;
using Brisko::Toolbox::Serialization::BinSerializationUtils;

// m_bNormalised gives the scale of m_percent: 0.5 normalised and 50 not normalised both mean half.
struct StepCase
{
    std::int32_t m_required;
    float m_percent;
    bool m_bNormalised;
    std::int32_t m_steps;
    AchievementProgressTypeID m_eState;
};

TEST(AchievementTest, ProgressIsSetInFloatStepsTruncatedTowardZero)
{
    // Steps are required times percent over 100 with the fraction cut off: 45 percent of 10 is 4.5
    // and gives 4, and 33.3 percent of 3 is 0.999 and gives 0, so the state stays NotStarted.
    // There is no cap at the required number, as 200 percent of 10 gives 20. NaN and infinity have
    // fixed results because converting them to an integer directly is undefined in C++.
    const std::vector<StepCase> cases{
        {10, 45.0f, false, 4, AchievementProgressTypeID::InProgress},
        {10, 100.0f, false, 10, AchievementProgressTypeID::Unlocked},
        {10, 0.5f, true, 5, AchievementProgressTypeID::InProgress},
        {3, 33.3f, false, 0, AchievementProgressTypeID::NotStarted},
        {4, 25.0f, false, 1, AchievementProgressTypeID::InProgress},
        {10, 200.0f, false, 20, AchievementProgressTypeID::Unlocked},
        {0, 50.0f, false, 0, AchievementProgressTypeID::NotStarted},
        {10, std::numeric_limits<float>::quiet_NaN(), false, 0, AchievementProgressTypeID::NotStarted},
        {10, std::numeric_limits<float>::infinity(), false, std::numeric_limits<std::int32_t>::max(),
         AchievementProgressTypeID::Unlocked},
    };
    for (const StepCase& c : cases)
    {
        CountingAchievement achievement(kMerge, c.m_required, "merge");
        achievement.SetProgressPerc(c.m_percent, c.m_bNormalised);
        EXPECT_EQ(achievement.GetNumStepsCompleted(), c.m_steps) << c.m_required << " steps at " << c.m_percent;
        EXPECT_EQ(achievement.GetProgressState(), c.m_eState) << c.m_required << " steps at " << c.m_percent;
    }
}

TEST(AchievementTest, WithoutRequiredStepsThePercentIsZeroAndNothingIsSatisfied)
{
    CountingAchievement none(kMerge, 0, "merge");
    // With 0 required steps the percentage would be a division by zero, so it is defined as 0, and
    // even an explicit unlock does not make the conditions count as met.
    none.Unlock();
    EXPECT_EQ(none.GetProgressPerc_RangeZeroToHundred(), 0.0f);
    EXPECT_FALSE(none.AreConditionsSatisfied());
    EXPECT_EQ(Counting(kMerge, 4, 1)->GetProgressPerc_RangeZeroToHundred(), 25.0f);
}

class AchievementCollectionTest : public ::testing::Test
{
protected:
    // Runs before each test, so none depends on an earlier one for the registration.
    AchievementCollectionTest() { Ach::AchievementClassRegistry::Register<CountingAchievement>(); }

    AchievementCollection m_ours{"Player"};
    AchievementCollection m_theirs{"Other"};
};

TEST_F(AchievementCollectionTest, SynchFromTakesCopiesOfWhatIsMissingOrFurtherOnly)
{
    m_ours.AddAchievement(Counting(kMerge, 10, 6));
    m_theirs.AddAchievement(Counting(kMerge, 10, 4));
    m_theirs.AddAchievement(Counting(kSpawn, 3, 1));
    // Ours stands at 60 percent and theirs at 40, so kMerge is left alone and gets no flag. kSpawn
    // is missing here, so it is copied and flagged.
    m_ours.SynchFrom(&m_theirs);
    EXPECT_EQ(m_ours.GetAchievement(kMerge)->GetNumStepsCompleted(), 6) << "lower percent changes nothing";
    ASSERT_TRUE(m_ours.ContainsAchievement(kSpawn));
    EXPECT_NE(m_ours.GetAchievement(kSpawn), m_theirs.GetAchievement(kSpawn)) << "a deep copy";
    EXPECT_EQ(m_ours.GetAllAchievementsWithDirtyFlags(), std::vector<AchievementID>{kSpawn});

    // 90 percent of 10 is 9 steps, more than the 6 held here, so this time the entry is taken
    // over. kSpawn is now equal on both sides and its flag is not added a second time.
    m_theirs.SetAchievementProgress(kMerge, 90.0f, false);
    m_ours.SynchFrom(&m_theirs);
    EXPECT_EQ(m_ours.GetAchievement(kMerge)->GetNumStepsCompleted(), 9) << "higher percent wins";
    EXPECT_EQ(m_ours.GetAllAchievementsWithDirtyFlags(), (std::vector<AchievementID>{kSpawn, kMerge}));
    EXPECT_EQ(m_ours.GetAllAchievementsData().size(), 2u);

    // Removing an entry drops its flag too, so no flag is left for an achievement that is gone.
    m_ours.RemoveAchievement(kSpawn);
    EXPECT_EQ(m_ours.GetAllAchievementsWithDirtyFlags(), std::vector<AchievementID>{kMerge});
}

TEST_F(AchievementCollectionTest, StatusUpdateUnlocksAndMarksEverySatisfiedEntryEachTime)
{
    m_ours.AddAchievement(Counting(kMerge, 3, 3));
    m_ours.AddAchievement(Counting(kSpawn, 3, 1));
    bool bUnlocks = false;
    EXPECT_TRUE(m_ours.UpdateStatusOfAllAchievements(bUnlocks));
    EXPECT_TRUE(bUnlocks);
    // Cleared so that the flags read below can only come from the second call. kMerge with 3 of 3
    // steps is flagged again, and kSpawn with 1 of 3 is not.
    m_ours.ClearDirtyFlags();
    EXPECT_TRUE(m_ours.UpdateStatusOfAllAchievements(bUnlocks)) << "unlocked already, marked again";
    EXPECT_EQ(m_ours.GetAllAchievementsWithDirtyFlags(), std::vector<AchievementID>{kMerge});
    EXPECT_EQ(m_ours.GetAchievement(kMerge)->GetProgressState(), AchievementProgressTypeID::Unlocked);
}

// Ids are values, so a collection read back still finds and merges its entries.
TEST_F(AchievementCollectionTest, ReadBackCollectionMatchesItsKindsByValue)
{
    m_ours.AddAchievement(Counting(kMerge, 10, 6));
    // The same id goes in twice and is expected once after reading, so duplicates must not
    // survive.
    m_ours.InsertDirtyFlags({kMerge, kMerge});
    bool bOk = false;
    const auto bytes = BinSerializationUtils::SerialiseObjectToBytes(m_ours, nullptr, bOk);
    ASSERT_TRUE(bOk);
    AchievementCollection read =
        BinSerializationUtils::DeserialiseObjectFromBytes<AchievementCollection>(*bytes, nullptr, bOk);
    ASSERT_TRUE(bOk);

    EXPECT_EQ(read.GetUsername(), "Player");
    EXPECT_EQ(read.GetAllAchievementsWithDirtyFlags(), std::vector<AchievementID>{AchievementID(1)});
    // The collection hands out a general achievement pointer; the cast proves that the concrete
    // class was rebuilt, including its own event name.
    const auto achievement = std::dynamic_pointer_cast<CountingAchievement>(read.GetAchievement(AchievementID(1)));
    ASSERT_NE(achievement, nullptr);
    EXPECT_EQ(achievement->m_eventName, "event1");
    EXPECT_EQ(achievement->GetNumStepsCompleted(), 6);
    EXPECT_EQ(achievement->GetProgressState(), AchievementProgressTypeID::InProgress);

    // Synchronises both ways between the original and its copy. If ids were compared by identity,
    // the entry of the other side would look missing and the size would become 2.
    read.SynchFrom(&m_ours);
    m_ours.SynchFrom(&read);
    EXPECT_EQ(read.GetAllAchievementsData().size(), 1u) << "no duplicate kinds";
}

// A kind the game never registered.
struct Unregistered : CountingAchievement
{
    using CountingAchievement::CountingAchievement;
};

// Only registered kinds are written or read.
TEST_F(AchievementCollectionTest, AnAchievementOfAnUnknownClassIsNeitherWrittenNorRead)
{
    AchievementCollection stranger("Player");
    stranger.AddAchievement(std::make_shared<Unregistered>(kSpawn, 3, "spawn"));
    bool bOk = true;
    // One unregistered entry makes the whole call fail: no bytes come back, not a collection that
    // lacks the entry.
    EXPECT_FALSE(BinSerializationUtils::SerialiseObjectToBytes(stranger, nullptr, bOk).has_value());

    m_ours.AddAchievement(Counting(kMerge, 10, 6));
    auto bytes = *BinSerializationUtils::SerialiseObjectToBytes(m_ours, nullptr, bOk);
    // The class name stands in the bytes as plain text. Replacing only its last letter turns it
    // into an unknown class while the length stays the same, so the layout around it is intact and
    // the read fails because of the name.
    const std::string known = "SkilletStack.Achievements.CountingAchievement";
    auto at = std::search(bytes.begin(), bytes.end(), known.begin(), known.end());
    // Fatal, because the iterator is written through on the next line.
    ASSERT_NE(at, bytes.end());
    *(at + static_cast<std::ptrdiff_t>(known.size()) - 1) = 'X';
    BinSerializationUtils::DeserialiseObjectFromBytes<AchievementCollection>(bytes, nullptr, bOk);
    EXPECT_FALSE(bOk);
}
} // namespace
