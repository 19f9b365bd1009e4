/*
 * Sets shadow and texture options through static calls and reads them back through the matching
 * getters. No object holds the values: they are shared by the whole process, and the reset near
 * the end also clears what the test wrote.
 */
#include "engine/render/QualitySettings.h"

#include <gtest/gtest.h>

namespace
{
using engine::QualitySettings;

TEST(QualitySettings, RecordsValuesAndClampsTheTextureLimit)
{
    QualitySettings::SetMasterTextureLimit(2);
    QualitySettings::SetShadows(engine::ShadowQuality::HardOnly);
    QualitySettings::SetShadowDistance(20.0f);
    QualitySettings::SetShadowResolution(engine::ShadowResolution::Low);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 2);
    EXPECT_EQ(QualitySettings::shadows(), engine::ShadowQuality::HardOnly);
    EXPECT_EQ(QualitySettings::shadowDistance(), 20.0f);
    EXPECT_EQ(QualitySettings::shadowResolution(), engine::ShadowResolution::Low);
    // The limit is held within 0 to 3, so 7 reads back as 3 and -1 as 0.
    QualitySettings::SetMasterTextureLimit(7);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 3);
    QualitySettings::SetMasterTextureLimit(-1);
    EXPECT_EQ(QualitySettings::masterTextureLimit(), 0);
    QualitySettings::ResetToDefaults();
    EXPECT_EQ(QualitySettings::shadows(), engine::ShadowQuality::All);
    EXPECT_EQ(engine::text::EnumToString(engine::ShadowResolution::VeryHigh), "VeryHigh");
}
} // namespace
