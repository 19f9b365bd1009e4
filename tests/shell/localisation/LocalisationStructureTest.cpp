/*
 * Checks how LocalisationConfig orders, finds and steps through its languages, and how
 * LanguageInfo turns its stored attribute into a SystemLanguage. Both tests fill the objects in
 * code, so no resource file is involved, and the entries go in unsorted to show that the getters
 * answer in place order.
 */
#include "shell/localisation/LocalisationStructure.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::Services::Localisation::LanguageInfo;
using Brisko::Services::Localisation::LanguageSlot;
using Brisko::Services::Localisation::LocalisationConfig;

TEST(LocalisationStructureTest, SlotsSortByPlaceAndTheNextLanguageWraps)
{
    LocalisationConfig config;
    config.m_supportedLanguages = {{"C", 2}, {"A", 0}, {"Chinese (traditional)", 1}};
    std::vector<std::string> order;
    for (const LanguageSlot& slot : config.GetSupportedLanguages())
    {
        order.push_back(slot.GetLangID());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"A", "Chinese (traditional)", "C"}));
    EXPECT_EQ(config.GetNextSupportedLanguageAfterThis("A")->GetLangID(), "Chinese (traditional)");
    EXPECT_EQ(config.GetNextSupportedLanguageAfterThis("C")->GetLangID(), "A");
    // The simplified entry is not listed, so the lookup lands on the traditional one at place 1
    // and the step from there gives place 2. Passing false, as below, turns that fallback off.
    EXPECT_EQ(config.GetNextSupportedLanguageAfterThis("Chinese (simplified)")->GetLangID(), "C"); // via fallback
    EXPECT_EQ(config.GetNextSupportedLanguageAfterThis("Missing"), nullptr);
    EXPECT_EQ(config.GetSupportedLanguageByID("Chinese (simplified)", false), nullptr);
    EXPECT_EQ(config.GetSupportedLanguageByPositionIndex(3), nullptr);
    EXPECT_EQ(config.GetSupportedLanguageByPositionIndex(-1), nullptr);

    LocalisationConfig unplaced;
    unplaced.m_supportedLanguages = {{"A", 0}, {"B", 1}, {"Neg", -5}};
    // Comparing addresses requires the getter to hand out the stored list by reference; equal text
    // in a copy would not pass.
    EXPECT_EQ(unplaced.GetNextSupportedLanguageAfterThis("Neg"), &unplaced.GetSupportedLanguages().front());
}

TEST(LocalisationStructureTest, SystemLanguageAttributeReadsNamesAndNumbers)
{
    const std::pair<const char*, engine::SystemLanguage> cases[] = {
        {"French", engine::SystemLanguage::French},   {"14", engine::SystemLanguage::French},
        {"french", engine::SystemLanguage::Unknown},  {"", engine::SystemLanguage::Unknown},
        {"Klingon", engine::SystemLanguage::Unknown},
    };
    for (const auto& [attribute, expected] : cases)
    {
        LanguageInfo info;
        info.m_engineSystemLangID = attribute;
        EXPECT_EQ(info.GetEngineSystemLangIDAsEnum(), expected) << attribute;
    }
    // Building from the enum stores the name, not the number, though reading accepts both.
    EXPECT_EQ(LanguageInfo("English", engine::SystemLanguage::English, "").m_engineSystemLangID, "English");
}
} // namespace
