/*
 * Runs the life cycle of the attribution adapters and of the small record saved beside them. Init
 * picks a saver, loads the record, then builds the aggregator and starts the adapters; the frame,
 * pause and quit handlers do nothing until that is done. Each change to the record only marks it
 * dirty, and the save schedule later calls back into WriteRecord to store it. Adapters are told of
 * an event before the schedule is, so that their last changes are included in the save.
 */
#include "analytics/attribution/AppAttributionManager.h"

#include "analytics/attribution/DefaultAppAttributionManagerSaverAndLoader.h"
#include "core/services/ServiceManagerLifecycle.h"
#include "core/storage/DeviceStorageManager.h"

namespace Brisko::Services::AppAttribution
{
using ServicesFoundation::BriskoServiceIDConstants;
using ServicesFoundation::ServiceManagerLifecycle;
using Toolbox::DeviceStorage::DeviceStorageManager;
using Toolbox::DeviceStorage::ESaveOutcome;
using Toolbox::DeviceStorage::EStorageOperationType;
using Toolbox::SaverAndLoaderWrapper::ISaverAndLoader;

// The inline getters dereference m_saveData without a test, so a record has to exist from
// construction on, even before Init.
AppAttributionManager::AppAttributionManager() : m_saveData(std::make_shared<BasicAppAttributionManagerSaveData>()) {}

void AppAttributionManager::Awake()
{
    m_publication = engine::Publish<AppAttributionManager>(this);
}

void AppAttributionManager::Start()
{
    // Init may already have been called by other code before the first Start, so the flag is
    // tested again here.
    if (!m_bInitialised && m_bInitialiseImmediatelyOnScriptStart)
    {
        Init(nullptr, false);
    }
}

void AppAttributionManager::Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>&, bool i_bIsReload)
{
    // A ban on reads leaves m_bInitialised as it was, so Init can be called again once the ban is
    // lifted.
    if (DeviceStorageManager::AreReadsBanned() || (m_bInitialised && !i_bIsReload))
    {
        return;
    }
    m_saverAndLoader = CreateSaverAndLoader();
    // Needs the saver chosen just above. On a first Init without a saver this returns early and
    // the adapters still start, but nothing is written, because m_bHasLoadedData stays false.
    LoadData();
    // Works on the hook list in place, so it has to run before the aggregator reads that list.
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(m_appAttributionServiceProviders);
    m_appAttributionServiceAggregator = std::make_unique<AppAttributionServiceAggregator>();
    m_appAttributionServiceAggregator->AddAndInitTheseProviders(&m_appAttributionServiceProviders);
    // Set last because the frame, pause and quit handlers test only this flag and then use the
    // aggregator without a null test.
    m_bInitialised = true;
}

void AppAttributionManager::Update()
{
    if (!m_bInitialised)
    {
        return;
    }
    // The adapters run first, so a record they change in this call is already dirty when the
    // schedule ticks.
    m_appAttributionServiceAggregator->AppAttributionService_Update();
    m_saveSchedule.Tick();
}

void AppAttributionManager::OnApplicationPause(bool i_bPaused)
{
    if (!m_bInitialised)
    {
        return;
    }
    if (i_bPaused)
    {
        // The adapters hear of the suspend before the save, so what they record now is still
        // written.
        m_appAttributionServiceAggregator->AppAttributionService_OnAppSuspend();
        // The app may be killed in the background.
        m_saveSchedule.OnPause(true);
    }
    else
    {
        m_appAttributionServiceAggregator->AppAttributionService_OnAppResume();
    }
}

void AppAttributionManager::OnApplicationQuit()
{
    if (!m_bInitialised)
    {
        return;
    }
    // Same order as on pause: a record changed during shutdown is dirty before the schedule makes
    // its quit save.
    m_appAttributionServiceAggregator->AppAttributionService_Shutdown();
    m_saveSchedule.OnQuit();
}

void AppAttributionManager::OnObtainedAppInstallAttributionData(std::shared_ptr<AppAttributionData> i_data)
{
    m_attributionData = std::move(i_data);
}

IAppAttributionService*
AppAttributionManager::GetUnderlyingService(const ServicesFoundation::ServiceProviderID& i_id) const
{
    return m_appAttributionServiceAggregator
               ? m_appAttributionServiceAggregator->GetInitialised_AppAttributionService(i_id)
               : nullptr;
}

std::optional<AppAttributionServiceAggregator::ServiceList> AppAttributionManager::GetAllUnderlyingServices() const
{
    if (!m_appAttributionServiceAggregator)
    {
        return std::nullopt;
    }
    return m_appAttributionServiceAggregator->GetAllAppAttributionServices();
}

void AppAttributionManager::SetFirstLaunchTimestamp(engine::DateTime i_utc)
{
    m_saveData->SetFirstLaunchTimestamp(i_utc);
    SetDirty();
}

void AppAttributionManager::MarkHasReportedAppAttribution()
{
    m_saveData->SetHasReportedAppAttribution(true);
    SetDirty();
}

void AppAttributionManager::MarkMilestoneAsReported(const std::string& i_id)
{
    m_saveData->SetMilestoneAsReported(i_id);
    SetDirty();
}

bool AppAttributionManager::HasValidSaverAndLoader() const
{
    return ServiceManagerLifecycle::HasValidSaverAndLoader(m_saverAndLoader.get());
}

void AppAttributionManager::PanicDueToInvalidSaverAndLoader()
{
    if (!m_bHasPanicked)
    {
        // Set before the report, so a call that comes back here while reporting doesn't report
        // again.
        m_bHasPanicked = true;
        ServiceManagerLifecycle::PanicDueToInvalidSaverAndLoader(GetID());
    }
}

void AppAttributionManager::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
    ServicesFoundation::ServiceProviderHookList& io_hooks)
{
    ServiceManagerLifecycle::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
        BriskoServiceIDConstants::APP_ATTRIBUTION, &io_hooks);
}

std::shared_ptr<AppAttributionManagerSaveData> AppAttributionManager::CreateNewSaveDataForManager() const
{
    auto record = std::make_shared<BasicAppAttributionManagerSaveData>();
    record->SafetyChecks();
    return record;
}

std::shared_ptr<ISaverAndLoader> AppAttributionManager::CreateSaverAndLoader()
{
    // A saver set beforehand wins over the default one, and a reload keeps the saver already in
    // use. With neither a saver nor the default flag, the result is null.
    if (m_saverAndLoader)
    {
        return m_saverAndLoader;
    }
    if (m_bUseDefaultSaverAndLoader)
    {
        return std::make_shared<DefaultAppAttributionManagerSaverAndLoader>();
    }
    PanicDueToInvalidSaverAndLoader();
    return nullptr;
}

void AppAttributionManager::LoadData()
{
    if (DeviceStorageManager::AreReadsBanned())
    {
        return;
    }
    if (!HasValidSaverAndLoader())
    {
        PanicDueToInvalidSaverAndLoader();
        return;
    }
    bool bSuccess = false;
    auto loaded = m_saverAndLoader->LoadObject<BasicAppAttributionManagerSaveData>(kOwnerID, kSaveDataObjectID, nullptr,
                                                                                   bSuccess);
    // The loaded object is used only on success; otherwise a fresh record takes its place, so
    // m_saveData is not null either way.
    if (bSuccess)
    {
        m_saveData = std::make_shared<BasicAppAttributionManagerSaveData>(std::move(loaded));
    }
    else
    {
        m_saveData = CreateNewSaveDataForManager();
        m_saveData->SafetyChecks();
        DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Read);
    }
    SafetyChecks();
    // WriteRecord answers NotNow while this is false, so it has to be set before the SaveData call
    // below or the write-back would be skipped.
    m_bHasLoadedData = true;
    m_saveSchedule.Begin();
    SetDirty();
    SaveData();
}

bool AppAttributionManager::SaveData()
{
    // NotNow and Failed both give false, so a false result doesn't prove that a write was tried.
    return m_saveSchedule.SaveNow() == ESaveOutcome::Saved;
}

ESaveOutcome AppAttributionManager::WriteRecord()
{
    // Keeps the blank record made by the constructor from overwriting a stored one that has not
    // been read yet.
    if (!m_bHasLoadedData)
    {
        return ESaveOutcome::NotNow;
    }
    if (!HasValidSaverAndLoader())
    {
        PanicDueToInvalidSaverAndLoader();
        return ESaveOutcome::Failed;
    }
    // SaveObject is given the concrete class, whose NrbfMembers lists the fields. A subclass that
    // creates another kind of record makes this cast null, and the save then fails.
    const auto* record = dynamic_cast<const BasicAppAttributionManagerSaveData*>(m_saveData.get());
    if (record == nullptr)
    {
        return ESaveOutcome::Failed;
    }
    m_saverAndLoader->SavePenDown();
    const bool bSaved = m_saverAndLoader->SaveObject(kOwnerID, kSaveDataObjectID, *record);
    // Called even when SaveObject returned false, so that SavePenDown is always followed by its
    // closing call.
    m_saverAndLoader->SavePush();
    return bSaved ? ESaveOutcome::Saved : ESaveOutcome::Failed;
}

void AppAttributionManager::SafetyChecks()
{
    if (!m_saveData)
    {
        m_saveData = CreateNewSaveDataForManager();
    }
    m_saveData->SafetyChecks();
}
} // namespace Brisko::Services::AppAttribution
