/*
 * Chooses who answers the core loop: the neighbours published in the engine, else a neutral object
 * that holds no state.
 */
#include "game/core/CoreNeighbours.h"

#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "engine/object/Services.h"

namespace
{
class NoNeighbours final : public ICoreNeighbours
{
public:
    bool TutorialHoldsSpawner() override { return false; }
    bool TutorialInStorePurchase() override { return false; }
    bool TutorialFromStorePurchase() override { return false; }
    void PlaySound(ESound) override {}
    void PlayElementSound(int) override {}
    void ShowDishBio(int) override {}
    void UploadAnalytics() override
    {
        if (auto* analytics = Quellmoor::Services::Analytics::QuellmoorAnalyticsManager::Get())
        {
            analytics->Upload();
        }
    }
    // The handler is dropped and the empty subscription has nothing to end.
    engine::Subscription SubscribeLevelUpPopupClose(std::function<void()>) override { return {}; }
};

// Static storage keeps this object alive across scenes, which CoreLinks relies on when it stores
// the address.
NoNeighbours s_none;
} // namespace

ICoreNeighbours& CoreNeighbours::Get()
{
    ICoreNeighbours* published = engine::Published<ICoreNeighbours>();
    return published != nullptr ? *published : s_none;
}
