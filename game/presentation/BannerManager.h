#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"

// Stands in the scene until the game is initialised, then removes itself; as it goes it asks the advert
// manager to hide any banner. No banner is ever shown.
class BannerManager : public engine::Component
{
    ENGINE_COMPONENT(BannerManager, "BannerManager")

public:
    void GameInit();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Subscription m_gameInitialised;
};
