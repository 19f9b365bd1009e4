#pragma once

#include "ads/admob/GoogleAdMobEngineEditorDummyAdsHandler.h"

namespace Quellmoor::Services::Ads
{
// The app's editor handler: a spawned placeholder advert is left as it is.
class QuellmoorGoogleAdMobEngineEditorDummyAdsHandler
    : public Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::EngineEditorDummyAds::
          DefaultGoogleAdMobEngineEditorDummyAdsHandler
{
    ENGINE_COMPONENT(QuellmoorGoogleAdMobEngineEditorDummyAdsHandler,
                     "Quellmoor.Services.Ads.QuellmoorGoogleAdMobEngineEditorDummyAdsHandler")

public:
    void OnGoogleAdMobEngineEditorAdSpawned(engine::GameObject*) override {}
};
} // namespace Quellmoor::Services::Ads
