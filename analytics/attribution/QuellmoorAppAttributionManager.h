#pragma once

#include "analytics/attribution/AppAttributionManager.h"
#include "analytics/attribution/AppAttributionStructure.h"
#include "analytics/attribution/IQuellmoorAppAttributionHandler.h"
#include "core/toolbox/logging/IBriskoLoggerUser.h"
#include "core/toolbox/timeutils/GenericTimer.h"
#include "engine/object/Services.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Quellmoor::Services::AppAttribution
{
// The app's attribution service, on the root object; the start-up sequence calls Init once with
// settings whose configuration source holds "AppAttributionStructure.xml". On top of the framework
// service it sends "EventId_AttributionInitDone" at every initialisation while attribution has not
// been reported, records the first-launch time once from network time (never the device clock),
// keeps one handler per provider (Singular), sends the table's events through them, and runs one
// milestone pass 2 s after each initialisation.
//
// The stored-info record is never written to disk, so saving is the framework record's save alone:
// a successful write clears the dirty flag and the file is not rewritten every frame.
class QuellmoorAppAttributionManager : public Brisko::Services::AppAttribution::AppAttributionManager,
                                       public Brisko::Toolbox::Logging::IBriskoLoggerUser
{
    ENGINE_COMPONENT(QuellmoorAppAttributionManager, "Quellmoor.Services.AppAttribution.QuellmoorAppAttributionManager")

public:
    static constexpr const char* APPATTRIBUTION_MANAGER_STRUCTURE_FILENAME = "AppAttributionStructure.xml";
    static constexpr const char* StorageObjectKey_APPATTRIBUTION_MANAGER_ATTRIBUTION_INFO = "AppAttributionStoredInfo";
    static constexpr const char* kInitDoneEventID = "EventId_AttributionInitDone";
    static constexpr float kMilestoneDelaySeconds = 2.0f;

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // The published front end, or null.
    static QuellmoorAppAttributionManager* Get() { return engine::Published<QuellmoorAppAttributionManager>(); }
    static QuellmoorAppAttributionManager* GetInstance() { return Get(); }

    [[nodiscard]] std::string GetID() const override { return "QuellmoorAppAttributionManager"; }

    void Init(const std::shared_ptr<Brisko::Services::ServicesFoundation::IServiceInitSettings>& i_settings,
              bool i_bIsReload) override;
    void OnObtainedAppInstallAttributionData(
        std::shared_ptr<Brisko::Services::AppAttribution::AppAttributionData> i_data) override;

    // Sends the table's event through every handler, unless it is unknown or barred ("None").
    void SendEvent(const std::string& i_eventID);
    // SendEvent for the test events only.
    void CheatForceSendEvent(const std::string& i_eventID);
    [[nodiscard]] static bool IsValidEventType(const std::string& i_eventID);
    [[nodiscard]] static std::vector<std::string> GetListOfCustomEventIDs();
    void SendEvent_FTUEStepComplete(const std::string& i_stepID, engine::TimeSpan i_duration);
    void SendEvent_FTUEFinished(engine::TimeSpan i_duration)
    {
        SendEvent_FTUEStepComplete("FTUE_Finished", i_duration);
    }

    void MarkAsDirty() { SetDirty(); }
    // Null before initialisation.
    [[nodiscard]] QuellmoorAppAttributionStoredInfo* GetQuellmoorAppAttributionStoredInfoHolder() const;
    [[nodiscard]] bool HasStoredAppAttributionInfo() const;
    [[nodiscard]] bool
    HasStoredAppAttributionInfo(const Brisko::Services::ServicesFoundation::ServiceProviderID& i_id) const;
    [[nodiscard]] std::shared_ptr<Brisko::Services::AppAttribution::AppAttributionData>
    GetAppAttributionDataFromStoredInfo() const;
    [[nodiscard]] std::shared_ptr<Brisko::Services::AppAttribution::AppAttributionData>
    GetAppAttributionDataFromStoredInfo(const Brisko::Services::ServicesFoundation::ServiceProviderID& i_id) const;
    void SaveAppAttributionDataToStoredInfo(
        const std::shared_ptr<Brisko::Services::AppAttribution::AppAttributionData>& i_data);
    // Attribution data is held and the app's analytics manager is initialised.
    [[nodiscard]] bool ReadyToProcessAttributeData() const;

    [[nodiscard]] AppAttributionStructure* GetStructure() { return m_structure ? &*m_structure : nullptr; }
    [[nodiscard]] bool HasHandledMilestones() const { return m_bHasHandledMilestones; }
    [[nodiscard]] bool HasProcessedAppAttributionData() const { return m_bHasProcessedAppAttributionData; }

protected:
    void Awake() override;
    void Update() override;
    void LoadData() override;

    void ProcessAppAttributionData();
    void HandleMilestones();

private:
    engine::ServiceToken m_projectPublication;

    std::optional<AppAttributionStructure> m_structure;
    std::shared_ptr<QuellmoorAppAttributionStoredInfo> m_storedInfo =
        std::make_shared<QuellmoorAppAttributionStoredInfo>();
    bool m_bHasProcessedAppAttributionData = false;
    bool m_bHasHandledMilestones = false;
    std::unique_ptr<Brisko::Toolbox::TimeUtils::GenericTimer> m_delayTimer;
    std::vector<std::shared_ptr<IQuellmoorAppAttributionHandler>> m_projAppAttributionHandlers;
};
} // namespace Quellmoor::Services::AppAttribution
