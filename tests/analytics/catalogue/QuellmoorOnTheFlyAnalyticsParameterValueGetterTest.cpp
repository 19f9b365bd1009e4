/*
 * Checks that the getter answers parameter ids from the current state of the simulated device,
 * application, screen and network, and from whichever ad metadata source is registered. Each test
 * changes that state through engine setters or a fake source, then asks again. Values come back
 * beside a found flag, so a value that is empty or zero can be told from one that is not found.
 * The engine state is static and shared by the tests, so the fixture puts it back after each of
 * them.
 */
#include "analytics/catalogue/QuellmoorOnTheFlyAnalyticsParameterValueGetter.h"

#include "analytics/catalogue/AnalyticsConstants.h"
#include "analytics/catalogue/DeviceType.h"
#include "analytics/catalogue/IPrimaryAdProviderMetaDataSource.h"
#include "engine/backend/HeadlessRunner.h"
#include "engine/device/Application.h"
#include "engine/device/Screen.h"
#include "engine/device/SystemInfo.h"
#include "engine/net/Reachability.h"

#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>

namespace
{
using Brisko::Services::ServicesFoundation::BasicServiceMetaData;
using Brisko::Services::ServicesFoundation::IServiceMetaData;
using Brisko::Services::ServicesFoundation::ServiceProviderID;
using Quellmoor::Services::Analytics::AnalyticsConstants;
using Quellmoor::Services::Analytics::IPrimaryAdProviderMetaDataSource;
using Quellmoor::Services::Analytics::AnalyticsWrap2::QuellmoorOnTheFlyAnalyticsParameterValueGetter;
using Quellmoor::Toolbox::DeviceInfoUtils::DeviceType;

class LiveValuesTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // The setters write static state that outlives a test, so without these resets a later
        // test could start with the version, screen size or reachability left by an earlier one.
        engine::Application::ResetToDefaults();
        engine::Screen::ResetToDefaults();
        engine::SystemInfo::ResetToDefaults();
        engine::net::Reachability::Reset();
    }

    // Folds the value and the found flag into one optional: a found but empty text compares equal
    // to "", while an id without an answer compares equal to nullopt.
    std::optional<std::string> String(const char* i_id)
    {
        bool bFound = false;
        std::string value = m_getter.GetStringParameter(i_id, bFound);
        return bFound ? std::optional<std::string>(value) : std::nullopt;
    }

    // Built once per test and given nothing afterwards, so a changed answer can come only from
    // reading the state during the call.
    QuellmoorOnTheFlyAnalyticsParameterValueGetter m_getter;
};

TEST_F(LiveValuesTest, AnswersTheDeviceAndAppAtTheMomentOfTheCall)
{
    engine::Application::SetVersion("2.3.4");
    engine::SystemInfo::SetDeviceName("Pixel of Sam");
    engine::SystemInfo::SetDeviceModel("Pixel 8");
    engine::SystemInfo::SetOperatingSystem("Android OS 14 / API-34 (UP1A.231005.007/10754064)");
    engine::SystemInfo::SetLanguage(engine::SystemLanguage::ChineseSimplified);

    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_CLIENT_VERSION), "2.3.4");
    // The build number is answered with the application version, the same "2.3.4" as above.
    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_CLIENT_BUILD_NUMBER), "2.3.4");
    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_DEVICE_NAME), "Pixel of Sam");
    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_HARDWARE_VERSION), "Pixel 8");
    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_OPERATING_SYSTEM), "android");
    // The text is lowered and loses "android" and "os", while the rest, including the build in
    // brackets, stays.
    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_OPERATING_SYSTEM_VERSION),
              "14 / api-34 (up1a.231005.007/10754064)");
    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_USER_LANGUAGE), "ChineseSimplified");
    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_UI_SCENE), "") << "no engine: no active scene";
    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_LEVEL), std::nullopt);

    bool bFound = false;
    // Zero with the flag set is a real answer. The "not found" integer below is -1.
    EXPECT_EQ(m_getter.GetIntegerParameter(AnalyticsConstants::kMeasureId_SERVER_DATA_VERSION_NUMBER, bFound), 0);
    EXPECT_TRUE(bFound);
    // The level is not a live value. The call must also clear the flag, which the previous lookup
    // left true.
    EXPECT_EQ(m_getter.GetIntegerParameter(AnalyticsConstants::kMeasureId_LEVEL, bFound), -1);
    EXPECT_FALSE(bFound);
    // The online state is answered as a boolean, so asking for the same id as a float finds
    // nothing.
    EXPECT_EQ(m_getter.GetFloatParameter(AnalyticsConstants::kMeasureId_ONLINE, bFound), -1.0f);
    EXPECT_FALSE(bFound);

    // One getter is asked after each change of reachability. Mobile data and a local network both
    // count as online.
    for (const auto& [reachability, bOnline] :
         {std::pair{engine::net::ENetworkReachability::NotReachable, false},
          std::pair{engine::net::ENetworkReachability::ReachableViaCarrierDataNetwork, true},
          std::pair{engine::net::ENetworkReachability::ReachableViaLocalAreaNetwork, true}})
    {
        engine::net::Reachability::SetInternetReachability(reachability);
        EXPECT_EQ(m_getter.GetBooleanParameter(AnalyticsConstants::kMeasureId_ONLINE, bFound), bOnline);
        EXPECT_TRUE(bFound);
    }
}

TEST(LiveValuesCleaning, OperatingSystemVersionDropsAndroidThenEveryOs)
{
    // Cleaning ignores case and trims the ends. It removes "os" inside words too: "iOS 17.1
    // Cosmos" becomes "i 17.1 cm", because "cosmos" loses both of its "os" pairs.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"Android OS 13 / API-33", "13 / api-33"},
        {"  ANDROID 9  ", "9"},
        {"iOS 17.1 Cosmos", "i 17.1 cm"},
        {"", ""},
    };
    for (const auto& [input, expected] : cases)
    {
        EXPECT_EQ(QuellmoorOnTheFlyAnalyticsParameterValueGetter::CleanOperatingSystemVersion(input), expected)
            << input;
    }
}

// A source whose answer the test switches between null, filled metadata and an exception.
class FakeAdSource final : public IPrimaryAdProviderMetaDataSource
{
public:
    std::shared_ptr<const IServiceMetaData> GetServiceMetaDataForPrimaryProvider() override
    {
        if (m_bThrow)
        {
            throw std::runtime_error("advert service broken");
        }
        return m_metadata;
    }
    // Null until a test fills it, which stands for a source that has no primary provider.
    std::shared_ptr<const IServiceMetaData> m_metadata;
    bool m_bThrow = false;
};

TEST_F(LiveValuesTest, AdvertValuesAreNotFoundUntilASourceAnswers)
{
    // Declared first, so it is destroyed after the source and the registration token below.
    engine::backend::HeadlessRunner runner;
    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_AD_PROVIDER), std::nullopt);
    FakeAdSource source;
    engine::ServiceToken registration = IPrimaryAdProviderMetaDataSource::Register(&source);
    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_AD_PROVIDER), std::nullopt) << "no primary provider";
    source.m_metadata = std::make_shared<BasicServiceMetaData>(ServiceProviderID("GoogleAdMob"), "AdMob", "", "9.1.0");
    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_AD_PROVIDER), "AdMob");
    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_AD_PROVIDER_VERSION), "9.1.0");
    // The provider version and the SDK version are both taken from the one version in the
    // metadata.
    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_AD_SDK_VERSION), "9.1.0");
    // The exception must not leave the getter: the metadata is still set, yet the lookup ends as
    // not found.
    source.m_bThrow = true;
    EXPECT_EQ(String(AnalyticsConstants::kMeasureId_AD_PROVIDER), std::nullopt) << "a failing step is not found";
    registration.Reset();
    // Resetting the token ends the registration, which matters because the source is a local of
    // this test.
    EXPECT_EQ(IPrimaryAdProviderMetaDataSource::Get(), nullptr);
}

TEST_F(LiveValuesTest, TabletWhenTheDiagonalIsOverSixAndAHalfInches)
{
    struct Case
    {
        int m_iWidth;
        int m_iHeight;
        float m_fDpi;
        bool m_bTablet;
    };
    // The diagonal is sqrt(w² + h²) / dpi and must exceed 6.5: 390x520 gives 650 pixels, and 650 /
    // 100 is exactly 6.5, so it is still a phone. A density of zero would divide to infinity and
    // look like a tablet, so densities that are not positive numbers must give a phone.
    const std::vector<Case> cases{
        {1080, 1920, 440.0f, false}, // 5 in
        {1600, 2560, 320.0f, true},  // 9.4 in
        {390, 520, 100.0f, false},   // exactly 6.5 in
        {1080, 1920, 0.0f, false},   // unknown density
        {1080, 1920, -1.0f, false},  {1080, 1920, std::nanf(""), false}, {0, 0, 300.0f, false},
    };
    for (const Case& c : cases)
    {
        engine::Screen::SetSize(c.m_iWidth, c.m_iHeight);
        engine::Screen::SetDpi(c.m_fDpi);
        EXPECT_EQ(DeviceType::IsTablet(), c.m_bTablet) << c.m_iWidth << "x" << c.m_iHeight << "@" << c.m_fDpi;
        // The analytics value has to follow the same decision as IsTablet, so both are checked for
        // each case.
        EXPECT_EQ(String(AnalyticsConstants::kMeasureId_DEVICE_TYPE), c.m_bTablet ? "TABLET" : "MOBILE_PHONE");
    }
}
} // namespace
