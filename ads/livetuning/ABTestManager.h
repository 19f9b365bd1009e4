#pragma once

#include "ads/livetuning/ABTestManagerDataStore.h"
#include "ads/livetuning/ABTesting.h"
#include "core/services/ServiceAggregator.h"
#include "core/services/ServiceInitSettings.h"
#include "core/services/ServiceProviderHook.h"
#include "core/storage/DeviceStorageTypes.h"
#include "core/storage/ISaverAndLoader.h"
#include "core/storage/SaveSchedule.h"
#include "engine/object/Component.h"
#include "engine/object/Services.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Services::ABTesting
{
// The A/B adapters, keyed by each adapter's own id (a later hook's adapter replaces an earlier one).
class ABTestServiceAggregator : public ServicesFoundation::ServiceAggregator<IABTestService>
{
public:
    ABTestServiceAggregator();
    void InitAllUninitialisedABTestServices();
    // The adapter filed under the id, initialised or not.
    [[nodiscard]] IABTestService* GetInitialised_ABTestService(const ServicesFoundation::ServiceProviderID& i_id) const
    {
        return GetService(i_id);
    }
    void ABTestService_Shutdown();
};

// The A/B testing service: asks its adapters for test parameters on behalf of listeners, sends
// the start-up requests one at a time once initialised, and keeps typed parameters in a saved
// store. A changed store is saved at the next 60 s tick of unscaled time, on pause and at quit.
// Main thread only: adapters answer on the main thread.
class ABTestManager : public engine::Component,
                      public IABTestServiceListener,
                      public Toolbox::DeviceStorage::IDeviceStorageUser
{
    ENGINE_COMPONENT(ABTestManager, "Brisko.Services.ABTesting.ABTestManager")

public:
    static constexpr const char* kID = "ABTestManager";
    static constexpr const char* kNoServiceMessage = "No AB Testing Service was initialised!";
    static constexpr float kSaveIntervalSeconds = 60.0f;
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // Set on the scene.
    ServicesFoundation::ServiceProviderHookList ABTestingServiceProviders;
    bool InitialiseImmediatelyOnScriptStart = false;
    bool UseDefaultSaverAndLoader = true;

    // The published manager, initialised on first use; null when none exists.
    static ABTestManager* Get();

    [[nodiscard]] std::string GetID() const override { return kID; }

    virtual void Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>& i_settings);
    [[nodiscard]] virtual std::shared_ptr<ServicesFoundation::IServiceInitSettings> CreateDefaultInitSettings()
    {
        return nullptr;
    }
    void RequestInfoFromABServer(const ABDataRequestPtr& i_request, IABTestServiceListener* i_listener);
    void OnABTestInfoReceived(const std::shared_ptr<ABDataResponse>& i_response) override;
    void OnABTestInfoRequestFailed(const std::shared_ptr<ABDataResponse_Error>& i_error) override;

    // The store's values; the defaults while there is no store.
    [[nodiscard]] bool HasInteger(const std::string& i_id) const;
    [[nodiscard]] bool HasString(const std::string& i_id) const;
    [[nodiscard]] bool HasBool(const std::string& i_id) const;
    [[nodiscard]] bool HasFloat(const std::string& i_id) const;
    [[nodiscard]] int GetInteger(const std::string& i_id) const;
    [[nodiscard]] std::string GetString(const std::string& i_id) const;
    [[nodiscard]] bool GetBool(const std::string& i_id) const;
    [[nodiscard]] float GetFloat(const std::string& i_id) const;

    // Copy one response parameter into the store (made when missing), or the default when it is
    // absent or does not read; numbers are read culture-invariant.
    void ExtractInt(const std::string& i_paramID, int i_default, const ABDataResponse* i_response);
    void ExtractString(const std::string& i_paramID, const std::string& i_default, const ABDataResponse* i_response);
    void ExtractBool(const std::string& i_paramID, bool i_default, const ABDataResponse* i_response);
    void ExtractFloat(const std::string& i_paramID, float i_default, const ABDataResponse* i_response);

    [[nodiscard]] bool IsInitialised() const { return m_bInitialised; }
    [[nodiscard]] bool IsBusy() const { return m_bBusy; }
    void SetBusy(bool i_bBusy) { m_bBusy = i_bBusy; }
    [[nodiscard]] bool HasCompletedInitialAutoRequests() const { return m_bHasCompletedInitialAutoRequests; }
    void SetDirty() { m_saveSchedule.MarkDirty(); }
    [[nodiscard]] bool IsDirty() const { return m_saveSchedule.IsDirty(); }
    [[nodiscard]] const Toolbox::DeviceStorage::SaveSchedule& GetSaveSchedule() const { return m_saveSchedule; }
    [[nodiscard]] ABTestManagerDataStore* GetDataStore() const { return m_dataStore.get(); }
    void SetDataStore(std::shared_ptr<ABTestManagerDataStore> i_store) { m_dataStore = std::move(i_store); }
    // Queued for every manager of the process; sent one at a time after Init.
    static void AddInitialABServerAutoRequest(const ABDataRequestPtr& i_request);
    bool ForceSave() { return Save(); }
    // A fresh empty store, saved at once; nothing without a store.
    void ResetAllData();
    bool Load(bool i_bIsReload);
    bool Save();

    void SetSaverAndLoader(std::shared_ptr<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> i_saver)
    {
        m_saverAndLoader = std::move(i_saver);
    }
    [[nodiscard]] ABTestServiceAggregator* GetAggregator() const { return m_abTestServiceAggregator.get(); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override;

    virtual void
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServicesFoundation::ServiceProviderHookList& io_hooks);
    virtual void PrepInitialABServerAutoRequests() {}
    virtual std::shared_ptr<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> CreateSaverAndLoader();

private:
    template <typename TResponse, typename Notify>
    void HandleAnswer(const std::shared_ptr<TResponse>& i_response, Notify&& i_notify);
    Toolbox::DataStructures::ParamCollection& WritableParams();
    [[nodiscard]] Toolbox::DeviceStorage::ESaveOutcome WriteStore();

    static std::optional<std::deque<ABDataRequestPtr>>& InitialABServerAutoRequestQueue();

    engine::ServiceToken m_publication;
    std::unique_ptr<ABTestServiceAggregator> m_abTestServiceAggregator;
    std::shared_ptr<ABTestManagerDataStore> m_dataStore;
    std::optional<std::map<std::string, std::vector<IABTestServiceListener*>>> m_requestIDToListenersMap;
    bool m_bBusy = false;
    bool m_bInitialised = false;
    bool m_bHasCompletedInitialAutoRequests = false;
    std::shared_ptr<Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> m_saverAndLoader;
    Toolbox::DeviceStorage::SaveSchedule m_saveSchedule{{.clock = Toolbox::DeviceStorage::ESaveClock::UnscaledTime,
                                                         .intervalSeconds = kSaveIntervalSeconds,
                                                         .bSaveOnPause = true,
                                                         .bSaveOnQuit = true},
                                                        [this] { return WriteStore(); },
                                                        this};
};
} // namespace Brisko::Services::ABTesting
