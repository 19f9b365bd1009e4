/*
 * Checks that rewards and unlock requirements are filled from XML attributes, and that a reward
 * keeps its type as text until a caller asks for it as an enum. Holder collects both kinds of
 * element from one document, and the enum's name table serves the conversion. The dummy
 * requirement checker is tested apart from the XML.
 */
#include "core/toolbox/rewards/Reward.h"

#include "core/toolbox/rewards/UnlockRequirement.h"

#include <gtest/gtest.h>
#include <vector>

using namespace Brisko::Toolbox::RewardsBase;

namespace rewardtest
{
enum class ERewardKind
{
    Invalid = -1,
    Coins = 0,
    Gems = 1,
};

// The unnamed parameter only selects the overload by enum type. The table is a local static, built
// on the first call, so the returned reference stays valid.
inline const engine::text::EnumTable<ERewardKind>& GetEnumTable(ERewardKind)
{
    static const engine::text::EnumTable<ERewardKind> table{
        {"Invalid", ERewardKind::Invalid}, {"Coins", ERewardKind::Coins}, {"Gems", ERewardKind::Gems}};
    return table;
}

// A holder element for reading rewards and requirements from one document.
struct Holder
{
    std::vector<Reward> m_rewards;
    std::vector<UnlockRequirement> m_requirements;
    static void DescribeXml(engine::xml::Schema<Holder>& io_schema)
    {
        io_schema.Root("Holder")
            .Repeated("Reward", &Holder::m_rewards)
            .Repeated("UnlockRequirement", &Holder::m_requirements);
    }
};
} // namespace rewardtest

using rewardtest::ERewardKind;

TEST(Reward, ReadsItsAttributesAndParsesTypeWithExactCase)
{
    const auto holder = engine::xml::FromXml<rewardtest::Holder>(
        R"(<Holder><Reward Type="Gems" ID="r1" Amount="25"/><Reward Type="gems" ID="r2" Amount="1"/>)"
        R"(<UnlockRequirement Type="Level" AmountNeeded="3" OtherInfo="x"/><UnlockRequirement/></Holder>)");
    ASSERT_TRUE(holder.has_value());
    ASSERT_EQ(holder->m_rewards.size(), 2u);

    const Reward& gems = holder->m_rewards[0];
    EXPECT_EQ(gems.GetRewardTypeAsString(), "Gems");
    EXPECT_EQ(gems.m_id, "r1");
    EXPECT_EQ(gems.GetAmount(), 25);
    EXPECT_EQ(gems.TryGetRewardTypeAsEnum(ERewardKind::Invalid), ERewardKind::Gems);
    // Lower-case "gems" matches no name in the table, so the fallback passed in comes back.
    EXPECT_EQ(holder->m_rewards[1].TryGetRewardTypeAsEnum(ERewardKind::Invalid), ERewardKind::Invalid);

    ASSERT_EQ(holder->m_requirements.size(), 2u);
    EXPECT_EQ(holder->m_requirements[0].m_type, "Level");
    EXPECT_EQ(holder->m_requirements[0].m_amountNeeded, 3);
    EXPECT_EQ(holder->m_requirements[0].m_otherInfo, "x");
    // Attributes left out of the element keep the defaults, empty text and 0.
    EXPECT_EQ(holder->m_requirements[1].m_type, "");
    EXPECT_EQ(holder->m_requirements[1].m_amountNeeded, 0);
}

TEST(DummyUnlockRequirementUtils, NeverSatisfied)
{
    DummyUnlockRequirementUtils checker;
    // Even an empty list is refused, where a plain "all of them hold" check would answer true.
    EXPECT_FALSE(checker.AreUnlockRequirementsSatisfied({}));
    EXPECT_FALSE(checker.AreUnlockRequirementsSatisfied({UnlockRequirement{}}));
    EXPECT_FALSE(checker.IsUnlockRequirementSatisfied(UnlockRequirement{}));
}
