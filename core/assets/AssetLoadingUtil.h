#pragma once

#include "core/assets/AssetBundle.h"
#include "core/assets/AssetSources.h"
#include "engine/io/Resources.h"
#include "engine/xml/XmlBinding.h"

#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace Brisko::Toolbox::AssetUtils
{
// Loads assets and XML-bound data from the resources folder, a content bundle or an asset
// source. Never throws: a failure is null (and false where there is a success flag), with the
// warnings "Failed to load: '{0}'" and "Err: {0}" for a failure inside the engine or the XML
// reader. A missing resource is simply not found: null, success false, no warning.
//
// T is engine::TextAsset for text and XML files; any other T is looked up as a typed asset
// (a settings asset in the resources folder, a typed asset in a bundle).
class AssetLoadingUtil
{
public:
    static inline std::shared_ptr<IAssetBundleDatabase> ms_assetBundleDatabaseRef;
    static inline const std::string ms_xmlBundleName = "xml";
    // XML texts above this size are refused (downloaded bundles are outside input).
    static constexpr std::size_t kMaxXmlTextBytes = 16u * 1024u * 1024u;

    // The first loaded bundle whose name equals the given one (ordinal); null for a blank name.
    static std::shared_ptr<AssetBundle> TryGetLoadedAssetBundleFromEngine(std::string_view i_bundleName);

    // "dir/file.ext" loads "dir/file".
    template <typename T>
    static std::shared_ptr<const T> LoadAssetFromResourcesFolder(std::string_view i_name, bool& o_success)
    {
        std::shared_ptr<const T> asset;
        const std::string path = ResourcesPathFor(i_name);
        if constexpr (std::is_same_v<T, engine::TextAsset>)
        {
            asset = engine::Resources::Load(path);
        }
        else
        {
            asset = engine::Resources::GetSettingsAsset<T>(path);
        }
        o_success = asset != nullptr;
        return asset;
    }

    // The bundle asset is named by the file name without extension or folders.
    template <typename T>
    static std::shared_ptr<const T> LoadAssetFromAssetBundle(const std::shared_ptr<AssetBundle>& i_bundle,
                                                             std::string_view i_name, bool& o_success)
    {
        o_success = false;
        if (!i_bundle)
        {
            return nullptr;
        }
        std::shared_ptr<const T> asset = i_bundle->LoadAsset<T>(BundleAssetNameFor(i_name));
        o_success = asset != nullptr;
        return asset;
    }

    template <typename T>
    static std::shared_ptr<const T> LoadAssetFromAssetSource(IAssetSource* i_source, std::string_view i_name,
                                                             bool& o_success)
    {
        o_success = false;
        if (i_source == nullptr)
        {
            return nullptr;
        }
        switch (i_source->GetAssetSourceType())
        {
        case EAssetSourceType::ENGINE_DEFAULT_RESOURCES_DIR:
            return LoadAssetFromResourcesFolder<T>(i_name, o_success);
        case EAssetSourceType::ENGINE_ASSETBUNDLE:
            if (auto* bundleSource = dynamic_cast<AssetBundleAsAssetSource*>(i_source))
            {
                return LoadAssetFromAssetBundle<T>(bundleSource->GetAssetBundle(), i_name, o_success);
            }
            return nullptr;
        default:
            return nullptr;
        }
    }

    // From the bundle, else from the resources folder (the fallback flag is not consulted).
    template <typename T>
    static std::shared_ptr<const T> LoadAsset(const std::shared_ptr<AssetBundle>& i_bundle, std::string_view i_name,
                                              bool /*i_fallback*/)
    {
        bool success = false;
        std::shared_ptr<const T> asset = LoadAssetFromAssetBundle<T>(i_bundle, i_name, success);
        if (!success)
        {
            asset = LoadAssetFromResourcesFolder<T>(i_name, success);
        }
        return asset;
    }

    // The asset's text read as T by its declared XML names; a root mismatch is a failure.
    template <typename T>
    static std::optional<T> LoadXMLDataFromTextAsset(const std::shared_ptr<const engine::TextAsset>& i_asset)
    {
        if (!i_asset)
        {
            return std::nullopt;
        }
        if (i_asset->Text().size() > kMaxXmlTextBytes)
        {
            WarnFailed(i_asset->Name(), "XML text exceeds the size limit");
            return std::nullopt;
        }
        std::string error;
        try
        {
            std::optional<T> data = engine::xml::FromXml<T>(i_asset->Text(), &error);
            if (!data)
            {
                WarnFailed(i_asset->Name(), error);
            }
            return data;
        }
        catch (const std::exception& e)
        {
            WarnFailed(i_asset->Name(), e.what());
            return std::nullopt;
        }
    }

    template <typename T>
    static std::optional<T> LoadDataFromXMLResources(std::string_view i_name)
    {
        bool success = false;
        return LoadXMLDataFromTextAsset<T>(LoadAssetFromResourcesFolder<engine::TextAsset>(i_name, success));
    }

    template <typename T>
    static std::optional<T> LoadXMLDataFromAssetBundle(const std::shared_ptr<AssetBundle>& i_bundle,
                                                       std::string_view i_name)
    {
        bool success = false;
        return LoadXMLDataFromTextAsset<T>(LoadAssetFromAssetBundle<engine::TextAsset>(i_bundle, i_name, success));
    }

    template <typename T>
    static std::optional<T> LoadXMLDataFromAssetSource(IAssetSource* i_source, std::string_view i_name)
    {
        if (i_source == nullptr)
        {
            return std::nullopt;
        }
        switch (i_source->GetAssetSourceType())
        {
        case EAssetSourceType::ENGINE_DEFAULT_RESOURCES_DIR:
            return LoadDataFromXMLResources<T>(i_name);
        case EAssetSourceType::ENGINE_ASSETBUNDLE:
            if (auto* bundleSource = dynamic_cast<AssetBundleAsAssetSource*>(i_source))
            {
                return LoadXMLDataFromAssetBundle<T>(bundleSource->GetAssetBundle(), i_name);
            }
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }

    // The fallback and use-local flags are not consulted: after a failed bundle load the
    // resources folder is always tried.
    template <typename T>
    static std::optional<T> LoadDataFromXMLFile(const std::shared_ptr<AssetBundle>& i_bundle, std::string_view i_name,
                                                bool i_fallback, bool /*i_useLocal*/)
    {
        return LoadXMLDataFromTextAsset<T>(LoadAsset<engine::TextAsset>(i_bundle, i_name, i_fallback));
    }

    template <typename T>
    static std::optional<T> LoadDataFromXMLFileFoundInAssetSource(IAssetSource* i_source, std::string_view i_name,
                                                                  bool i_fallback, bool i_useLocal)
    {
        if (i_source == nullptr)
        {
            return std::nullopt;
        }
        switch (i_source->GetAssetSourceType())
        {
        case EAssetSourceType::ENGINE_DEFAULT_RESOURCES_DIR:
            return LoadDataFromXMLFile<T>(nullptr, i_name, true, i_useLocal);
        case EAssetSourceType::ENGINE_ASSETBUNDLE:
            if (auto* bundleSource = dynamic_cast<AssetBundleAsAssetSource*>(i_source))
            {
                return LoadDataFromXMLFile<T>(bundleSource->GetAssetBundle(), i_name, i_fallback, i_useLocal);
            }
            return std::nullopt;
        default:
            return std::nullopt;
        }
    }

    // From the downloaded bundle named ms_xmlBundleName, asked of ms_assetBundleDatabaseRef.
    template <typename T>
    static std::optional<T> LoadDataFromXMLAssetBundle(std::string_view i_name)
    {
        return LoadXMLDataFromAssetBundle<T>(ObtainXmlBundle(i_name), i_name);
    }

    template <typename T>
    static void UnloadAsset(std::shared_ptr<const T>& io_asset)
    {
        io_asset.reset();
    }

    // Name rules, public for the callers that build names.
    static std::string ResourcesPathFor(std::string_view i_name);
    static std::string BundleAssetNameFor(std::string_view i_name);

private:
    static void WarnFailed(std::string_view i_resourceName, std::string_view i_error);
    static std::shared_ptr<AssetBundle> ObtainXmlBundle(std::string_view i_resourceName);
};
} // namespace Brisko::Toolbox::AssetUtils
