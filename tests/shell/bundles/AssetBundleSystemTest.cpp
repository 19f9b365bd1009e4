/*
 * Exercises the asset bundle system from start to loaded assets, with shipped files in a temporary
 * folder and a loopback HTTP server in place of the remote store. A test ships a manifest,
 * optionally points the system at a ContentServer, calls RuntimeInit and steps frames until the
 * status settles. The fixture records the system's events as strings, so their order can be
 * compared as a list. Transfers run on worker threads, so waiting uses real sleeps, while stall
 * limits follow game time. Later tests load assets and scenes out of the bundles and run the demo
 * components.
 */
#include "shell/bundles/AssetBundleSystem.h"

#include "../../engine/net/LoopbackHttpServer.h"
#include "../TempResourcesFolder.h"
#include "core/toolbox/singletons/SingletonAsset.h"
#include "engine/bundle/BundleFile.h"
#include "engine/device/Application.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/net/Reachability.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "shell/bundles/AssetBundleSystemDemos.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <atomic>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace
{
namespace abs = Brisko::GameFeatures::AssetBundleSystem;
using abs::AssetBundleSource;
using abs::AssetBundleSystem;
using Status = AssetBundleSystem::SystemStatus;
using Source = AssetBundleSystem::DownloadSource;
using testing_support::LoopbackHttpServer;

// The asset name must stay the same as the one Text() looks up. A different text gives different
// bytes and so another hash, which is how the tests make a mismatch.
std::string BundleBytes(const std::string& i_text)
{
    const std::vector<std::uint8_t> bytes = engine::bundle::BundleFile::Write({engine::bundle::BundleAsset{
        engine::bundle::EAssetKind::Text, "GlossanStructure", {i_text.begin(), i_text.end()}}});
    return {bytes.begin(), bytes.end()};
}

// Gives the value a manifest must carry for these bytes, and also the name the file gets in the
// cache folder. The span only borrows the string for the call.
std::string Hash(const std::string& i_bytes)
{
    return engine::bundle::BundleFile::ContentHash(
        std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(i_bytes.data()), i_bytes.size()));
}

// Builds one manifest entry with the fields in the order the manifest itself writes them.
// Destination 0 is a shipped bundle and 1 a remote one. The values are not escaped, so names must
// be plain text.
std::string Entry(const std::string& i_name, bool i_bEssential, int i_destination, const std::string& i_hash)
{
    return R"({"m_assetBundleName":")" + i_name + R"(","m_isEssential":)" + (i_bEssential ? "true" : "false") +
           R"(,"m_destination":)" + std::to_string(i_destination) + R"(,"m_hash":")" + i_hash + "\"}";
}

// Joins the entries with commas. With no entries it gives {"m_bundles":[]}, which is valid and
// asks for nothing; tests ship that when any bundle has to come from the server.
std::string Manifest(const std::vector<std::string>& i_entries)
{
    std::string text = R"({"m_bundles":[)";
    for (std::size_t i = 0; i < i_entries.size(); ++i)
    {
        text += (i == 0 ? "" : ",") + i_entries[i];
    }
    return text + "]}";
}

// A content server on loopback: paths to bodies; unknown paths answer 404, "hang" paths never answer.
class ContentServer
{
public:
    ContentServer()
        : m_server(
              [this](const std::string& i_head)
              {
                  // Takes the text between the first two spaces of the request line. For "GET
                  // /major_2/version HTTP/1.1" the start is 4 and the length 16, which gives
                  // "/major_2/version".
                  const std::size_t start = i_head.find(' ') + 1;
                  const std::string path = i_head.substr(start, i_head.find(' ', start) - start);
                  // The handler does not run on the test's thread, so the maps and the request
                  // list are touched only under this lock. Recording and lookup share one hold of
                  // it: once Count sees a request, the answer to that request is already decided.
                  std::lock_guard lock(m_mutex);
                  // Recorded before the answer is chosen, so Count also includes requests that
                  // hang or get a 404.
                  m_requests.push_back(path);
                  if (m_hanging.contains(path))
                  {
                      return std::string();
                  }
                  const auto found = m_bodies.find(path);
                  return found == m_bodies.end() ? LoopbackHttpServer::Response(404, "Not Found", {})
                                                 : LoopbackHttpServer::Response(200, "OK", {}, found->second);
              })
    {
    }
    // May be called while the system is running. The retry test uses this to make a missing bundle
    // appear between two attempts.
    void Serve(const std::string& i_path, const std::string& i_body)
    {
        std::lock_guard lock(m_mutex);
        m_bodies[i_path] = i_body;
    }
    void Hang(const std::string& i_path)
    {
        std::lock_guard lock(m_mutex);
        // Only the key matters, since the handler tests whether the path is present.
        m_hanging.insert({i_path, true});
    }
    int Count(const std::string& i_path)
    {
        std::lock_guard lock(m_mutex);
        return static_cast<int>(std::count(m_requests.begin(), m_requests.end(), i_path));
    }
    // Ends in a slash, and the system appends paths such as "major_2/version" to it. The recorded
    // paths therefore begin with one slash.
    std::string Base() const { return m_server.Url("/"); }

private:
    std::mutex m_mutex;
    std::map<std::string, std::string> m_bodies;
    std::map<std::string, bool> m_hanging;
    std::vector<std::string> m_requests;
    // Declared last, so the mutex and maps exist before the server can call the handler, and they
    // outlive the server when this object is destroyed.
    LoopbackHttpServer m_server;
};

class AssetBundleSystemTest : public test::EngineFixture
{
protected:
    test::TempDataFolder m_data;
    test::TempDataFolder m_streaming;
    shell_test::TempResourcesFolder m_resources;
    // One system object serves the whole test, also across restarts. It is registered as the
    // settings asset in SetUp, so code that looks up the singleton gets this same object.
    std::shared_ptr<AssetBundleSystem> m_system = std::make_shared<AssetBundleSystem>();
    std::vector<std::string> m_events;
    // Keeps the event handlers connected. They capture the fixture, so they are dropped in
    // TearDown while it still exists.
    std::vector<engine::Subscription> m_subscriptions;

    void SetUp() override
    {
        // m_streaming was made last of the two folders and is the data folder now; point it back.
        engine::Application::SetStreamingAssetsPath(m_streaming.Path());
        engine::DataFolder::SetPath(m_data.Path());
        // The prefs may have been read from the other folder, so they are loaded again after the
        // data folder has moved.
        engine::Prefs::Reload();
        // Makes the folder but no manifest. A test that never calls Ship therefore starts without
        // one, which the internal error test needs.
        engine::Files::CreateDirectories(m_streaming / "LocalAssetBundles");
        // The major version 2 chooses the server's /major_2/ folder. The minor version 3 is what a
        // start without the server reports, so it can be told from the 5 that the server gives.
        m_resources.Write("VersionData.json", R"({"major_data_version":2,"minor_data_version":3})");
        engine::Resources::SetSettingsAsset<AssetBundleSystem>("AssetBundleSystem", m_system);
        // The singleton remembers the asset it found first. It has to forget one from an earlier
        // test before it can find m_system.
        Brisko::Toolbox::Singletons::SingletonAsset<AssetBundleSystem>::ForgetInstance();
        m_subscriptions.push_back(
            m_system->OnEssentialAssetBundlesDownloaded.Subscribe([this] { m_events.push_back("done"); }));
        // The value is left out, so a progress report shows only as an entry in the event list.
        m_subscriptions.push_back(m_system->OnEssentialAssetBundlesDownloadProgress.Subscribe(
            [this](float) { m_events.push_back("progress"); }));
        m_subscriptions.push_back(m_system->OnFailingAndRetrying.Subscribe([this] { m_events.push_back("retrying"); }));
        m_subscriptions.push_back(
            m_system->OnNoLongerFailingAndRetrying.Subscribe([this] { m_events.push_back("no longer retrying"); }));
        m_subscriptions.push_back(
            m_system->OnFailureDueToNoNetwork.Subscribe([this] { m_events.push_back("no network"); }));
        m_subscriptions.push_back(m_system->OnInitializationError.Subscribe([this](const std::string&)
                                                                            { m_events.push_back("init error"); }));
    }
    void TearDown() override
    {
        // Shuts the system down and steps a frame before the handlers and folders go, so that work
        // still under way can end while they exist.
        m_system->RuntimeDeInit();
        Step();
        m_subscriptions.clear();
        engine::Resources::ClearSettingsAssets();
        Brisko::Toolbox::Singletons::SingletonAsset<AssetBundleSystem>::ForgetInstance();
        engine::Application::SetStreamingAssetsPath("");
        engine::net::Reachability::Reset();
        engine::Application::SetDebugBuild(false);
    }

    // Writes the manifest and puts each bundle next to it under its plain name, without a hash.
    // Calling it again overwrites the manifest but does not remove bundles shipped before.
    void Ship(const std::string& i_manifest, const std::map<std::string, std::string>& i_bundles = {})
    {
        engine::Files::WriteAllText(m_streaming / "LocalAssetBundles/AssetBundleSystemManifest", i_manifest);
        for (const auto& [name, bytes] : i_bundles)
        {
            engine::Files::WriteAllText(m_streaming / ("LocalAssetBundles/" + name), bytes);
        }
    }
    void UseServer(const ContentServer& i_server)
    {
        m_system->m_source = AssetBundleSource::downloadFromDevelopmentS3;
        m_system->m_developmentS3Bucket = i_server.Base();
        // The loopback server speaks plain HTTP, which the system accepts only in a debug build. A
        // test that wants the refusal has to switch this off after calling UseServer.
        engine::Application::SetDebugBuild(true);
    }
    // Steps frames of real waiting until the predicate holds (the transfers run on worker threads). The bound is
    // generous: a loopback transfer under the sanitizers, beside a parallel test run, can take seconds.
    bool StepUntil(const std::function<bool()>& i_done, int i_maxFrames = 2000)
    {
        // The predicate is tried before each frame and once more at the end, so success on the
        // last frame counts. At 5 ms a frame the default bound is at least 10 s of real time.
        for (int i = 0; i < i_maxFrames && !i_done(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Step();
        }
        return i_done();
    }
    bool Settled()
    {
        // Relies on the order of the enum: Initialized and the failure states come after the
        // working ones. A true result means only that the start has ended, so callers check the
        // status next.
        return StepUntil([this] { return m_system->Status() >= Status::Initialized; });
    }
    static std::string Text(const AssetBundleSystem::Bundle& i_bundle)
    {
        // A null bundle and a missing asset both give an empty string, so a comparison fails
        // cleanly instead of crashing.
        const auto asset = i_bundle ? i_bundle->LoadAsset<engine::TextAsset>("GlossanStructure") : nullptr;
        return asset ? asset->Text() : std::string();
    }
};

TEST_F(AssetBundleSystemTest, LocalSourceLoadsShippedBundlesWithVersionsFromTheDocument)
{
    const std::string ui = BundleBytes("shipped");
    // "extra" is listed but no file is shipped for it. It is not essential, so the start does not
    // need it and still succeeds.
    Ship(Manifest({Entry("ui", true, 0, Hash(ui)), Entry("extra", false, 0, "")}), {{"ui", ui}});
    m_system->RuntimeInit();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(m_system->Status(), Status::Initialized);
    EXPECT_EQ(m_system->RemoteAssetBundleSource(), "N/A/");
    EXPECT_EQ(m_system->MajorVersion(), 2);
    EXPECT_EQ(m_system->MinorVersion(), 3);
    EXPECT_EQ(m_system->CurrentCustomManifestSource(), Source::FromLocal);
    // The exact list matters: a purely local start tells "done" once, with no progress and no
    // error before it.
    EXPECT_EQ(m_events, (std::vector<std::string>{"done"}));
    AssetBundleSystem::Bundle held;
    ASSERT_TRUE(m_system->TryGetDownloadedAssetBundle("ui", held));
    EXPECT_EQ(Text(held), "shipped");

    // A held bundle answers within the call; a second RuntimeInit does nothing.
    bool bAnswered = false;
    m_system->DownloadAssetBundle("ui", [&](const AssetBundleSystem::Bundle&) { bAnswered = true; });
    EXPECT_TRUE(bAnswered);
    m_system->RuntimeInit();
    EXPECT_TRUE(m_system->IsReady());
}

TEST_F(AssetBundleSystemTest, MissingShippedManifestIsAnInternalError)
{
    m_system->RuntimeInit();
    // Checked without stepping a frame: a missing shipped manifest fails the start inside the
    // RuntimeInit call.
    EXPECT_EQ(m_system->Status(), Status::FailedDueToInternalError);
    ASSERT_TRUE(m_system->Error());
    // rfind with position 0 can match only at the very beginning, so this is a prefix test. The
    // rest of the message is left open.
    EXPECT_EQ(m_system->Error()->rfind("Failed to get the local custom manifest: ", 0), 0u);
    EXPECT_EQ(m_events, (std::vector<std::string>{"init error"}));
    EXPECT_EQ(m_system->MajorVersion(), -1);
}

TEST_F(AssetBundleSystemTest, ServerStartFetchesVersionManifestAndBundleThenCaches)
{
    ContentServer server;
    const std::string ui = BundleBytes("from server");
    const std::string manifest = Manifest({Entry("ui", true, 1, Hash(ui))});
    // The space and the line break are there on purpose: the version text must be read as 5 all
    // the same. That 5 then forms the minor_5 folder in the two paths below.
    server.Serve("/major_2/version", " 5\n");
    server.Serve("/major_2/minor_5/Android/AssetBundleSystemManifest", manifest);
    server.Serve("/major_2/minor_5/Android/ui", ui);
    // The shipped manifest is empty, so a ui bundle can only have come by way of the server's
    // manifest.
    Ship(Manifest({}));
    UseServer(server);
    m_system->RuntimeInit();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(m_system->Status(), Status::Initialized);
    EXPECT_EQ(m_system->MinorVersion(), 5);
    EXPECT_EQ(m_system->MinorVersionSource(), Source::FromRemote);
    EXPECT_EQ(m_system->CurrentCustomManifestSource(), Source::FromRemote);
    // The manifest is stored as the very text the server sent, so the next start can parse it
    // offline.
    EXPECT_EQ(engine::Prefs::GetString("asset_bundle_system:asset_bundle_system_manifest"), manifest);
    EXPECT_EQ(engine::Prefs::GetInt("asset_bundle_system:minor_version", -1), 5);
    EXPECT_TRUE(engine::Files::Exists(AssetBundleSystem::CacheFolder() + Hash(ui)));

    // Offline restart: versions and manifest from the prefs, the bundle from the hash cache.
    m_system->RuntimeDeInit();
    // Set after the shutdown and before the new start, so the second run cannot reach the server
    // and has only what the first one stored.
    engine::net::Reachability::SetInternetReachability(engine::net::ENetworkReachability::NotReachable);
    m_system->RuntimeInit();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(m_system->Status(), Status::Initialized);
    EXPECT_EQ(m_system->CurrentCustomManifestSource(), Source::FromCache);
    EXPECT_EQ(m_system->MinorVersion(), 5);
    // Still the one request from the first run, which shows that the bundle came from the cache
    // this time.
    EXPECT_EQ(server.Count("/major_2/minor_5/Android/ui"), 1);
}

TEST_F(AssetBundleSystemTest, FailedServerStepsFallBackToTheShippedManifestAndLeaveTheCache)
{
    ContentServer server;
    // The version request never gets an answer, so the system has to give up on it and go on with
    // the versions and manifest it was shipped with.
    server.Hang("/major_2/version");
    Ship(Manifest({}));
    UseServer(server);
    m_system->RuntimeInit();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(m_system->Status(), Status::Initialized);
    EXPECT_EQ(m_system->CurrentCustomManifestSource(), Source::FromLocal);
    EXPECT_EQ(m_system->MinorVersion(), 3);
    // The fallback must not be stored. If it were, a later offline start would take the shipped
    // manifest for one fetched from the server.
    EXPECT_FALSE(engine::Prefs::HasKey("asset_bundle_system:asset_bundle_system_manifest"));
}

TEST_F(AssetBundleSystemTest, PlainHttpServersAreRefusedOutsideDebugBuilds)
{
    ContentServer server;
    server.Serve("/major_2/version", "5");
    Ship(Manifest({}));
    UseServer(server);
    // Comes after UseServer, which turns debug on. The start then fails inside the call, and the
    // count of zero shows that no request went out.
    engine::Application::SetDebugBuild(false);
    m_system->RuntimeInit();
    EXPECT_EQ(m_system->Status(), Status::FailedDueToInternalError);
    EXPECT_EQ(server.Count("/major_2/version"), 0);
}

TEST_F(AssetBundleSystemTest, RefusedBundlesShutTheSystemDown)
{
    const std::string ui = BundleBytes("from server");
    // Each row breaks one thing. The first has a good name and a wrong hash, the second a right
    // hash and a name that climbs out of the folder, the third no hash to check against, and the
    // last a name the server answers with 404.
    const struct
    {
        const char* m_case;
        std::string m_name;
        std::string m_hash;
    } cases[] = {
        {"hash mismatch", "ui", Hash(BundleBytes("other"))},
        {"forbidden name", "..", Hash(ui)},
        {"no hash", "ui", ""},
        {"missing on the server", "gone", Hash(ui)},
    };
    for (const auto& c : cases)
    {
        // The server is new in each round but the system is not, so this also shows that
        // RuntimeInit may be called again after a failed start, without RuntimeDeInit.
        ContentServer server;
        server.Serve("/major_2/version", "5");
        server.Serve("/major_2/minor_5/Android/AssetBundleSystemManifest",
                     Manifest({Entry(c.m_name, true, 1, c.m_hash)}));
        server.Serve("/major_2/minor_5/Android/ui", ui);
        Ship(Manifest({}));
        UseServer(server);
        // Clears the events of the previous case, because the list below is compared as a whole.
        m_events.clear();
        m_system->RuntimeInit();
        ASSERT_TRUE(Settled()) << c.m_case;
        EXPECT_EQ(m_system->Status(), Status::FailedDueToNoNetwork) << c.m_case;
        EXPECT_FALSE(m_system->IsReady()) << c.m_case;
        // Both events are told, the general error first and the network one after it.
        EXPECT_EQ(m_events, (std::vector<std::string>{"init error", "no network"})) << c.m_case;
        EXPECT_FALSE(engine::Files::Exists(AssetBundleSystem::CacheFolder() + c.m_hash)) << c.m_case;
    }
}

TEST_F(AssetBundleSystemTest, RetriesWithGrowingWaitsThenSucceeds)
{
    ContentServer server;
    const std::string ui = BundleBytes("late");
    server.Serve("/major_2/version", "5");
    server.Serve("/major_2/minor_5/Android/AssetBundleSystemManifest", Manifest({Entry("ui", true, 1, Hash(ui))}));
    Ship(Manifest({}));
    UseServer(server);
    // Without this a failed bundle ends the start at once, as in the test of refused bundles.
    m_system->m_retryFailedDownloads = true;
    m_system->RuntimeInit();
    // Nothing is served for ui yet, so the first two attempts get a 404. The second answer is
    // already fixed when the count reaches 2, so the file served next can only help a later
    // attempt.
    ASSERT_TRUE(StepUntil([&] { return server.Count("/major_2/minor_5/Android/ui") == 2; }, 2000));
    server.Serve("/major_2/minor_5/Android/ui", ui);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(m_system->Status(), Status::Initialized);
    // Two attempts failed but the event came once: it marks the start of the retrying, not each
    // failure.
    EXPECT_EQ(std::count(m_events.begin(), m_events.end(), "retrying"), 1);
    EXPECT_EQ(m_events.back(), "done");
}

TEST_F(AssetBundleSystemTest, AStalledTransferFailsAfterTwoSecondsOfGameTime)
{
    ContentServer server;
    server.Serve("/major_2/version", "5");
    server.Serve("/major_2/minor_5/Android/AssetBundleSystemManifest",
                 Manifest({Entry("ui", true, 1, Hash(BundleBytes("x")))}));
    server.Hang("/major_2/minor_5/Android/ui");
    Ship(Manifest({}));
    UseServer(server);
    m_system->RuntimeInit();
    // Waits until the version and manifest are in, so the frames counted below fall on the stalled
    // bundle transfer.
    ASSERT_TRUE(StepUntil([&] { return m_system->Status() == Status::DownloadingEssentialBundles; }));
    // These ten frames add 1.0 s, which is under the limit of 2 s, so the download must still be
    // waiting. The next fifteen bring it to 2.5 s and past the limit.
    StepFrames(10, 0.1f);
    EXPECT_EQ(m_system->Status(), Status::DownloadingEssentialBundles);
    StepFrames(15, 0.1f);
    EXPECT_EQ(m_system->Status(), Status::FailedDueToNoNetwork);
}

TEST_F(AssetBundleSystemTest, TheEleventhDownloadWaitsForAFreeSlot)
{
    ContentServer server;
    std::vector<std::string> entries;
    for (int i = 0; i < 11; ++i)
    {
        // The bundles are not essential, so the start finishes without asking for them. They all
        // hang on the server, so no slot becomes free once it is taken.
        entries.push_back(Entry("b" + std::to_string(i), false, 1, Hash(BundleBytes("x"))));
        server.Hang("/major_2/minor_5/Android/b" + std::to_string(i));
    }
    server.Serve("/major_2/version", "5");
    server.Serve("/major_2/minor_5/Android/AssetBundleSystemManifest", Manifest(entries));
    Ship(Manifest({}));
    UseServer(server);
    // The test counts attempts by their log lines, so the detailed logging has to be on before the
    // downloads begin.
    m_system->m_verboseLogging = true;
    test::ConsoleCapture console(true);
    m_system->RuntimeInit();
    ASSERT_TRUE(Settled());
    for (int i = 0; i < 11; ++i)
    {
        m_system->DownloadAssetBundle("b" + std::to_string(i), [](const AssetBundleSystem::Bundle&) {});
    }
    // Game time stands still, so the hanging transfers never stall.
    StepFrames(5, 0.0f);
    // Counts first attempts across all bundles. A download that waits for a slot has not logged
    // one yet.
    const auto attempts = [&console]
    {
        int count = 0;
        for (const std::string& line : console.Lines(engine::ELogType::Log))
        {
            count += line.find("Attempt number 1 for downloading bundle") != std::string::npos ? 1 : 0;
        }
        return count;
    };
    // Ten of the eleven have started. The last one, b10, is still waiting but already counts as
    // downloading, so a caller cannot tell the two apart with that question.
    EXPECT_EQ(attempts(), 10);
    EXPECT_TRUE(m_system->IsAssetBundleDownloading("b10"));
}
class AssetBundleLoadingTest : public AssetBundleSystemTest
{
protected:
    // Ships one optional bundle named "level", so after the start it is known but not yet held.
    // The first load in a test therefore goes through loading the bundle, and later loads find it
    // held.
    void StartWith(const std::string& i_bundleBytes)
    {
        Ship(Manifest({Entry("level", false, 0, "")}), {{"level", i_bundleBytes}});
        m_system->RuntimeInit();
        ASSERT_TRUE(Settled());
    }
};

TEST_F(AssetBundleLoadingTest, AsyncAssetLoadsSplitTheProgressAndEndWithTheDoneCallback)
{
    StartWith(BundleBytes("text"));
    std::vector<float> progress;
    std::vector<std::string> loaded;
    // Writes "null" for a missing asset, so that a failed load still shows as an answer in the
    // list.
    const auto onLoaded = [&](const std::shared_ptr<const engine::TextAsset>& i_asset)
    { loaded.push_back(i_asset ? i_asset->Text() : "null"); };
    m_system->LoadAssetFromBundleAsync<engine::TextAsset>("level", "GlossanStructure", onLoaded,
                                                          [&](float i_value) { progress.push_back(i_value); });
    // The bundle is not held yet, so nothing may be reported inside the call.
    EXPECT_TRUE(progress.empty());
    ASSERT_TRUE(StepUntil([&] { return !loaded.empty(); }));
    EXPECT_EQ(loaded, (std::vector<std::string>{"text"}));
    ASSERT_FALSE(progress.empty());
    // Each report is expected to be exactly one half. The end is told by the loaded callback, so a
    // caller should not wait for a progress of 1.
    for (const float value : progress)
    {
        EXPECT_FLOAT_EQ(value, 0.5f);
    }

    // Held now: the immediate form answers within the call, the background one reports there first.
    progress.clear();
    m_system->LoadAssetFromBundle<engine::TextAsset>("level", "missing", onLoaded);
    EXPECT_EQ(loaded.back(), "null");
    m_system->LoadAssetFromBundleAsync<engine::TextAsset>("level", "GlossanStructure", onLoaded,
                                                          [&](float i_value) { progress.push_back(i_value); });
    // The bundle is held now, so the 0.5 comes inside the call. The asset itself still arrives
    // with the next frame.
    EXPECT_EQ(progress, (std::vector<float>{0.5f}));
    Step();
    EXPECT_EQ(loaded.back(), "text");
    std::size_t all = 0;
    m_system->LoadAllAssetsFromBundle<engine::TextAsset>(
        "level", [&](const std::vector<std::shared_ptr<const engine::TextAsset>>& i_assets) { all = i_assets.size(); });
    EXPECT_EQ(all, 1u);
}

TEST_F(AssetBundleLoadingTest, ScenesLoadByPathIndexAndAnIndexOutOfRangeFails)
{
    engine::SceneManager::RegisterScene("BundledScene", [](engine::Scene) {});
    // The scene asset's name is the path that callers see, while its bytes spell the name the
    // scene was registered under. Loading has to go from the one to the other.
    const std::vector<std::uint8_t> bytes = engine::bundle::BundleFile::Write(
        {engine::bundle::BundleAsset{engine::bundle::EAssetKind::Scene,
                                     "Scenes/Bundled",
                                     {'B', 'u', 'n', 'd', 'l', 'e', 'd', 'S', 'c', 'e', 'n', 'e'}}});
    StartWith(std::string(bytes.begin(), bytes.end()));
    std::vector<std::string> paths;
    m_system->LoadAllScenePathsFromAssetBundle("level",
                                               [&](const std::vector<std::string>& i_paths) { paths = i_paths; });
    // This first request also loads the bundle, which takes frames. From here on it is held, so
    // the failing load below answers at once.
    ASSERT_TRUE(StepUntil([&] { return !paths.empty(); }));
    EXPECT_EQ(paths, (std::vector<std::string>{"Scenes/Bundled"}));

    std::string failure;
    bool bDone = false;
    // The bundle has one scene, so 0 is the only valid index. Index 1 must call the error callback
    // within the call, leave the done callback alone and load nothing.
    m_system->LoadSceneFromAssetBundle(
        "level", 1, engine::LoadSceneMode::Additive, [&] { bDone = true; }, {},
        [&](const std::string& i_error) { failure = i_error; });
    EXPECT_FALSE(bDone);
    EXPECT_FALSE(failure.empty());
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("BundledScene").IsValid());

    m_system->LoadSceneFromAssetBundleAsync("level", 0, engine::LoadSceneMode::Additive, [&] { bDone = true; });
    ASSERT_TRUE(StepUntil([&] { return bDone; }));
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("BundledScene").isLoaded());
    EXPECT_TRUE(m_system->SetActiveSceneFromAssetBundle("level", 0));
    // Asking about a bundle that is not held gives false and does not start a load.
    EXPECT_FALSE(m_system->SetActiveSceneFromAssetBundle("not held", 0));
}
TEST_F(AssetBundleSystemTest, DemoComponentsShareOneStartAndLoadTheTemplateOnceReady)
{
    engine::SceneManager::RegisterScene("SphereScene", [](engine::Scene) {});
    const std::vector<std::uint8_t> sphere = engine::bundle::BundleFile::Write({engine::bundle::BundleAsset{
        engine::bundle::EAssetKind::Scene, "sphere", {'S', 'p', 'h', 'e', 'r', 'e', 'S', 'c', 'e', 'n', 'e'}}});
    const std::string localisation = BundleBytes("glossary");
    // These bundles are local and have empty hashes, which shipped bundles may have. The "scenes"
    // bundle reuses the localisation bytes because the test does not look inside it.
    Ship(Manifest(
             {Entry("localisation", true, 0, ""), Entry("test_template", false, 0, ""), Entry("scenes", false, 0, "")}),
         {{"localisation", localisation},
          {"test_template", std::string(sphere.begin(), sphere.end())},
          {"scenes", localisation}});
    test::ConsoleCapture console(true);
    engine::GameObject& object = engine::GameObject::Create("Demo");
    // Both components sit on one object and use the one system, so the second must cope with a
    // start the first has already made.
    object.AddComponent<abs::AssetBundleSystemExample>();
    object.AddComponent<abs::AssetBundleSystemTesting>();
    // One frame is enough for the start, since everything it needs is shipped. The template is not
    // essential and must not be loaded yet.
    Step();
    EXPECT_EQ(m_system->Status(), Status::Initialized);
    EXPECT_TRUE(console.Contains("Essential bundles are downloaded!"));
    EXPECT_FALSE(console.Contains("Template loaded!"));
    // Gives the demo time to ask for the template and load its scene. The message has to be absent
    // before these frames and present after them.
    StepFrames(90);
    EXPECT_TRUE(console.Contains("Template loaded!"));
    EXPECT_TRUE(engine::SceneManager::GetSceneByName("SphereScene").IsValid());
    // This wording differs from the message expected above and must not have been logged by the
    // end of the run.
    EXPECT_FALSE(console.Contains("essential asset bundles are downloaded!"));
}
} // namespace
