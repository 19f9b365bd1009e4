#pragma once

#include "engine/object/Component.h"

#include <optional>
#include <string>
#include <vector>

namespace engine
{
class GameObject;
}

namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::EngineEditorDummyAds
{
// Told when the placeholder adverts of the desktop editor appear; only an editor build uses it.
class GoogleAdMobEngineEditorDummyAdsHandler : public engine::Component
{
public:
    virtual void OnGoogleAdMobEngineEditorBannerShown() = 0;
    virtual void OnGoogleAdMobEngineEditorInterstitialShown() = 0;
    virtual void OnGoogleAdMobEngineEditorRewardAdShown() = 0;
};

class DefaultGoogleAdMobEngineEditorDummyAdsHandler : public GoogleAdMobEngineEditorDummyAdsHandler
{
    ENGINE_COMPONENT(DefaultGoogleAdMobEngineEditorDummyAdsHandler,
                     "Brisko.ServiceProviders.TavrikAdaptersGoogleAdMob.EngineEditorDummyAds."
                     "DefaultGoogleAdMobEngineEditorDummyAdsHandler")

public:
    void OnGoogleAdMobEngineEditorBannerShown() override {}
    void OnGoogleAdMobEngineEditorInterstitialShown() override {}
    void OnGoogleAdMobEngineEditorRewardAdShown() override {}
    virtual void OnGoogleAdMobEngineEditorAdSpawned(engine::GameObject*) {}
    // The first name found as a scene object, as itself or as a clone ("(Clone)" appended); a
    // missing name is skipped.
    virtual engine::GameObject*
    FindSceneObjectWithOneOfTheseNamesOrCloneNames(const std::vector<std::optional<std::string>>* i_names);
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::EngineEditorDummyAds
