#pragma once

#include "core/services/ServiceManagerLifecycle.h"
#include "core/services/ServiceProviderHook.h"
#include "core/toolbox/datastructures/BatchedServiceQueue.h"
#include "core/toolbox/timeutils/GenericTimer.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Scene.h"
#include "engine/object/ServiceRegistry.h"
#include "platform/achievements/AchievementCollection.h"
#include "platform/achievements/AchievementsServiceAggregator.h"
#include "platform/services/PlatformManagerStorage.h"
#include "platform/social/NativeSocialGamingPlatformManager.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace Brisko::Services::Platform::NativeAchievements
{
// Keeps the player's achievements in a local collection (in the game's own save) and an online
// one (a file per logged-in player), hands queued game events to every achievement, unlocks
// those whose conditions are met, reports progress and unlocks to every provider and merges the
// providers' own view back. Waits for the social platform manager's login before it talks to any
// provider. A game supplies its achievements and its save.
class NativeAchievementsManager : public engine::Component, public IAchievementsServiceListener
{
    ENGINE_COMPONENT(NativeAchievementsManager, "Brisko.Services.Platform.NativeAchievements.NativeAchievementsManager")

public:
    using CollectionPtr = std::shared_ptr<AchievementCollection>;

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
        WaitingForSelfAchievementsServiceToInit = 3,
        AllDone = 4,
    };

    static constexpr const char* kManagerID = "NativeAchievementsManager";
    static constexpr const char* kLocalDeviceUser = "LOCAL_DEVICE_USER";
    static constexpr const char* kUnknownUser = "UNKNOWN_USER";
    static constexpr int kEventBatchSize = 30;
    static constexpr float kSecondsBetweenEventBatches = 2.0f;
    static constexpr float kSecondsBetweenSaves = 60.0f;

    NativeAchievementsManager();

    // Set on the scene.
    ServicesFoundation::ServiceProviderHookList NativeAchievementsServiceProviders;
    engine::ObjectRef<SocialGamingPlatform::NativeSocialGamingPlatformManager> NativeSocialGamingPlatformMang;
    bool UseDefaultSaverAndLoader = true;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published manager, or null.
    static NativeAchievementsManager* Get();

    [[nodiscard]] virtual std::string GetID() const { return kManagerID; }
    [[nodiscard]] bool IsInitialised() const { return m_bInitialised; }
    [[nodiscard]] EState GetState() const { return m_eState; }
    [[nodiscard]] EInitSequenceStage GetInitSequenceStage() const { return m_eInitSequenceStage; }

    // False for a missing id or before the aggregator exists.
    bool SelectPrimaryProvider(const ServicesFoundation::ServiceProviderID& i_id);
    // The primary provider's screen; nothing without one.
    void ShowAchievementsUI();
    // Queued once initialised; ignored before, and an empty event is never queued.
    void OnGameEventDetected(std::any i_event);
    void OnGameSessionStarted();
    // A provider's list: raises the online entries it is ahead on, reports again those it is
    // behind on, then pushes.
    void ReceivedAchievementsListFromOnline(const OnlineAchievementsData* i_data) override;
    virtual void ForceSaveLatest();
    void SetSaveTimerTickDelay(float i_seconds);
    void SetSavingImmediatelyOnChangesDetected() { m_bSaveToFileOnlyWhenTimerTick = false; }
    void SetSavingOnlyUsingSaveTimer() { m_bSaveToFileOnlyWhenTimerTick = true; }

    // Nothing before initialisation; the answer is whether the local collection unlocked any.
    bool UpdateStatusOfAllAchievements(bool& o_bUnlocksDetected);
    // Reports every marked kind of the collection to every provider, then clears the marks;
    // the marks wait while there is no initialised primary provider.
    void PushUpdatesToOnlineAchievementService(const CollectionPtr& i_collection);
    // The queue's callback: offers up to i_batchSize events to both collections.
    void ProcessGameEventCache(int i_batchSize);
    // A diagnostic of a provider's list.
    void PrintOnlineAchievementData(const OnlineAchievementsData* i_data) const;

    // The local collection goes to the game's save whatever the saver; the online file needs a
    // valid saver and a logged-in player. With saving on timer ticks only, other calls save
    // nothing and answer false.
    virtual bool SaveDataToLocalSaveFile(bool i_bTriggeredByTimer);
    virtual void LoadDataFromLocalSaveFile();
    virtual void InferLostAchievementDataFromSaveFile();
    virtual void
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServicesFoundation::ServiceProviderHookList* io_hooks);
    virtual void OnSceneFinishedLoading(const engine::Scene& i_scene);
    virtual const PlatformManagerStorage::SaverPtr& CreateSaverAndLoader();
    [[nodiscard]] bool HasValidSaverAndLoader() const { return m_storage.HasValidSaverAndLoader(); }
    // The assert and error line of a manager without a valid saver.
    void PanicDueToInvalidSaverAndLoader() const
    {
        ServicesFoundation::ServiceManagerLifecycle::PanicDueToInvalidSaverAndLoader(GetID());
    }
    // A saver supplied by the game; it takes precedence over the default.
    void SetSaverAndLoader(PlatformManagerStorage::SaverPtr i_saver)
    {
        m_storage.SetSaverAndLoader(std::move(i_saver));
    }

    [[nodiscard]] const CollectionPtr& GetLocalCollection() const { return m_localAchievementsCol; }
    [[nodiscard]] const CollectionPtr& GetOnlineCollection() const { return m_onlineAchievementsCol; }
    [[nodiscard]] const AchievementsServiceAggregator* GetAggregator() const
    {
        return m_achievementsServiceAggregator.get();
    }
    [[nodiscard]] int GetQueuedEventCount() const
    {
        return m_gameEventsToProcess ? m_gameEventsToProcess->GetQueueSize() : 0;
    }

    // The game's part.
    [[nodiscard]] virtual std::vector<AchievementID> GetSupportedGameAchievementTypes() = 0;
    [[nodiscard]] virtual AchievementPtr CreateAchievementStub(const AchievementID& i_id) = 0;
    [[nodiscard]] virtual CollectionPtr GetAchievementsCollectionFromSaveFile() = 0;
    virtual void SetAchievementCollectionInSaveFileAndSave(const CollectionPtr& i_collection) = 0;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void InitPrep();
    void UpdateInitSequence();
    void OnLoggedIntoOnlineService();
    // Adds a stub of every game kind the collection lacks.
    void AddMissingStubs(AchievementCollection& io_collection);
    void FindOutdatedOnlineAchievementData(const OnlineAchievementsData& i_data,
                                           std::vector<AchievementID>& o_outdated);
    [[nodiscard]] IAchievementsService* GetPrimaryService() const;

    engine::ServiceToken m_publication;
    engine::Subscription m_sceneLoaded;
    std::unique_ptr<AchievementsServiceAggregator> m_achievementsServiceAggregator;
    CollectionPtr m_localAchievementsCol;
    CollectionPtr m_onlineAchievementsCol;
    Toolbox::TimeUtils::GenericTimer m_localSaveTimer;
    bool m_bSaveToFileOnlyWhenTimerTick = false;
    std::unique_ptr<Toolbox::DataStructures::BatchedServiceQueue<std::any>> m_gameEventsToProcess;
    EState m_eState = EState::Invalid;
    EInitSequenceStage m_eInitSequenceStage = EInitSequenceStage::Invalid;
    PlatformManagerStorage m_storage;
    bool m_bInitialised = false;
};
} // namespace Brisko::Services::Platform::NativeAchievements
