/*
 * Two demo components drive the bundle system and log what it reports. One issues a row of calls
 * as soon as it starts; the other waits a second, starts the system, then loads a scene template
 * and, on an event, a text. Both subscribe before calling RuntimeInit, so that events raised
 * during the start already reach them. Both get the system from its singleton and do nothing more
 * when there is none.
 */
#include "shell/bundles/AssetBundleSystemDemos.h"

#include "core/connectivity/ConnectivityUtils.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "core/toolbox/singletons/SingletonAsset.h"
#include "engine/bundle/BundleFile.h"
#include "engine/io/Resources.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Transform.h"
#include "engine/time/Time.h"
#include "shell/bundles/AssetBundleSystem.h"

namespace Brisko::GameFeatures::AssetBundleSystem
{
namespace
{
using Toolbox::Logging::BriskoLogger;
using System = Toolbox::Singletons::SingletonAsset<AssetBundleSystem>;

const char* ReachabilityName(engine::net::ENetworkReachability i_eValue)
{
    // There is no default case, so a compiler can warn when an enumerator is added without a name
    // here.
    switch (i_eValue)
    {
    case engine::net::ENetworkReachability::NotReachable:
        return "NotReachable";
    case engine::net::ENetworkReachability::ReachableViaCarrierDataNetwork:
        return "ReachableViaCarrierDataNetwork";
    case engine::net::ENetworkReachability::ReachableViaLocalAreaNetwork:
        return "ReachableViaLocalAreaNetwork";
    }
    // Reached only for a value that matches no enumerator, for example one cast from an integer.
    return "Unknown";
}
} // namespace

void AssetBundleSystemExample::Start()
{
    const std::shared_ptr<AssetBundleSystem> system = System::Instance();
    if (!system)
    {
        return;
    }
    // The handlers capture this, so the subscriptions are kept by the component itself and not in
    // a local that would end with Start.
    m_subscriptions->push_back(system->OnEssentialAssetBundlesDownloadProgress.Subscribe(
        [this](float i_value)
        { BriskoLogger::Log(this, "Essential bundles download progress: " + std::to_string(i_value)); }));
    m_subscriptions->push_back(system->OnEssentialAssetBundlesDownloaded.Subscribe(
        [this] { BriskoLogger::Log(this, "Essential bundles are downloaded!"); }));
    m_subscriptions->push_back(
        system->OnFailureDueToNoNetwork.Subscribe([this] { BriskoLogger::LogError(this, "Failed due to network!"); }));
    // Asked for before RuntimeInit, unlike the requests below. The empty lambda is there because
    // the success callback has no default.
    system->DownloadAssetBundle("localisation", [](const AssetBundleSystem::Bundle&) {});
    system->RuntimeInit();
    system->LoadAssetFromBundle<engine::TextAsset>("localisation", "GlossanStructure",
                                                   [](const std::shared_ptr<const engine::TextAsset>&) {});
    system->LoadAllScenePathsFromAssetBundle("scenes", [](const std::vector<std::string>&) {});
    // Index 0 is the first scene path of the bundle. Single replaces what is loaded, in contrast
    // to the Additive load in the other demo.
    system->LoadSceneFromAssetBundle("scenes", 0, engine::LoadSceneMode::Single);
    // Start does not wait for the loads above, which answer through their callbacks, so this can
    // run before they have finished. The false leaves objects already loaded from the bundle in
    // place.
    system->UnloadAssetBundle("localisation", false);
}

void AssetBundleSystemTesting::LateUpdate()
{
    // Scaling by the frame time makes the speed independent of the frame rate: a frame of 0.02 s
    // turns by 50 x 0.02 = 1, which adds up to 50 per second.
    transform().SetLocalEulerZ(transform().localEulerZ() + engine::Time::deltaTime() * 50.0f);
}

void AssetBundleSystemTesting::Start()
{
    // The wait needs a routine, as Start itself cannot suspend.
    StartCoroutine(StartRoutine());
}

engine::Routine AssetBundleSystemTesting::StartRoutine()
{
    co_await engine::WaitForSeconds(1.0f);
    SubscribeAndStart();
}

void AssetBundleSystemTesting::SubscribeAndStart()
{
    // Logged before the system is looked up, so the network state shows even when there is no
    // system.
    BriskoLogger::Log(this, ReachabilityName(Toolbox::BasicConnectivity::ConnectivityUtils::NetworkReachability()));
    const std::shared_ptr<AssetBundleSystem> system = System::Instance();
    if (!system)
    {
        return;
    }
    m_subscriptions->push_back(system->OnEssentialAssetBundlesDownloaded.Subscribe(
        [this]
        {
            BriskoLogger::Log(this, "essential asset bundles are downloaded!");
            // Looked up again when the event fires. Capturing the shared_ptr from outside would
            // let a handler of the system's own event keep that system alive.
            const std::shared_ptr<AssetBundleSystem> current = System::Instance();
            if (!current)
            {
                return;
            }
            // The essential bundles are in by now, so the plain form is used. A null asset is
            // logged as an empty text, not as an error.
            current->LoadAssetFromBundle<engine::TextAsset>(
                "localisation", "GlossanStructure",
                [this](const std::shared_ptr<const engine::TextAsset>& i_asset)
                { BriskoLogger::Log(this, "Got glossan structure: " + (i_asset ? i_asset->Text() : std::string())); },
                [this](float i_value)
                { BriskoLogger::Log(this, "Glossan struture progress: " + std::to_string(i_value)); },
                [this](const std::string& i_error) { BriskoLogger::Log(this, "glossan structure error: " + i_error); },
                [this] { BriskoLogger::Log(this, "glossan structure retrying..."); });
        }));
    m_subscriptions->push_back(system->OnEssentialAssetBundlesDownloadProgress.Subscribe(
        [this](float i_value)
        { BriskoLogger::Log(this, "essential asset bundles downloading: " + std::to_string(i_value)); }));
    m_subscriptions->push_back(
        system->OnFailingAndRetrying.Subscribe([this] { BriskoLogger::Log(this, "Essential asset bundle retrying"); }));
    m_subscriptions->push_back(system->OnFailureDueToNoNetwork.Subscribe(
        [this] { BriskoLogger::LogError(this, "Failed due to no network"); }));
    m_subscriptions->push_back(system->OnInitializationError.Subscribe(
        [this](const std::string& i_error)
        { BriskoLogger::LogErrorFmt(this, "Failed due to internal error: {0}", i_error); }));
    system->RuntimeInit();
    // Requested right after the start, without waiting for the essential bundles event; the
    // callback runs whenever this bundle and its load are done.
    system->LoadAssetFromBundleAsync<engine::bundle::BundleAsset>(
        "test_template", "sphere",
        [this](const std::shared_ptr<const engine::bundle::BundleAsset>& i_template)
        {
            // Comes before the null test, so this line is logged even when the bundle has no such
            // asset.
            BriskoLogger::Log(this, "Template loaded!");
            if (i_template)
            {
                // The asset's bytes are taken as the scene's name. Building the string from the
                // byte range copies exactly that many characters and needs no terminating zero.
                // Additive keeps the current scenes loaded.
                engine::SceneManager::LoadScene(std::string(i_template->m_bytes.begin(), i_template->m_bytes.end()),
                                                engine::LoadSceneMode::Additive);
            }
        });
}

// Makes the scene active after 5 seconds and unloads it 5 seconds later, about 10 seconds after
// the routine began.
engine::Routine AssetBundleSystemTesting::WaitAndUnload()
{
    co_await engine::WaitForSeconds(5.0f);
    // The system is fetched anew after each wait, and the pointer lives only inside the if, so the
    // routine does not keep the system alive while it sleeps.
    if (const std::shared_ptr<AssetBundleSystem> system = System::Instance())
    {
        system->SetActiveSceneFromAssetBundle("test_scene", 0);
    }
    co_await engine::WaitForSeconds(5.0f);
    if (const std::shared_ptr<AssetBundleSystem> system = System::Instance())
    {
        system->UnloadSceneFromAssetBundleAsync("test_scene", 0, UnloadSceneOptions::UnloadAllEmbeddedSceneObjects);
    }
}

} // namespace Brisko::GameFeatures::AssetBundleSystem
