#pragma once

#include "ads/service/AdRequest.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/ServiceRegistry.h"
#include "engine/object/Services.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Widgets.h"

// The prestige: from a high enough tile level a button opens a popup whose only way forward is a rewarded
// advert; a finished advert raises OnPrestige, on which the profile starts the board again. Each prestige
// done adds IncreasePercent to the production factor.
class PrestigeManager : public engine::Component
{
    ENGINE_COMPONENT(PrestigeManager, "PrestigeManager")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static PrestigeManager* Instance() { return engine::Published<PrestigeManager>(); }

    // Raised when the prestige advert was watched to the end.
    static engine::Event<> OnPrestige;

    // Set on the scene.
    int LevelToPrestige = 20;
    float IncreasePercent = 1.5f;
    engine::ObjectRef<engine::GameObject> PrestigePopup;
    engine::ObjectRef<engine::GameObject> PrestigeButton;
    engine::ObjectRef<engine::Button> DoPrestigeButton;
    engine::ObjectRef<engine::GameObject> PrestigeMedal;
    engine::ObjectRef<engine::Text> PrestigeMedalText;

    // IncreasePercent times the prestiges done; production uses it only when above 0.
    [[nodiscard]] float PrestigeBonus() const;
    void UnlockPrestige();
    void OpenPrestigePopup();
    void PrestigePressed();
    void ClosePrestigePopup();
    void VideoAdCallback(const Brisko::Services::Ads::AdsModelLayer::AdResultPtr& i_result);
    void DoPrestige();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CheckAdsAvailable();

    engine::ServiceToken m_publication;
    engine::Subscription m_gameInitialised;
    engine::Subscription m_tileLevelUp;
    engine::Subscription m_prestigeEnded;
};
