/*
 * Runs the app's side of attribution on top of the framework manager. Init rebuilds the handler
 * list and the event table; Update then waits until both attribution data and the analytics
 * manager are there, hands the data to the handlers of its provider, and separately counts down to
 * one milestone pass. Event requests are looked up in the table and passed to the handlers in
 * turn. The two flags that Init clears, one for processed data and one for milestones, keep each
 * of these jobs to a single run per initialisation.
 */
#include "analytics/attribution/QuellmoorAppAttributionManager.h"

#include "analytics/attribution/QuellmoorSingularAppAttributionHandler.h"
#include "analytics/catalogue/AnalyticsEventData.h"
#include "analytics/catalogue/QuellmoorAnalyticsManager.h"
#include "core/assets/AssetLoadingUtil.h"
#include "core/storage/DeviceStorageManager.h"
#include "core/time/TimeService/QuellmoorTimeManager.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace Quellmoor::Services::AppAttribution
{
using Brisko::Services::AppAttribution::AppAttributionData;
using Brisko::Services::AppAttribution::AppAttributionManager;
using Brisko::Services::ServicesFoundation::ServiceProviderID;
using Brisko::Toolbox::DeviceStorage::DeviceStorageManager;
using Brisko::Toolbox::DeviceStorage::EStorageOperationType;
using Brisko::Toolbox::Logging::BriskoLogger;
using Quellmoor::Services::Timekeeping::QuellmoorTimeManager;

// Publishes the object under its own type after the base has woken, which is what Get() looks up.
// The token is kept in a member.
void QuellmoorAppAttributionManager::Awake()
{
    AppAttributionManager::Awake();
    m_projectPublication = engine::Publish<QuellmoorAppAttributionManager>(this);
}

void QuellmoorAppAttributionManager::Init(
    const std::shared_ptr<Brisko::Services::ServicesFoundation::IServiceInitSettings>& i_settings, bool i_bIsReload)
{
    // Cleared so that data still held after a repeated Init goes to the newly built handlers on a
    // later Update.
    m_bHasProcessedAppAttributionData = false;
    AppAttributionManager::Init(i_settings, i_bIsReload);
    // What follows runs also when the base returned early; the record always answers.

    if (!HasReportedAppAttribution())
    {
        auto* events = Quellmoor::Services::Analytics::AnalyticsWrap2::AnalyticsEventData::Instance();
        // A failed send is only logged. Nothing is remembered about it, so the next Init sends the
        // event again if attribution is still unreported.
        if (events == nullptr || !events->SendEvent(kInitDoneEventID))
        {
            BriskoLogger::LogWarning(this, "The attribution init-done event could not be sent.");
        }
    }

    // The list is replaced, not extended, so a second Init does not leave two Singular handlers
    // that would send each event twice.
    m_projAppAttributionHandlers = {std::make_shared<QuellmoorSingularAppAttributionHandler>(this)};

    // Dropped first, so that an Init without settings leaves no table from an earlier one.
    // SendEvent then returns without sending.
    m_structure.reset();
    if (i_settings)
    {
        m_structure = Brisko::Toolbox::AssetUtils::AssetLoadingUtil::LoadDataFromXMLFileFoundInAssetSource<
            AppAttributionStructure>(i_settings->GetServiceConfigAssetSource().get(),
                                     APPATTRIBUTION_MANAGER_STRUCTURE_FILENAME, true, false);
    }

    // This loop reaches only the adapters that are filed by now, and an id may be filed with a
    // null adapter.
    if (const auto services = GetAllUnderlyingServices())
    {
        for (const auto& entry : *services)
        {
            if (entry.second != nullptr)
            {
                entry.second->AppAttribution_RegisterListener(this);
            }
        }
    }

    if (!HasRecordedFirstLaunchTimestamp())
    {
        // Trusted time only: without it the next initialisation tries again.
        bool bSuccess = false;
        const engine::DateTime now = QuellmoorTimeManager::GetServerUTCNow(bSuccess, false);
        if (bSuccess)
        {
            SetFirstLaunchTimestamp(now);
        }
    }

    // Stored data takes the same entry point as freshly found data. This must follow the building
    // of the handler list, since both the test and the loop ask the handlers.
    if (!HasReportedAppAttribution() && HasStoredAppAttributionInfo())
    {
        for (const auto& handler : m_projAppAttributionHandlers)
        {
            if (handler && handler->HasStoredAppAttributionInfo())
            {
                if (auto data = handler->GetAppAttributionDataFromStoredInfo())
                {
                    OnObtainedAppInstallAttributionData(std::move(data));
                }
            }
        }
    }
    // Opens the milestone branch of Update again.
    m_bHasHandledMilestones = false;
}

void QuellmoorAppAttributionManager::Update()
{
    AppAttributionManager::Update();

    // Polled on each update because the data and the analytics manager can become ready in either
    // order. The flag stops the polling once the data has been handed over.
    if (!m_bHasProcessedAppAttributionData && ReadyToProcessAttributeData())
    {
        ProcessAppAttributionData();
    }

    if (!IsInitialised() || m_bHasHandledMilestones)
    {
        return;
    }
    // The first pass only starts the timer and leaves, so the time of that frame is not counted.
    // With frames of 0.5 s, the first starts it and the second to fifth feed it the full 2.0 s.
    if (!m_delayTimer || !m_delayTimer->IsTimerOn())
    {
        if (!m_delayTimer)
        {
            m_delayTimer = std::make_unique<Brisko::Toolbox::TimeUtils::GenericTimer>();
        }
        m_delayTimer->Reset();
        m_delayTimer->StartTimer_WithTickDelay(kMilestoneDelaySeconds, 0.0f, 0);
        return;
    }
    // Unscaled time keeps the delay the same length when game time is slowed or paused.
    m_delayTimer->Process(engine::Time::unscaledDeltaTime());
    if (m_delayTimer->IsTriggered())
    {
        m_delayTimer->Reset();
        m_delayTimer->SwitchTimerOff();
        // Dropping the timer makes the milestone branch create a new one after the next Init.
        m_delayTimer.reset();
        BriskoLogger::Log(this, "About to HandleMilestones.");
        HandleMilestones();
        BriskoLogger::Log(this, "HandleMilestones completed.");
        // Set even when HandleMilestones left early because a time was not available, so the pass
        // is not tried again before the next Init.
        m_bHasHandledMilestones = true;
    }
}

// Loads the framework record first, then the app's stored info. When reads are banned or there is
// no saver, the empty object that m_storedInfo was created with stays in place.
void QuellmoorAppAttributionManager::LoadData()
{
    AppAttributionManager::LoadData();
    if (DeviceStorageManager::AreReadsBanned() || !HasValidSaverAndLoader())
    {
        return;
    }
    bool bSuccess = false;
    auto info = GetInternalSaverAndLoader()->LoadObject<QuellmoorAppAttributionStoredInfo>(
        GetID(), StorageObjectKey_APPATTRIBUTION_MANAGER_ATTRIBUTION_INFO, nullptr, bSuccess);
    // Only a read that succeeded is counted as use of the device storage.
    if (bSuccess)
    {
        DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Read);
    }
    // Replaced whether or not the read succeeded, so the pointer is never null after a load.
    m_storedInfo = std::make_shared<QuellmoorAppAttributionStoredInfo>(info);
    // The base load has just written the record; the stored info is never written, so no
    // second save follows.
}

void QuellmoorAppAttributionManager::OnObtainedAppInstallAttributionData(std::shared_ptr<AppAttributionData> i_data)
{
    // The pointer is handed over here, so i_data must not be used below this line.
    AppAttributionManager::OnObtainedAppInstallAttributionData(std::move(i_data));
    BriskoLogger::Log(this, "OnObtainedAppInstallAttributionData");
}

void QuellmoorAppAttributionManager::SendEvent(const std::string& i_eventID)
{
    if (!m_structure)
    {
        return;
    }
    // The returned pointer refers to an entry inside m_structure and belongs to the table, not to
    // this method.
    AppAttributionCustomEvent* spec = m_structure->GetEventByID(i_eventID);
    if (spec == nullptr || spec->ShouldNotBeSent())
    {
        return;
    }
    std::string attributionSystem;
    std::string acquisitionChannel;
    // The loop runs over a copy of the list, because a handler's call could lead back to Init,
    // which assigns the member. The copied shared pointers also keep the handlers alive until the
    // loop ends. The other sending loops do the same.
    for (const auto& handler : std::vector(m_projAppAttributionHandlers))
    {
        if (handler)
        {
            handler->SendEvent(spec, attributionSystem, acquisitionChannel);
        }
    }
}

void QuellmoorAppAttributionManager::CheatForceSendEvent(const std::string& i_eventID)
{
    if (IsValidEventType(i_eventID))
    {
        SendEvent(i_eventID);
    }
}

bool QuellmoorAppAttributionManager::IsValidEventType(const std::string& i_eventID)
{
    const auto ids = GetListOfCustomEventIDs();
    // The comparison is exact: "TestEvent" passes, "testevent" does not.
    return std::find(ids.begin(), ids.end(), i_eventID) != ids.end();
}

std::vector<std::string> QuellmoorAppAttributionManager::GetListOfCustomEventIDs()
{
    // A new key in QuellmoorAppAttributionCustomEventKeys must be added here too, or
    // CheatForceSendEvent ignores it.
    return {QuellmoorAppAttributionCustomEventKeys::TEST_EVENT,
            QuellmoorAppAttributionCustomEventKeys::TEST_MILESTONE_COMPLETED};
}

// Does not consult the event table, so it works without one and no send-to list is applied by this
// method.
void QuellmoorAppAttributionManager::SendEvent_FTUEStepComplete(const std::string& i_stepID,
                                                                engine::TimeSpan i_duration)
{
    for (const auto& handler : std::vector(m_projAppAttributionHandlers))
    {
        if (handler)
        {
            handler->SendEvent_FTUEStepComplete(i_stepID, i_duration);
        }
    }
}

QuellmoorAppAttributionStoredInfo* QuellmoorAppAttributionManager::GetQuellmoorAppAttributionStoredInfoHolder() const
{
    return IsInitialised() ? m_storedInfo.get() : nullptr;
}

bool QuellmoorAppAttributionManager::HasStoredAppAttributionInfo() const
{
    return std::any_of(m_projAppAttributionHandlers.begin(), m_projAppAttributionHandlers.end(),
                       [](const auto& i_handler) { return i_handler && i_handler->HasStoredAppAttributionInfo(); });
}

bool QuellmoorAppAttributionManager::HasStoredAppAttributionInfo(const ServiceProviderID& i_id) const
{
    return std::any_of(m_projAppAttributionHandlers.begin(), m_projAppAttributionHandlers.end(),
                       [&](const auto& i_handler) {
                           return i_handler && i_handler->GetAppAttributionServiceType() == i_id &&
                                  i_handler->HasStoredAppAttributionInfo();
                       });
}

// The first handler in list order that has stored data answers; later ones are not asked. Null
// means that none has any.
std::shared_ptr<AppAttributionData> QuellmoorAppAttributionManager::GetAppAttributionDataFromStoredInfo() const
{
    for (const auto& handler : m_projAppAttributionHandlers)
    {
        if (handler && handler->HasStoredAppAttributionInfo())
        {
            return handler->GetAppAttributionDataFromStoredInfo();
        }
    }
    return nullptr;
}

std::shared_ptr<AppAttributionData>
QuellmoorAppAttributionManager::GetAppAttributionDataFromStoredInfo(const ServiceProviderID& i_id) const
{
    for (const auto& handler : m_projAppAttributionHandlers)
    {
        if (handler && handler->GetAppAttributionServiceType() == i_id && handler->HasStoredAppAttributionInfo())
        {
            return handler->GetAppAttributionDataFromStoredInfo();
        }
    }
    return nullptr;
}

void QuellmoorAppAttributionManager::SaveAppAttributionDataToStoredInfo(
    const std::shared_ptr<AppAttributionData>& i_data)
{
    if (!i_data || !IsInitialised())
    {
        return;
    }
    for (const auto& handler : m_projAppAttributionHandlers)
    {
        // The provider id of the data selects the handler. The first match ends the search,
        // whatever its result, while data from a provider without a handler is dropped.
        if (handler && handler->GetAppAttributionServiceType() == i_data->GetServiceTypeID())
        {
            bool bSuccess = false;
            handler->SaveAppAttributionDataToStoredInfo(i_data, bSuccess);
            if (bSuccess)
            {
                // A refused save leaves the record's dirty state as it was.
                SetDirty();
            }
            return;
        }
    }
}

bool QuellmoorAppAttributionManager::ReadyToProcessAttributeData() const
{
    if (!HasAppAttributionData())
    {
        return false;
    }
    // The analytics manager may not be published yet. Null then counts as not ready, and Update
    // asks again.
    const auto* analytics = Quellmoor::Services::Analytics::QuellmoorAnalyticsManager::Get();
    return analytics != nullptr && analytics->IsInitialised();
}

void QuellmoorAppAttributionManager::ProcessAppAttributionData()
{
    // Holding its own shared pointer keeps the data alive while the handlers work on it.
    const std::shared_ptr<AppAttributionData> data = GetFoundAppAttributionData();
    if (!ReadyToProcessAttributeData() || !data)
    {
        return;
    }
    for (const auto& handler : std::vector(m_projAppAttributionHandlers))
    {
        if (handler && handler->GetAppAttributionServiceType() == data->GetServiceTypeID())
        {
            bool bProcessed = false;
            bool bReported = false;
            handler->ProcessAppAttributionData(data, bProcessed, bReported);
            if (bReported)
            {
                // From here on HasReportedAppAttribution is what stops Init from sending the
                // init-done event and from replaying stored data.
                MarkHasReportedAppAttribution();
            }
        }
    }
    // Set even when no handler matched the provider, since the list does not change until the next
    // Init and trying again would find nothing new.
    m_bHasProcessedAppAttributionData = true;
}

void QuellmoorAppAttributionManager::HandleMilestones()
{
    // One flag serves all three time requests, so it has to be tested straight after each call,
    // before the next one overwrites it. A missing time ends the pass.
    bool bSuccess = false;
    const engine::DateTime firstLaunch = GetFirstLaunchTimestamp(bSuccess);
    if (!bSuccess)
    {
        return;
    }
    const auto* analytics = Quellmoor::Services::Analytics::QuellmoorAnalyticsManager::Get();
    if (analytics == nullptr)
    {
        return;
    }
    const engine::DateTime firstDayPlayed = analytics->GetFirstDayPlayedUTC(bSuccess);
    if (!bSuccess)
    {
        return;
    }
    const engine::DateTime now = QuellmoorTimeManager::GetServerUTCNow(bSuccess, false);
    if (!bSuccess)
    {
        return;
    }
    // The days a milestone would be judged by; no milestone is defined yet.
    [[maybe_unused]] const double daysSinceFirstLaunch = (now - firstLaunch).TotalDays();
    [[maybe_unused]] const double daysSinceFirstDayPlayed = (now - firstDayPlayed).TotalDays();
}
} // namespace Quellmoor::Services::AppAttribution
