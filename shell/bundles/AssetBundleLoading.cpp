/*
 * Finds scenes inside content bundles and loads, unloads or activates them. Callers name a scene
 * by bundle and index; SceneAt turns the index into a path and the path into the scene name that
 * the engine's scene manager takes. The loading methods go through DownloadAssetBundle and do
 * their work in its callback, whereas unloading and activating work only on a bundle that is
 * already downloaded. Asynchronous operations end in SceneAsyncRoutine, which runs as a coroutine
 * on the handler component.
 */
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/object/SceneManager.h"
#include "shell/bundles/AssetBundleSystem.h"

namespace Brisko::GameFeatures::AssetBundleSystem
{
namespace
{
using Toolbox::Logging::BriskoLogger;
} // namespace

// An unknown path gives an empty string, which the callers of SceneAt treat as no scene.
std::string ContentBundle::SceneNameForPath(std::string_view i_path) const
{
    const auto found = m_sceneNames.find(i_path);
    return found == m_sceneNames.end() ? std::string() : found->second;
}

void ContentBundle::AddScene(std::string i_path, std::string i_sceneName)
{
    // The order of these calls sets the scene indexes. The path is copied here because the next
    // line moves it away. Adding a path twice gives it two indexes, and both lead to the name
    // added last.
    m_scenePaths.push_back(i_path);
    m_sceneNames.insert_or_assign(std::move(i_path), std::move(i_sceneName));
}

// Maps a step's own 0 to 1 onto the first half of the whole: 0.5 is reported as 0.25. An empty
// callback stays empty, so that code testing it before a call still skips it.
AssetBundleSystem::OnProgress AssetBundleSystem::FirstHalf(const OnProgress& i_onProgress)
{
    if (!i_onProgress)
    {
        return {};
    }
    return [i_onProgress](float i_value) { i_onProgress(i_value * 0.5f); };
}

AssetBundleSystem::OnProgress AssetBundleSystem::SecondHalf(const OnProgress& i_onProgress)
{
    if (!i_onProgress)
    {
        return {};
    }
    // The counterpart for the second step: 0 is reported as 0.5, 0.5 as 0.75 and 1 as 1. The
    // callback is captured by copy because the returned function outlives this call.
    return [i_onProgress](float i_value) { i_onProgress(0.5f + i_value * 0.5f); };
}

void AssetBundleSystem::LogNotHeld(const std::string& i_error)
{
    BriskoLogger::LogError(kTag, i_error);
}

std::string AssetBundleSystem::SceneAt(const Bundle& i_bundle, const std::string& i_bundleName, int i_sceneIndex)
{
    const std::vector<std::string>& paths = i_bundle->GetAllScenePaths();
    // The sign is tested before the cast, which would turn -1 into a huge unsigned value. A bundle
    // with two scenes accepts 0 and 1, and one without scenes accepts no index.
    if (i_sceneIndex < 0 || static_cast<std::size_t>(i_sceneIndex) >= paths.size())
    {
        BriskoLogger::LogErrorFmt(kTag, "The scene index {0} is outside the {1} scenes of bundle {2}", i_sceneIndex,
                                  paths.size(), i_bundleName);
        return {};
    }
    // Can still be empty, without a log entry, when the path has no name registered.
    return i_bundle->SceneNameForPath(paths[static_cast<std::size_t>(i_sceneIndex)]);
}

void AssetBundleSystem::LoadAllScenePathsFromAssetBundle(
    const std::string& i_bundle, const std::function<void(const std::vector<std::string>&)>& i_onLoaded,
    const OnProgress& i_onProgress, const OnFail& i_onFail, const OnRetry& i_onRetry)
{
    DownloadAssetBundle(
        i_bundle,
        [i_onLoaded](const Bundle& i_loaded)
        {
            if (i_onLoaded)
            {
                i_onLoaded(i_loaded->GetAllScenePaths());
            }
        },
        i_onProgress, i_onFail, i_onRetry);
}

void AssetBundleSystem::LoadSceneFromAssetBundle(const std::string& i_bundle, int i_sceneIndex,
                                                 engine::LoadSceneMode i_eMode, const std::function<void()>& i_onDone,
                                                 const OnProgress& i_onProgress, const OnFail& i_onFail,
                                                 const OnRetry& i_onRetry)
{
    DownloadAssetBundle(
        i_bundle,
        [i_bundle, i_sceneIndex, i_eMode, i_onDone, i_onFail](const Bundle& i_loaded)
        {
            // The index can be checked only now, because the scene list is known once the bundle
            // is there. A bad index therefore reaches i_onFail after a successful download.
            const std::string scene = SceneAt(i_loaded, i_bundle, i_sceneIndex);
            if (scene.empty())
            {
                if (i_onFail)
                {
                    i_onFail("No scene at index " + std::to_string(i_sceneIndex) + " of bundle " + i_bundle);
                }
                return;
            }
            // This load has no progress of its own, so i_onProgress went to the download unscaled
            // and covers its full range.
            engine::SceneManager::LoadScene(scene, i_eMode);
            if (i_onDone)
            {
                i_onDone();
            }
        },
        i_onProgress, i_onFail, i_onRetry);
}

void AssetBundleSystem::LoadSceneFromAssetBundleAsync(const std::string& i_bundle, int i_sceneIndex,
                                                      engine::LoadSceneMode i_eMode,
                                                      const std::function<void()>& i_onDone,
                                                      const OnProgress& i_onProgress, const OnFail& i_onFail,
                                                      const OnRetry& i_onRetry)
{
    DownloadAssetBundle(
        i_bundle,
        [this, i_bundle, i_sceneIndex, i_eMode, i_onDone, i_onProgress, i_onFail](const Bundle& i_loaded)
        {
            const std::string scene = SceneAt(i_loaded, i_bundle, i_sceneIndex);
            if (scene.empty())
            {
                if (i_onFail)
                {
                    i_onFail("No scene at index " + std::to_string(i_sceneIndex) + " of bundle " + i_bundle);
                }
                return;
            }
            // The scene load takes the upper half of the progress, as the download below was given
            // the lower half. A download half done shows 0.25 and a scene load half done shows
            // 0.75, so the caller sees one rising value.
            StartSceneOperation(true, scene, i_eMode, i_onDone, SecondHalf(i_onProgress));
        },
        FirstHalf(i_onProgress), i_onFail, i_onRetry);
}

void AssetBundleSystem::UnloadSceneFromAssetBundleAsync(const std::string& i_bundle, int i_sceneIndex,
                                                        UnloadSceneOptions /*i_eOptions*/,
                                                        std::function<void()> i_onDone, OnProgress i_onProgress)
{
    Bundle bundle;
    // Nothing is downloaded for an unload. When the bundle is not held or the index is bad, the
    // error is logged and i_onDone is not called.
    if (!TryGetDownloadedAssetBundle(i_bundle, bundle))
    {
        BriskoLogger::LogErrorFmt(
            kTag, "You are trying to unload a scene from the bundle {0}, which is not currently downloaded...",
            i_bundle);
        return;
    }
    const std::string scene = SceneAt(bundle, i_bundle, i_sceneIndex);
    if (!scene.empty())
    {
        // The load mode only fills the parameter; SceneAsyncRoutine does not read it when
        // unloading.
        StartSceneOperation(false, scene, engine::LoadSceneMode::Single, std::move(i_onDone), std::move(i_onProgress));
    }
}

bool AssetBundleSystem::SetActiveSceneFromAssetBundle(const std::string& i_bundle, int i_sceneIndex)
{
    Bundle bundle;
    if (!TryGetDownloadedAssetBundle(i_bundle, bundle))
    {
        BriskoLogger::LogErrorFmt(kTag,
                                  "You are trying to set the active scene from the bundle {0}, which is not "
                                  "currently downloaded...",
                                  i_bundle);
        return false;
    }
    const std::string scene = SceneAt(bundle, i_bundle, i_sceneIndex);
    // False covers a bundle that is not held, a bad index and a refusal by the scene manager; the
    // empty name is caught before the lookup.
    return !scene.empty() && engine::SceneManager::SetActiveScene(engine::SceneManager::GetSceneByName(scene));
}

void AssetBundleSystem::StartSceneOperation(bool i_bLoad, const std::string& i_sceneName, engine::LoadSceneMode i_eMode,
                                            std::function<void()> i_onDone, OnProgress i_onProgress)
{
    // A coroutine needs a component to run on, and the handler is that component. Without it the
    // operation is not started and neither callback is called.
    AssetBundleSystemHandler* handler = m_handler.Get();
    if (handler == nullptr)
    {
        FailDueToInternalError(i_bLoad ? "Trying to start scene load with no handler..."
                                       : "Trying to unload scene with no handler...");
        return;
    }
    handler->StartCoroutine(
        SceneAsyncRoutine(i_bLoad, i_sceneName, i_eMode, std::move(i_onDone), std::move(i_onProgress)));
}

// The name and callbacks are taken by value so that they live in the coroutine's frame; references
// to the caller's locals would dangle after the first suspension.
engine::Routine AssetBundleSystem::SceneAsyncRoutine(bool i_bLoad, std::string i_sceneName,
                                                     engine::LoadSceneMode i_eMode, std::function<void()> i_onDone,
                                                     OnProgress i_onProgress)
{
    const engine::AsyncOperation operation = i_bLoad ? engine::SceneManager::LoadSceneAsync(i_sceneName, i_eMode)
                                                     : engine::SceneManager::UnloadSceneAsync(i_sceneName);
    // Progress is reported only while the operation is unfinished, so a final 1 is not guaranteed
    // and i_onDone is the signal for the end. An operation that is done at once reports no
    // progress at all.
    while (!operation.isDone())
    {
        if (i_onProgress)
        {
            i_onProgress(operation.progress());
        }
        co_await engine::NextFrame();
    }
    if (i_onDone)
    {
        i_onDone();
    }
}

} // namespace Brisko::GameFeatures::AssetBundleSystem
