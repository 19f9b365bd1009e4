// The content-bundle system and the task-graph boot against Debian's nginx over HTTPS, in a release-like
// build (https required), trusting only the CA made for the test server.
#include "BootSeqFixture.h"
#include "engine/bundle/BundleFile.h"
#include "engine/device/Application.h"
#include "engine/io/Files.h"
#include "engine/net/HttpRequest.h"
#include "shell/bundles/AssetBundleSystem.h"
#include "support/NginxServer.h"

#include <gtest/gtest.h>

namespace
{
namespace abs = Brisko::GameFeatures::AssetBundleSystem;
using Status = abs::AssetBundleSystem::SystemStatus;

// Packs one Xml asset named "localisationstructure" and returns the bytes as a string, since that
// is the form Serve takes. The same string goes to Hash, so what is served and what is hashed are
// byte for byte alike.
std::string BundleBytes(const std::string& i_text)
{
    const std::vector<std::uint8_t> bytes = engine::bundle::BundleFile::Write({engine::bundle::BundleAsset{
        engine::bundle::EAssetKind::Xml, "localisationstructure", {i_text.begin(), i_text.end()}}});
    return {bytes.begin(), bytes.end()};
}

// Views the string's bytes without copying them, so the span is good only for this call. The
// result does two jobs: it is the hash written in a manifest and the file name that Cached looks
// for.
std::string Hash(const std::string& i_bytes)
{
    return engine::bundle::BundleFile::ContentHash(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(i_bytes.data()), i_bytes.size()));
}

// Splices both arguments in as they are, with no JSON escaping, so they must not contain quotes or
// backslashes. The destination is fixed at 1, which the manifest reads as a remote bundle, and the
// bundle is essential, so the boot has to wait for it.
std::string Manifest(const std::string& i_name, const std::string& i_hash)
{
    return R"({"m_bundles":[{"m_assetBundleName":")" + i_name +
           R"(","m_isEssential":true,"m_destination":1,"m_hash":")" + i_hash + R"("}]})";
}

class HttpsContentServerTest : public boot_test::BootSeqFixture
{
protected:
    // The 4 here must agree with the "4\n" served at major_0/version in SetUp. The client builds
    // this path from that answer, so changing one without the other makes the manifest and bundle
    // requests miss.
    static constexpr const char* kContent = "major_0/minor_4/Android/";
    test::NginxServer m_server;
    const std::string m_bundle = BundleBytes("<localisationstructure/>");

    void SetUp() override
    {
        // A skip raised in SetUp keeps the test body from running, while TearDown still runs.
        // Nothing global has been changed yet at this point.
        if (!m_server.IsRunning())
        {
            GTEST_SKIP() << "nginx could not start, so the HTTPS content server cases are skipped: "
                         << m_server.Failure();
        }
        engine::net::HttpRequest::SetTrustedCaFile(m_server.CaFile());
        engine::Application::SetDebugBuild(false);
        // The minimum version check compares this with min_app_version. 1.4.0 passes against the
        // 1.2 served below and fails against the 99.0 that one test serves instead.
        engine::Application::SetVersion("1.4.0");
        engine::net::Reachability::SetInternetReachability(
            engine::net::ENetworkReachability::ReachableViaLocalAreaNetwork);
        m_bundles->m_source = abs::AssetBundleSource::downloadFromProductionS3;
        m_bundles->m_productionS3Bucket = m_server.BaseUrl();
        m_server.Serve("major_0/version", "4\n");
        m_server.Serve(std::string(kContent) + "AssetBundleSystemManifest", Manifest("localisation", Hash(m_bundle)));
        m_server.Serve(std::string(kContent) + "localisation", m_bundle);
        m_server.Serve("min_app_version", "1.2\n");
    }
    void TearDown() override
    {
        // The trusted CA and the application settings are process-wide, so they would leak into
        // later tests if they were left set.
        engine::net::HttpRequest::SetTrustedCaFile("");
        engine::Application::ResetToDefaults();
    }
    // Cached files are named by content hash, not by bundle name, so this asks for exactly the
    // bytes of m_bundle.
    bool Cached() const { return engine::Files::Exists(abs::AssetBundleSystem::CacheFolder() + Hash(m_bundle)); }
};

TEST_F(HttpsContentServerTest, TheClientTrustsOnlyTheTestCa)
{
    for (const bool trusted : {true, false})
    {
        // The address and the served file stay the same in both rounds and only the CA setting
        // changes, so a failure in the second round comes from the certificate check.
        engine::net::HttpRequest::SetTrustedCaFile(trusted ? m_server.CaFile() : "");
        const auto request = engine::net::HttpRequest::Get(m_server.BaseUrl() + "min_app_version");
        request->SetTimeout(std::chrono::seconds(5));
        request->Send();
        ASSERT_TRUE(StepUntil([&] { return request->IsDone(); }, 1000));
        EXPECT_EQ(request->IsNetworkError(), !trusted) << request->GetError();
        EXPECT_EQ(request->GetBody(), trusted ? "1.2\n" : "");
    }
}

TEST_F(HttpsContentServerTest, ACleanStartFetchesAndCachesTheBundleAndTheBootFinishes)
{
    Start();
    ASSERT_TRUE(Finished(3000)) << m_boot->Tasks().DebugGetLoadingTasksText();
    EXPECT_EQ(m_bundles->Status(), Status::Initialized);
    EXPECT_EQ(m_bundles->MinorVersion(), 4);
    EXPECT_EQ(m_bundles->GetBundleDownloadSource("localisation"), abs::AssetBundleSystem::DownloadSource::FromRemote);
    EXPECT_TRUE(Cached());
    EXPECT_NE(std::find(m_events->m_stages.begin(), m_events->m_stages.end(), "min_version_checked"),
              m_events->m_stages.end());
    EXPECT_TRUE(m_console.Contains("Current version is 1.4.0 while min version is 1.2. Version is good!"));
    EXPECT_EQ(Slot(ELoadingProgress::MinVersionCheck), 1.0f);
}

TEST_F(HttpsContentServerTest, ANewerMinimumVersionStopsTheBootAtTheForceUpdatePopup)
{
    m_server.Serve("min_app_version", "99.0");
    Start();
    ASSERT_TRUE(StepUntil([this] { return m_update->gameObject().activeSelf(); }, 3000));
    // Runs on for 60 frames after the popup opens, to show that the boot stays put: the version
    // task remains Loading, and LoadScenes therefore cannot begin.
    StepFrames(60);
    EXPECT_EQ(m_boot->Tasks().Find("CheckMinVersion")->Status(), StartupTaskStatus::Loading);
    EXPECT_EQ(m_boot->Tasks().Find("LoadScenes")->Status(), StartupTaskStatus::CantBeLoaded);
    EXPECT_EQ(m_listener->m_calls, 0);
    EXPECT_EQ(Slot(ELoadingProgress::MinVersionCheck), 0.0f);
    EXPECT_EQ(m_panel->GetSplashLogoCanvasGroup()->alpha(), 0.0f);
    EXPECT_TRUE(m_console.Contains("Game version is 1.4.0 and minimum version is 99.0. The game must be updated!"));
}

TEST_F(HttpsContentServerTest, ARefusedBundleShowsTheRetryPopupAndARetryThatSucceedsGoesOn)
{
    const struct
    {
        const char* m_case;
        std::string m_manifest;
    } cases[] = {
        {"hash mismatch", Manifest("localisation", Hash(BundleBytes("other")))},
        {"forbidden name", Manifest("..%2Flocalisation", Hash(m_bundle))},
    };
    for (const auto& c : cases)
    {
        // The new manifest is served before the boot starts or the retry is tapped, so the next
        // attempt reads it. Only the first case starts the boot; the second goes on from the popup
        // the first one left open.
        SCOPED_TRACE(c.m_case);
        m_server.Serve(std::string(kContent) + "AssetBundleSystemManifest", c.m_manifest);
        if (m_boot == nullptr)
        {
            Start();
        }
        else
        {
            m_retry->OnNoConnectionRetryButtonTapped();
        }
        // The retry tap hides the popup within its own call, as the end of this test checks, so in
        // the second case this waits for the popup to open again rather than seeing the old one.
        ASSERT_TRUE(StepUntil([this] { return m_retry->gameObject().activeSelf(); }, 3000));
        EXPECT_EQ(m_bundles->Status(), Status::FailedDueToNoNetwork);
        // In both cases the server still offers the correct m_bundle bytes. The refusal must leave
        // no file under their true hash, even where the manifest asked for another one.
        EXPECT_FALSE(Cached());
        EXPECT_EQ(m_boot->Tasks().Find("DownloadAssetBundles")->Status(), StartupTaskStatus::Loading);
    }

    m_server.Serve(std::string(kContent) + "AssetBundleSystemManifest", Manifest("localisation", Hash(m_bundle)));
    m_retry->OnNoConnectionRetryButtonTapped();
    EXPECT_FALSE(m_retry->gameObject().activeSelf());
    ASSERT_TRUE(Finished(3000)) << m_boot->Tasks().DebugGetLoadingTasksText();
    EXPECT_TRUE(Cached());
}
} // namespace
