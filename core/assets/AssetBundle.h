#pragma once

#include "engine/io/Resources.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace Brisko::Toolbox::AssetUtils
{
// A loaded content bundle: named assets (text assets and typed objects) read by name.
// Until the content-bundle system loads real bundles, code and tests build them in memory
// and register them as loaded; an unloaded bundle reads as null to those that held it.
class AssetBundle
{
public:
    explicit AssetBundle(std::string i_name) : m_name(std::move(i_name)) {}

    [[nodiscard]] const std::string& GetName() const { return m_name; }

    void AddTextAsset(const std::string& i_assetName, std::string i_text);
    template <typename T>
    void AddAsset(const std::string& i_assetName, std::shared_ptr<const T> i_asset)
    {
        std::lock_guard lock(m_mutex);
        m_objects.insert_or_assign({std::type_index(typeid(T)), i_assetName}, std::move(i_asset));
    }

    // The asset of that name and type, or null.
    template <typename T>
    [[nodiscard]] std::shared_ptr<const T> LoadAsset(std::string_view i_assetName) const
    {
        std::lock_guard lock(m_mutex);
        const auto found = m_objects.find({std::type_index(typeid(T)), std::string(i_assetName)});
        return found == m_objects.end() ? nullptr : std::static_pointer_cast<const T>(found->second);
    }

    // The registry of loaded bundles, in load order.
    static void RegisterLoadedBundle(std::shared_ptr<AssetBundle> i_bundle);
    static void UnloadBundle(const std::shared_ptr<AssetBundle>& i_bundle);
    static void UnloadAllBundles();
    [[nodiscard]] static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();

private:
    std::string m_name;
    mutable std::mutex m_mutex;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> m_objects;
};
} // namespace Brisko::Toolbox::AssetUtils
