#pragma once

#include "core/services/ServiceProviderHook.h"
#include "core/toolbox/timeutils/GenericTimer.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/ServiceRegistry.h"
#include "platform/leaderboards/LeaderboardID.h"
#include "platform/leaderboards/LeaderboardServiceAggregator.h"
#include "platform/social/NativeSocialGamingPlatformManager.h"

#include <memory>
#include <string>
#include <vector>

namespace Brisko::Services::Platform::Leaderboards
{
// Waits for the social platform manager's login, then starts the leaderboard providers and
// pushes every leaderboard of the game at once and again every 60 s of unscaled time. A game
// supplies its leaderboards and how each one is pushed.
class NativeLeaderboardsManager : public engine::Component
{
    ENGINE_COMPONENT(NativeLeaderboardsManager, "Brisko.Services.Platform.Leaderboards.NativeLeaderboardsManager")

public:
    using LeaderboardPtr = std::shared_ptr<LeaderboardID>;

    enum class EState
    {
        Invalid = 0,
        Begin = 1,
        Initialising = 2,
        Ready = 3,
    };
    enum class EInitSequenceStage
    {
        Invalid = 0,
        Start = 1,
        WaitingForParentSocialGamingPlatformToInit = 2,
        WaitingForSelfLeaderboardServiceToInit = 3,
        AllDone = 4,
    };

    static constexpr float kPushIntervalSeconds = 60.0f;

    // Set on the scene.
    ServicesFoundation::ServiceProviderHookList NativeLeaderboardsServiceProviders;
    engine::ObjectRef<SocialGamingPlatform::NativeSocialGamingPlatformManager> NativeSocialGamingPlatformMang;
    bool AutoUploadToLeaderboardPeriodically = true;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published manager, or null.
    static NativeLeaderboardsManager* Get();

    [[nodiscard]] virtual std::string GetID() const { return "NativeLeaderboardsManager"; }
    [[nodiscard]] bool IsInitialised() const { return m_bInitialised; }
    [[nodiscard]] EState GetState() const { return m_eState; }
    [[nodiscard]] EInitSequenceStage GetInitSequenceStage() const { return m_eInitSequenceStage; }

    // False for a missing id or before the aggregator exists.
    bool SelectPrimaryProvider(const ServicesFoundation::ServiceProviderID& i_id);
    // The primary provider's screen; nothing without one.
    void ShowLeaderboardsUI();
    // Pushes every supported leaderboard in the game's order.
    void PushUpdateToOnlineLeaderboards();

    [[nodiscard]] const LeaderboardServiceAggregator* GetLeaderboardServiceAggregator() const
    {
        return m_leaderboardServiceAggregator.get();
    }
    [[nodiscard]] ILeaderboardsService* GetPrimaryLeaderboardService() const;

    // The game's part.
    virtual void PushUpdateToOnlineLeaderboards(const LeaderboardID& i_leaderboard) = 0;
    [[nodiscard]] virtual std::vector<LeaderboardPtr> GetAllSupportedLeaderboardTypes() = 0;
    [[nodiscard]] virtual bool DoesCodeSupportLeaderboard(const LeaderboardID& i_leaderboard) = 0;

    virtual void
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServicesFoundation::ServiceProviderHookList* io_hooks);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void UpdateInitSequence();
    void InitSelf();

    engine::ServiceToken m_publication;
    std::unique_ptr<LeaderboardServiceAggregator> m_leaderboardServiceAggregator;
    EState m_eState = EState::Invalid;
    EInitSequenceStage m_eInitSequenceStage = EInitSequenceStage::Invalid;
    Toolbox::TimeUtils::GenericTimer m_leaderboardPushUpdateTimer;
    bool m_bInitialised = false;
};
} // namespace Brisko::Services::Platform::Leaderboards
