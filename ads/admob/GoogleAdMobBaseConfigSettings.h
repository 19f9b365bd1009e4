/*
 * Plain settings data with defaults. The public fields can be set directly, and the getters read
 * the same values back. GetAssetSource turns the source type, plus the bundle name where it
 * applies, into an object to load from.
 */
#pragma once

#include "core/assets/AssetSources.h"
#include "core/services/ServiceObjectRef.h"

#include <memory>
#include <optional>
#include <string>

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
{
// The AdMob adapter's settings, set on its hook in the scene.
class GoogleAdMobBaseConfigSettings : public Services::ServicesFoundation::ServiceObject
{
public:
    using EAssetSourceType = Toolbox::AssetUtils::EAssetSourceType;

    // Stays empty until set, which keeps "not configured" distinct from any configured text.
    std::optional<std::string> IOSAppID;
    std::optional<std::string> AndroidAppID;
    bool ShouldInitImmediatelyOnBoot = true;
    EAssetSourceType AssetSourceType = EAssetSourceType::ENGINE_ASSETBUNDLE;
    // Read by GetAssetSource for the bundle type only; with the default type it yields a source
    // for the bundle "gamedata".
    std::string AssetBundleName = "gamedata";
    // Not used by GetAssetSource, whose result is not tied to this one resource.
    std::string TavrikGoogleAdMobPlacementSettingsFileResourceName =
        "GoogleAdMob/GoogleAdMobPlacementSettingsStructure";
    bool EnableDebugLogs = false;
    bool EnableVerboseLogs = false;

    // Returns a reference to the field, so it must not outlive this settings object.
    [[nodiscard]] const std::optional<std::string>& GetIOSAppID() const { return IOSAppID; }
    [[nodiscard]] const std::optional<std::string>& GetAndroidAppID() const { return AndroidAppID; }
    [[nodiscard]] bool DoesThisRequireInitImmediatelyOnBoot() const { return ShouldInitImmediatelyOnBoot; }
    [[nodiscard]] EAssetSourceType GetAssetSourceType() const { return AssetSourceType; }
    [[nodiscard]] const std::string& GetAssetBundleName() const { return AssetBundleName; }
    [[nodiscard]] const std::string& GetTavrikGoogleAdMobPlacementSettingsFileResourceName() const
    {
        return TavrikGoogleAdMobPlacementSettingsFileResourceName;
    }
    [[nodiscard]] bool AreDebugLogsEnabled() const { return EnableDebugLogs; }
    [[nodiscard]] bool AreVerboseLogsEnabled() const { return EnableVerboseLogs; }
    void SetSetting_ForceUseOurOwnAdUnitsAndNeverUseGoogleTestAdUnits(bool i_b)
    {
        m_bForceUseOurOwnAdUnitsAndNeverUseGoogleTestAdUnits = i_b;
    }
    [[nodiscard]] bool HasSetting_ForceUseOurOwnAdUnitsAndNeverUseGoogleTestAdUnits() const
    {
        return m_bForceUseOurOwnAdUnitsAndNeverUseGoogleTestAdUnits;
    }

    // A new source on every call: the bundle of that name, the resources folder, or null.
    [[nodiscard]] std::shared_ptr<Toolbox::AssetUtils::IAssetSource> GetAssetSource() const;

private:
    // Private, unlike the other settings, so it changes only through its setter; off by default.
    bool m_bForceUseOurOwnAdUnitsAndNeverUseGoogleTestAdUnits = false;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob
