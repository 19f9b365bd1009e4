/*
 * Carries the source of a service's configuration assets to the code that initialises the service.
 * The factories wrap a bundle name, a loaded bundle or the engine's resources folder in a matching
 * asset source, and readers see just the interface, so they need not know which was chosen.
 */
#pragma once

#include "core/assets/AssetBundle.h"
#include "core/assets/AssetSources.h"

#include <memory>
#include <string>

namespace Brisko::Services::ServicesFoundation
{
// What a service manager's Init receives: where its configuration assets come from.
class IServiceInitSettings
{
public:
    virtual ~IServiceInitSettings() = default;
    [[nodiscard]] virtual std::shared_ptr<Toolbox::AssetUtils::IAssetSource> GetServiceConfigAssetSource() const = 0;
};

class ServiceInitSettings : public IServiceInitSettings
{
public:
    // Public because make_shared constructs the object from outside the class. The source is
    // stored unchecked, so a null one comes back as null from the getter.
    explicit ServiceInitSettings(std::shared_ptr<Toolbox::AssetUtils::IAssetSource> i_source)
        : m_serviceConfigAssetSource(std::move(i_source))
    {
    }

    // Each call hands out shared ownership of the same source object, so a caller may keep it
    // longer than these settings.
    [[nodiscard]] std::shared_ptr<Toolbox::AssetUtils::IAssetSource> GetServiceConfigAssetSource() const override
    {
        return m_serviceConfigAssetSource;
    }

    // The bundle of that name, found among the loaded bundles on first use.
    static std::shared_ptr<ServiceInitSettings> NewFromAssetBundleName(const std::string& i_bundleName)
    {
        return std::make_shared<ServiceInitSettings>(
            std::make_shared<Toolbox::AssetUtils::AssetBundleAsAssetSource>(i_bundleName));
    }

    static std::shared_ptr<ServiceInitSettings>
    NewFromAssetBundle(const std::shared_ptr<Toolbox::AssetUtils::AssetBundle>& i_bundle)
    {
        return std::make_shared<ServiceInitSettings>(
            std::make_shared<Toolbox::AssetUtils::AssetBundleAsAssetSource>(i_bundle));
    }

    // The engine's built-in resources folder.
    static std::shared_ptr<ServiceInitSettings> NewFromEngineResourcesDir()
    {
        return std::make_shared<ServiceInitSettings>(
            std::make_shared<Toolbox::AssetUtils::ResourcesDirAsAssetSource>());
    }

private:
    std::shared_ptr<Toolbox::AssetUtils::IAssetSource> m_serviceConfigAssetSource;
};
} // namespace Brisko::Services::ServicesFoundation
