/*
 * Checks a parameter store that keeps integers, strings, booleans and floats under string keys.
 * The getters answer a default for an absent key, and the Has calls tell that default from a
 * stored value. An entry of one type is not seen through another type's calls.
 */
#include "core/toolbox/datastructures/ParamCollection.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

using Brisko::Toolbox::DataStructures::ParamCollection;

TEST(ParamCollection, DefaultsMatchStoredSentinelsAndHasTellsThemApart)
{
    ParamCollection params;
    EXPECT_EQ(params.GetIntegerParameter("i"), -1);
    EXPECT_EQ(params.GetStringParameter("s"), std::optional<std::string>(""));
    EXPECT_FALSE(params.GetBooleanParameter("b"));
    EXPECT_FLOAT_EQ(params.GetFloatParameter("f"), -1.0f);

    // Stores the very values the getters gave for absent keys, so only the Has calls below can
    // show that entries now exist.
    params.SetIntegerParameter("i", -1);
    params.SetBooleanParameter("b", false);
    params.SetFloatParameter("f", -1.0f);
    EXPECT_EQ(params.GetIntegerParameter("i"), -1);
    EXPECT_TRUE(params.HasIntegerParameter("i"));
    EXPECT_TRUE(params.HasBooleanParameter("b"));
    EXPECT_TRUE(params.HasFloatParameter("f"));
    EXPECT_FALSE(params.HasIntegerParameter("other"));
}

TEST(ParamCollection, StoredNullStringReadsBackNull)
{
    ParamCollection params;
    params.SetStringParameter("s", std::nullopt);
    EXPECT_TRUE(params.HasStringParameter("s"));
    EXPECT_EQ(params.GetStringParameter("s"), std::nullopt);
}

TEST(ParamCollection, TypesAreIndependentAndSetReplaces)
{
    ParamCollection params;
    params.SetStringParameter("a", std::string("x"));
    EXPECT_FALSE(params.HasIntegerParameter("a"));

    params.SetIntegerParameter("a", 4);
    params.SetIntegerParameter("a", 5);
    EXPECT_EQ(params.GetIntegerParameter("a"), 5);
    EXPECT_EQ(params.GetStringParameter("a"), std::optional<std::string>("x"));
    // Two sets under one key leave one entry, so the size is 1, not 2.
    EXPECT_EQ(params.IntParameters().Size(), 1u);
}
