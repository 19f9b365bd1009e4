/*
 * Runs one cloud save operation at a time against a single provider and tells listeners how it
 * ended. A save or load is first scheduled with device storage banned, then DoUpdate starts it
 * after a short delay: the provider's list is fetched, the local state is added to it, the
 * conflict resolver picks one entry, and an upload or a download follows if needed. Each step
 * names the reply it waits for and fails on a timeout. MarkAsAvailable ends every operation: it
 * lifts the bans and clears the operation state. Init must run before any operation is accepted.
 */
#include "platform/cloudsaving/CloudSaveManager.h"

#include "core/services/ServiceManagerLifecycle.h"
#include "core/storage/DeviceStorageManager.h"
#include "core/time/NTPBasedTimeProvider.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"
#include "engine/text/Format.h"
#include "engine/text/Invariant.h"
#include "engine/time/DeviceClock.h"
#include "engine/time/Time.h"
#include "platform/cloudsaving/DefaultCloudSaveManagerConfigSaverAndLoader.h"
#include "platform/cloudsaving/DummyCloudSaveService.h"
#include "platform/dummyservice/TavrikDummyServiceConstants.h"

#include <array>

namespace Brisko::Services::CloudSaving
{
using Toolbox::DeviceStorage::DeviceStorageManager;
using Toolbox::DeviceStorage::EStorageOperationType;
using Toolbox::Logging::BriskoLogger;
using EOp = ECloudSaveManagerOpType;

std::string_view ToString(ECloudSaveManagerOpType i_eOpType)
{
    switch (i_eOpType)
    {
    case EOp::LoggingIn:
        return "LoggingIn";
    case EOp::LoggingOut:
        return "LoggingOut";
    case EOp::SaveToCloud:
        return "SaveToCloud";
    case EOp::LoadFromCloud:
        return "LoadFromCloud";
    case EOp::UploadingSave:
        return "UploadingSave";
    case EOp::DownloadingSave:
        return "DownloadingSave";
    case EOp::ApplyingSaveLocally:
        return "ApplyingSaveLocally";
    case EOp::FetchingMetaDataListForAllCloudSaves:
        return "FetchingMetaDataListForAllCloudSaves";
    case EOp::LocalGameStateFreshnessQuery:
        return "LocalGameStateFreshnessQuery";
    case EOp::Unknown:
        break;
    }
    // Reached for Unknown and for a value outside the enum. The returned views point at string
    // literals, so they stay valid for the whole run.
    return "Unknown";
}

namespace
{
constexpr std::array<EStorageOperationType, 1> kAllOps{EStorageOperationType::All};

// The gate calls do nothing while no gate is published.
void BanAllStorageOps(const char* i_reason)
{
    if (DeviceStorageManager* gate = DeviceStorageManager::Get())
    {
        gate->BanOps(i_reason, kAllOps);
    }
}

void UnBanAllStorageOps(const char* i_reason)
{
    if (DeviceStorageManager* gate = DeviceStorageManager::Get())
    {
        gate->UnBanOps(i_reason, kAllOps);
    }
}

engine::DateTime ReliableUtcNow()
{
    // Network time is preferred and the device clock is only a fallback, so the resolver always
    // gets some current time. OnLocalGameSaveDataTouched is stricter and records no time at all
    // without valid network time.
    const Toolbox::TimeUtils::NTPBasedTimeProvider ntp;
    return ntp.IsValid() ? ntp.GetUTCNow() : engine::DeviceClock::UtcNow();
}

std::string FormatTime(engine::DateTime i_time)
{
    return i_time.ToString(CloudSaveMetaData::DATETIME_FORMAT_AS_STRING);
}

const char* BoolText(bool i_bValue)
{
    return i_bValue ? "True" : "False";
}
} // namespace

CloudSaveManager::CloudSaveManager()
    : m_storage(kManagerID, [] { return std::make_shared<DefaultCloudSaveManagerConfigSaverAndLoader>(); })
{
}

CloudSaveManager* CloudSaveManager::Get()
{
    return engine::Published<CloudSaveManager>();
}

bool CloudSaveManager::IsFeatureSupported()
{
    const CloudSaveManager* manager = Get();
    ICloudSaveService* service = manager != nullptr ? manager->GetUnderlyingService() : nullptr;
    // A non-null service implies a non-null manager, so the manager can be used after the first
    // test. The order of the tests matters for that reason.
    if (service == nullptr || !manager->IsManagerInitialised() || dynamic_cast<DummyCloudSaveServiceBase*>(service))
    {
        return false;
    }
    return !::Brisko::ServiceProviders::TavrikDummyService::TavrikDummyServiceConstants::IsNoServiceCloudSaveProvider(
        service->GetCloudSaveServiceID());
}

void CloudSaveManager::DoAwake()
{
    m_publication = engine::Publish<CloudSaveManager>(this);
}

void CloudSaveManager::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
    ServicesFoundation::ServiceProviderHookList* io_hooks)
{
    ServicesFoundation::ServiceManagerLifecycle::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
        ServicesFoundation::BriskoServiceIDConstants::CLOUD_SAVING, io_hooks);
}

const Platform::PlatformManagerStorage::SaverPtr& CloudSaveManager::CreateSaverAndLoader()
{
    return m_storage.CreateSaverAndLoader(UseDefaultManagerSettingsSaverAndLoader);
}

// A second call does nothing unless i_bReload is set. A reload builds the aggregator and the
// helpers again, drops the operation under way without telling listeners and returns to the idle
// state. m_bInitialised is set last, so IsReadyForWork refuses requests during a first Init.
void CloudSaveManager::Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>&, bool i_bReload)
{
    if (m_bInitialised && !i_bReload)
    {
        return;
    }
    CreateSaverAndLoader();
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(&CloudSaveServiceProviders);
    m_cloudSavingServiceAggregator = std::make_unique<CloudSavingServiceAggregator>();
    m_cloudSavingServiceAggregator->RegisterTheseProviders(&CloudSaveServiceProviders);

    m_service = m_cloudSavingServiceAggregator->GetFirstAvailableCloudSaveService();
    if (!m_service)
    {
        // With no available provider a dummy component stands in, so the code below has a service
        // to talk to. An existing component is reused, which keeps repeated reloads from adding
        // another one each time.
        DummyCloudSaveService* fallback = gameObject().GetComponent<DummyCloudSaveService>();
        if (fallback == nullptr)
        {
            fallback = &gameObject().AddComponent<DummyCloudSaveService>();
        }
        m_service = ServicesFoundation::ServiceObjectRef::FromEngineObject(fallback);
    }
    ICloudSaveService* service = GetUnderlyingService();
    // The manager registers itself before the provider's init, so a report raised during that call
    // already finds its listener.
    service->RegisterCloudSaveServiceListener(this);
    service->CloudSaveService_Init(
        m_cloudSavingServiceAggregator->GetConfigSettingsObjectForService(service->GetCloudSaveServiceID()));

    // On a reload this still uses the old prepper and clears its working directory; on the first
    // Init there is no prepper yet and only the temp folder is removed.
    ClearTemporaryDirs();
    LoadPersistentData();

    m_cloudSaveDataPrepper = CreateCloudSaveDataPrepper();
    if (m_cloudSaveDataPrepper)
    {
        // The root path has to be set first, since the new prepper's working directory is cleared
        // right after it.
        m_cloudSaveDataPrepper->SetWorkingDirRootPath(GetCloudSavingTempFolderPath());
        m_cloudSaveDataPrepper->DestroyWorkingDirectory();
    }
    m_metaDataBuilder = CreateMetaDataBuilder();
    m_conflictResolver = CreateConflictResolver();
    m_metaDataExtractor = CreateMetaDataExtractor();
    if (m_autoUploader)
    {
        // The listener store was given a raw pointer to the old uploader. It has to leave the
        // store before the assignment below replaces the object, or later notifications would go
        // to a destroyed listener.
        UnregisterListener(m_autoUploader.get());
    }
    m_autoUploader = CreateAutoUploader();
    m_autoDownloader = CreateAutoDownloader();
    m_idSwapDetector = CreateIDSwapDetector();
    m_localCloudSaveMetaDataMarker = std::make_unique<DefaultLocalCloudSaveMetaDataMarker>();
    service->CloudSaveService_SetMetaDataExtractor(m_metaDataExtractor);

    if (IsBusy())
    {
        // A reload abandons the operation under way.
        UnBanAllStorageOps(DEVICESTORAGE_REASON_SAVETOCLOUD);
        UnBanAllStorageOps(DEVICESTORAGE_REASON_LOADFROMCLOUD);
    }
    m_eScheduledOpType = EOp::Unknown;
    m_eCurrentOpType = EOp::Unknown;
    m_bUploadLocalIfBetterAfterMetaDataListObtained = false;
    m_bDownloadBestAfterMetaDataListObtained = false;
    m_bApplySaveAfterDownload = false;
    m_eAwaitedReply = EAwaitedReply::None;
    // A fresh timer also discards a delay still running from before a reload, so no start fires
    // for the schedule cleared above.
    m_schedulerDelayTimer.emplace();
    m_bPersistentDataIsDirty = false;
    m_bInitialised = true;
}

bool CloudSaveManager::IsLoggedIn() const
{
    ICloudSaveService* service = GetUnderlyingService();
    return service != nullptr && service->CloudSaveService_IsLoggedIn();
}

bool CloudSaveManager::DeepCheckIsLoggedIn() const
{
    ICloudSaveService* service = GetUnderlyingService();
    return service != nullptr && service->CloudSaveService_DeepCheckIsLoggedIn();
}

// Three sources count as busy: a running operation, a scheduled one still in its delay, and the
// provider's own work. The last means the manager can stay busy after MarkAsAvailable, until the
// provider is done as well.
bool CloudSaveManager::IsBusy() const
{
    if (m_eCurrentOpType != EOp::Unknown)
    {
        DebugLog(engine::text::Format("BusyCheck: Result='true' - Params[m_eCurrentOpType='{0}']",
                                      ToString(m_eCurrentOpType)));
        return true;
    }
    if (m_eScheduledOpType != EOp::Unknown)
    {
        DebugLog(engine::text::Format("BusyCheck: Result='true' - Params[m_eScheduledOpType='{0}']",
                                      ToString(m_eScheduledOpType)));
        return true;
    }
    ICloudSaveService* service = GetUnderlyingService();
    const bool bBusy = service != nullptr && service->CloudSaveService_IsBusy();
    if (bBusy)
    {
        DebugLog(engine::text::Format("BusyCheck: Result='{0}' - Params[m_service.IsBusy()='{1}']", BoolText(bBusy),
                                      BoolText(bBusy)));
    }
    return bBusy;
}

bool CloudSaveManager::IsReadyForWork() const
{
    return m_bInitialised && IsValid() && !IsBusy();
}

std::optional<std::string> CloudSaveManager::GetLoggedInUsername() const
{
    if (!IsLoggedIn())
    {
        return std::nullopt;
    }
    // IsLoggedIn has just returned true, which it does only with a service present, so the pointer
    // needs no second check.
    std::optional<std::string> name = GetUnderlyingService()->CloudSaveService_GetUsernameForLoggedInUser();
    DebugLog("LoggedInUsername: " + name.value_or(""));
    return name;
}

std::set<std::string> CloudSaveManager::GetIDsForAllSubordinates() const
{
    std::set<std::string> ids{kManagerID};
    if (ICloudSaveService* service = GetUnderlyingService())
    {
        ids.insert(service->GetCloudSaveServiceID().GetIDValue());
    }
    return ids;
}

// Both a valid username and an upload time are needed. A first upload that fails can leave the
// name without a time, because the name is recorded before the upload starts; the answer is then
// false.
bool CloudSaveManager::IsLocalSaveData_AssociatedWithCloudData() const
{
    DebugLog("LocalSaveData - Inclusion Check - Begin");
    DebugLog(std::string("m_mangPersistentData != null :") + BoolText(true));
    DebugLog("m_mangPersistentData.username : " + m_mangPersistentData.GetUsername().value_or(""));
    const bool bValidName = m_mangPersistentData.HasValidUsername();
    const bool bHasTime = m_mangPersistentData.HasLatestCloudSaveUploadTimestamp();
    DebugLog(std::string("m_mangPersistentData.HasValidUsername() : ") + BoolText(bValidName));
    DebugLog(std::string("m_mangPersistentData.HasLatestCloudSaveUploadTimestamp() : ") + BoolText(bHasTime));
    DebugLog(std::string("LocalSaveData - Inclusion Check - End. Result: ") + BoolText(bValidName && bHasTime));
    return bValidName && bHasTime;
}

bool CloudSaveManager::DoesLocalSaveData_UseThisCloudUser(const std::string& i_name) const
{
    return m_mangPersistentData.HasValidUsername() && *m_mangPersistentData.GetUsername() == i_name;
}

std::optional<std::string> CloudSaveManager::GetCloudUserName_FromLocalSaveData() const
{
    return m_mangPersistentData.HasValidUsername() ? m_mangPersistentData.GetUsername() : std::nullopt;
}

void CloudSaveManager::RegisterListener(ICloudSaveManagerListener* i_listener)
{
    if (i_listener != nullptr)
    {
        m_listenerStore.RegisterListener(i_listener->GetID(), i_listener);
    }
}

void CloudSaveManager::UnregisterListener(ICloudSaveManagerListener* i_listener)
{
    if (i_listener != nullptr)
    {
        m_listenerStore.UnregisterListener(i_listener->GetID(), i_listener);
    }
}

// --- Operations ----------------------------------------------------------------------------

void CloudSaveManager::StartSimpleOperation(ECloudSaveManagerOpType i_eOpType, EAwaitedReply i_eReply)
{
    m_eCurrentOpType = i_eOpType;
    AwaitReply(i_eReply);
}

// Refused without any callback when the manager is not ready. The operation and its awaited reply
// are set before the provider is called, so a provider that reports from inside the call is
// matched correctly. The other operations keep the same order.
void CloudSaveManager::Login()
{
    DebugLog("Login()");
    if (!IsReadyForWork())
    {
        return;
    }
    StartSimpleOperation(EOp::LoggingIn, EAwaitedReply::LoginReport);
    GetUnderlyingService()->CloudSaveService_Login();
}

void CloudSaveManager::Logout()
{
    if (!IsReadyForWork())
    {
        return;
    }
    StartSimpleOperation(EOp::LoggingOut, EAwaitedReply::LogoutReport);
    GetUnderlyingService()->CloudSaveService_Logout();
}

// Sends the logout without starting an operation, so nothing waits for the reply and no timeout
// applies. A report that still arrives is passed on to listeners, because
// OnCloudSavePlatformLogOut notifies them in either case.
void CloudSaveManager::Shutdown()
{
    if (IsReadyForWork())
    {
        GetUnderlyingService()->CloudSaveService_Logout();
    }
}

void CloudSaveManager::FetchMetaDataListForAllCloudSaves()
{
    if (!IsReadyForWork())
    {
        return;
    }
    StartSimpleOperation(EOp::FetchingMetaDataListForAllCloudSaves, EAwaitedReply::MetaDataList);
    GetUnderlyingService()->CloudSaveService_FetchMetaDataListForAllCloudSaves();
}

// Sends the same provider request as FetchMetaDataListForAllCloudSaves. Only the operation type
// differs, and it makes OnObtainedMetaDataListForAllCloudSaves continue to the resolver, whose
// choice becomes UpToDate or Stale.
void CloudSaveManager::QueryFreshnessOfLocalGameState()
{
    if (!IsReadyForWork())
    {
        return;
    }
    StartSimpleOperation(EOp::LocalGameStateFreshnessQuery, EAwaitedReply::MetaDataList);
    GetUnderlyingService()->CloudSaveService_FetchMetaDataListForAllCloudSaves();
}

void CloudSaveManager::SaveToCloudIfNewer()
{
    ScheduleSaveOrLoad(EOp::SaveToCloud, DEVICESTORAGE_REASON_SAVETOCLOUD);
}

void CloudSaveManager::LoadFromCloudIfStale()
{
    ScheduleSaveOrLoad(EOp::LoadFromCloud, DEVICESTORAGE_REASON_LOADFROMCLOUD);
}

// Accepts a save or load but does not start it: it records the type, bans storage and starts the
// delay that DoUpdate counts down. A manager that is not ready, or has no data prepper, returns
// silently, so a caller can't count on a callback and should look at IsBusy afterwards, as the
// auto uploader does.
void CloudSaveManager::ScheduleSaveOrLoad(ECloudSaveManagerOpType i_eOpType, const char* i_reason)
{
    if (!IsReadyForWork() || !m_cloudSaveDataPrepper)
    {
        return;
    }
    // After an ID swap the request is refused before anything is scheduled or banned. Unlike the
    // silent return above, listeners are told that the operation failed.
    if (m_idSwapDetector && m_idSwapDetector->DidIDSwapOccur())
    {
        NotifyListeners(i_eOpType, false);
        MarkAsAvailable();
        return;
    }
    m_eScheduledOpType = i_eOpType;
    // The ban lasts from here through the delay and all the steps, until MarkAsAvailable or
    // OnDestroy lifts it. SavePersistentData refuses to write meanwhile, and the dirty record
    // waits.
    BanAllStorageOps(i_reason);
    m_schedulerDelayTimer->Reset();
    m_schedulerDelayTimer->StartTimer_WithTickDelay(kSchedulerDelaySeconds, 0.0f, 0);
}

void CloudSaveManager::DoScheduledAction()
{
    if (m_eScheduledOpType == EOp::SaveToCloud)
    {
        DoScheduledSaveToCloud();
    }
    else if (m_eScheduledOpType == EOp::LoadFromCloud)
    {
        DoScheduledLoadFromCloud();
    }
    m_eScheduledOpType = EOp::Unknown;
}

void CloudSaveManager::DoScheduledSaveToCloud()
{
    if (m_eScheduledOpType != EOp::SaveToCloud)
    {
        return;
    }
    m_eScheduledOpType = EOp::Unknown;
    // This flag, and not the operation type, sends the list on to the resolver and later selects
    // the upload branch. It is set before the fetch because the reply may come from inside the
    // call; without it the operation would end once the list arrived.
    m_bUploadLocalIfBetterAfterMetaDataListObtained = true;
    StartSimpleOperation(EOp::SaveToCloud, EAwaitedReply::MetaDataList);
    CallService([](ICloudSaveService& i_service) { i_service.CloudSaveService_FetchMetaDataListForAllCloudSaves(); });
}

void CloudSaveManager::DoScheduledLoadFromCloud()
{
    if (m_eScheduledOpType != EOp::LoadFromCloud)
    {
        return;
    }
    m_eScheduledOpType = EOp::Unknown;
    // The counterpart of the upload flag: it selects the download branch once the resolver has
    // chosen, and DownloadAndApplyFromCloud refuses to run without it.
    m_bDownloadBestAfterMetaDataListObtained = true;
    StartSimpleOperation(EOp::LoadFromCloud, EAwaitedReply::MetaDataList);
    CallService([](ICloudSaveService& i_service) { i_service.CloudSaveService_FetchMetaDataListForAllCloudSaves(); });
}

// Runs the call on the provider if it still exists. If it is gone, the operation fails at once
// instead of waiting for the timeout. Listeners are notified before MarkAsAvailable, because the
// failure report is chosen from m_eCurrentOpType, which MarkAsAvailable resets.
template <typename Call>
void CloudSaveManager::CallService(Call&& i_call)
{
    if (ICloudSaveService* service = GetUnderlyingService())
    {
        i_call(*service);
        return;
    }
    BriskoLogger::LogError(kManagerID, "The cloud save provider is gone; the operation failed.");
    m_eAwaitedReply = EAwaitedReply::None;
    NotifyCurrentOperationFailed();
    MarkAsAvailable();
}

// --- Frame and resume steps ------------------------------------------------------------------

void CloudSaveManager::DoUpdate()
{
    // Unscaled time keeps the delay and the timeouts running when the game's time scale is zero,
    // for instance while it is paused.
    const float seconds = engine::Time::unscaledDeltaTime();
    if (m_schedulerDelayTimer && m_schedulerDelayTimer->IsTimerOn())
    {
        m_schedulerDelayTimer->Process(seconds);
        if (m_schedulerDelayTimer->IsTriggered())
        {
            if (m_eScheduledOpType != EOp::Unknown)
            {
                DoScheduledAction();
            }
            m_schedulerDelayTimer->Reset();
            m_schedulerDelayTimer->SwitchTimerOff();
        }
    }
    if (m_eAwaitedReply != EAwaitedReply::None)
    {
        // Counts only the current step, since AwaitReply sets it back to zero. A save therefore
        // gets the full timeout for the list, again for the resolver's choice and again for the
        // upload.
        m_awaitedSeconds += seconds;
        if (m_awaitedSeconds >= StepTimeoutSeconds)
        {
            FailStepAfterTimeout();
        }
    }
    // A failed or refused write leaves the flag set, so the record is tried again each frame.
    // Changes made during a storage ban reach the disk this way once the ban is over.
    if (m_bPersistentDataIsDirty)
    {
        SavePersistentData();
    }
    if (m_autoUploader)
    {
        m_autoUploader->Process(seconds);
    }
    if (m_autoDownloader)
    {
        m_autoDownloader->Process(seconds);
    }
    if (m_idSwapDetector)
    {
        m_idSwapDetector->Process(seconds);
    }
}

void CloudSaveManager::OnDestroy()
{
    // Never leave the app's storage banned behind.
    if (m_eCurrentOpType != EOp::Unknown || m_eScheduledOpType != EOp::Unknown)
    {
        UnBanAllStorageOps(DEVICESTORAGE_REASON_SAVETOCLOUD);
        UnBanAllStorageOps(DEVICESTORAGE_REASON_LOADFROMCLOUD);
    }
}

// Only the return to the app matters here. The swap check comes before the downloader's resume
// step, so a load requested from that step would be judged by the fresh result in
// ScheduleSaveOrLoad.
void CloudSaveManager::DoOnApplicationPause(bool i_bPaused)
{
    if (i_bPaused)
    {
        return;
    }
    if (m_idSwapDetector)
    {
        m_idSwapDetector->CheckIfIDSwapOccurred();
    }
    if (m_autoDownloader)
    {
        m_autoDownloader->OnAppResume();
    }
}

// --- Waiting for replies ---------------------------------------------------------------------

void CloudSaveManager::AwaitReply(EAwaitedReply i_eReply)
{
    m_eAwaitedReply = i_eReply;
    m_awaitedSeconds = 0.0f;
}

// Consumes the awaited reply. The first matching report gets true and clears the wait, so a
// duplicate, or a report after the step timed out with nothing new awaited, gets false and can't
// advance an operation.
bool CloudSaveManager::TakeReply(EAwaitedReply i_eReply)
{
    if (m_eAwaitedReply != i_eReply)
    {
        return false;
    }
    m_eAwaitedReply = EAwaitedReply::None;
    return true;
}

// Ends the operation when a step took too long. Listeners hear about the failed upload or download
// step first and then about the whole operation, the same order as in OnCloudSaveUploaded. A
// timeout while waiting for the list or the resolver gives only the second report.
void CloudSaveManager::FailStepAfterTimeout()
{
    BriskoLogger::LogWarningFmt(kManagerID, "{0} timed out after {1} s; the operation failed.",
                                ToString(m_eCurrentOpType), StepTimeoutSeconds);
    const EAwaitedReply eReply = m_eAwaitedReply;
    // Cleared before the notifications, so a provider report arriving while listeners run is no
    // longer accepted for this step.
    m_eAwaitedReply = EAwaitedReply::None;
    if (eReply == EAwaitedReply::UploadReport)
    {
        NotifyListeners(EOp::UploadingSave, false);
    }
    else if (eReply == EAwaitedReply::DownloadReport)
    {
        NotifyListeners(EOp::DownloadingSave, false);
    }
    NotifyCurrentOperationFailed();
    MarkAsAvailable();
}

// Failure takes a different form for each operation: Unknown for a freshness query, a null list
// for a list fetch, and false for the others. It has to run before MarkAsAvailable, which forgets
// the operation type.
void CloudSaveManager::NotifyCurrentOperationFailed()
{
    switch (m_eCurrentOpType)
    {
    case EOp::LocalGameStateFreshnessQuery:
        NotifyListeners_Freshness(EGameStateFreshness::Unknown);
        break;
    case EOp::FetchingMetaDataListForAllCloudSaves:
        NotifyListeners_MetaDataList(nullptr);
        break;
    default:
        NotifyListeners(m_eCurrentOpType, false);
        break;
    }
}

// --- Provider reports ------------------------------------------------------------------------

void CloudSaveManager::OnCloudSavePlatformLogIn(bool i_bSuccess)
{
    // A login the manager did not ask for, or one during another operation, skips this block and
    // leaves that operation alone, yet listeners still hear of it. For a requested login the
    // manager is released first, so a listener can start the next operation from its callback if
    // the provider is idle too.
    if (m_eCurrentOpType == EOp::LoggingIn && TakeReply(EAwaitedReply::LoginReport))
    {
        MarkAsAvailable();
    }
    NotifyListeners(EOp::LoggingIn, i_bSuccess);
}

void CloudSaveManager::OnCloudSavePlatformLogOut(bool i_bSuccess)
{
    if (m_eCurrentOpType == EOp::LoggingOut && TakeReply(EAwaitedReply::LogoutReport))
    {
        MarkAsAvailable();
    }
    NotifyListeners(EOp::LoggingOut, i_bSuccess);
}

void CloudSaveManager::OnObtainedMetaDataListForAllCloudSaves(const std::vector<CloudSaveMetaData>& i_list,
                                                              bool i_bSuccess)
{
    if (!TakeReply(EAwaitedReply::MetaDataList))
    {
        BriskoLogger::LogWarning(kManagerID, "A cloud save list arrived that no operation waits for; ignored.");
        return;
    }
    // Listeners get the list whichever operation asked for it, so a save or a load raises this
    // callback too. The operation still counts as running here, and a request made from the
    // callback is refused.
    NotifyListeners_MetaDataList(&i_list);
    if (!i_bSuccess)
    {
        NotifyCurrentOperationFailed();
        MarkAsAvailable();
        return;
    }
    if (m_bUploadLocalIfBetterAfterMetaDataListObtained || m_bDownloadBestAfterMetaDataListObtained ||
        m_eCurrentOpType == EOp::LocalGameStateFreshnessQuery)
    {
        FindBestCloudMetaDataFromThisListAndLocal(i_list);
        return;
    }
    MarkAsAvailable();
}

// Adds the local state to the cloud entries as one more candidate and lets the resolver choose
// among them. The answer may come at once or on a later frame, and both ways end in
// OnReturnedFromFindBestCloudMetaDataFromThisListAndLocal.
void CloudSaveManager::FindBestCloudMetaDataFromThisListAndLocal(const std::vector<CloudSaveMetaData>& i_list)
{
    std::vector<CloudSaveMetaData> choices = i_list;
    CloudSaveMetaData local =
        m_metaDataBuilder ? m_metaDataBuilder->BuildCloudSaveMetaDataFromLocalGameState() : CloudSaveMetaData();
    // The local entry carries the recorded time of the last sync, replacing whatever date the
    // builder gave it. With a last sync at 10:00 and play until 11:00, the resolver sees 10:00 for
    // the local entry.
    local.SetDateLastModifiedUTC(m_mangPersistentData.GetLatestCloudSaveUploadTimestampUTC());
    // The mark is what later tells a chosen local entry from a cloud one. It must be set before
    // the entry is moved into the list.
    m_localCloudSaveMetaDataMarker->MarkThisAsLocalCloudSaveMetaData(&local);
    DebugLog("Adding local game state to eligible cloud save selection list.");
    choices.push_back(std::move(local));

    AwaitReply(EAwaitedReply::ResolverChoice);
    // Each request gets its own number and the callback compares it. If request 4 times out and
    // the next save starts request 5, a late answer to 4 is dropped; the awaited reply alone could
    // not tell them apart, since both wait for ResolverChoice.
    const unsigned request = ++m_resolverRequestSerial;
    if (!m_conflictResolver)
    {
        // Without a resolver the null choice makes the local state win, so a save uploads and a
        // load leaves the game as it is.
        OnReturnedFromFindBestCloudMetaDataFromThisListAndLocal(nullptr);
        return;
    }
    // The resolver may answer on a later frame, after the manager is gone or the step timed out.
    m_conflictResolver->SelectCloudSaveToUse(
        choices, *m_localCloudSaveMetaDataMarker, ReliableUtcNow(),
        [self = engine::ObjectRef<CloudSaveManager>(this), request](const CloudSaveMetaData* i_chosen)
        {
            CloudSaveManager* manager = self.Get();
            if (manager != nullptr && manager->m_resolverRequestSerial == request)
            {
                manager->OnReturnedFromFindBestCloudMetaDataFromThisListAndLocal(i_chosen);
            }
        });
}

// Acts on the resolver's choice. Where the winner is already in place, the operation ends as a
// success with no transfer: a load when the local state wins, a save when a cloud entry wins.
// Otherwise the transfer starts and its report ends the operation.
void CloudSaveManager::OnReturnedFromFindBestCloudMetaDataFromThisListAndLocal(const CloudSaveMetaData* i_chosen)
{
    if (!TakeReply(EAwaitedReply::ResolverChoice))
    {
        return;
    }
    // The choice may live in the resolver's list; keep a copy while acting on it.
    const std::optional<CloudSaveMetaData> chosen =
        i_chosen != nullptr ? std::optional<CloudSaveMetaData>(*i_chosen) : std::nullopt;
    // No choice counts as a win for the local state, so a freshness query answered with null
    // reports UpToDate.
    const bool bLocalWins = !chosen || m_localCloudSaveMetaDataMarker->IsThisTheLocalGameState(&*chosen);
    DebugLog(bLocalWins ? "Chose to use local save state." : "Chose to use server stored cloudsave state.");
    // MarkAsAvailable raises the serial, which shows below whether this operation ended during the
    // calls. If it was 7 and is now 8, the flags were already cleared and may belong to a newer
    // operation. If it is still 7, a transfer is under way and the flags have done their work.
    const unsigned operation = m_operationSerial;
    const EOp eOp = m_eCurrentOpType;

    if (m_bDownloadBestAfterMetaDataListObtained)
    {
        if (!bLocalWins)
        {
            DownloadAndApplyFromCloud(*chosen);
        }
        else
        {
            // The local state was chosen, so it counts as in sync: the username is refreshed and,
            // with valid network time, the sync time moves to now.
            OnLocalGameSaveDataTouched(true);
            if (eOp == EOp::LoadFromCloud)
            {
                NotifyListeners(EOp::LoadFromCloud, true);
                MarkAsAvailable();
            }
        }
    }
    else if (m_bUploadLocalIfBetterAfterMetaDataListObtained)
    {
        if (bLocalWins)
        {
            DoUploadOfLocalGameState();
        }
        else if (eOp == EOp::SaveToCloud)
        {
            NotifyListeners(EOp::SaveToCloud, true);
            MarkAsAvailable();
        }
    }
    else if (eOp == EOp::LocalGameStateFreshnessQuery)
    {
        NotifyListeners_Freshness(bLocalWins ? EGameStateFreshness::UpToDate : EGameStateFreshness::Stale);
        MarkAsAvailable();
    }
    // A listener may have started the next operation meanwhile; its flags stay.
    if (operation == m_operationSerial)
    {
        m_bUploadLocalIfBetterAfterMetaDataListObtained = false;
        m_bDownloadBestAfterMetaDataListObtained = false;
    }
}

// Records the current username, has the prepper pack the game state and hands the result to the
// provider. The sync time is left alone until the provider confirms the upload.
void CloudSaveManager::DoUploadOfLocalGameState()
{
    DebugLog("DoUploadOfLocalGameState. Going to call OnLocalGameSaveDataTouched.");
    OnLocalGameSaveDataTouched(false);
    std::shared_ptr<const CloudSaveData> data =
        m_cloudSaveDataPrepper ? m_cloudSaveDataPrepper->GameStateToCloudSaveData() : nullptr;
    // Listeners get the failed upload step first, then the failed operation, before the manager is
    // released.
    if (!data)
    {
        BriskoLogger::LogError(kManagerID, "The data prepper gave nothing to upload.");
        NotifyListeners(EOp::UploadingSave, false);
        NotifyCurrentOperationFailed();
        MarkAsAvailable();
        return;
    }
    // Kept before the call because the report, which may arrive inside it, needs this date to
    // update the record.
    m_pendingUploadTimestamp = data->GetMetaData().GetDateLastModifiedUTC();
    AwaitReply(EAwaitedReply::UploadReport);
    CallService([&data](ICloudSaveService& i_service) { i_service.CloudSaveService_UploadSave(data); });
}

void CloudSaveManager::OnCloudSaveUploaded(const CloudSavingOpResult& i_result)
{
    if (!TakeReply(EAwaitedReply::UploadReport))
    {
        BriskoLogger::LogWarning(kManagerID, "An upload report arrived that no operation waits for; ignored.");
        return;
    }
    DebugLog("OnCloudSaveUploaded. Going to call OnLocalGameSaveDataTouched.");
    const bool bSuccess = i_result.IsSuccess();
    // Refreshes the username in any case, but stamps the current time only for a successful
    // upload. A failed one keeps the earlier sync time.
    OnLocalGameSaveDataTouched(bSuccess);
    if (bSuccess)
    {
        m_mangPersistentData.SetLatestCloudSaveUploadTimestampUTC(m_pendingUploadTimestamp, true);
        if (i_result.HasServiceReportedTimestamp())
        {
            // The provider's own clock may differ from the date packed into the save, so its
            // reported time plus a margin is recorded as well. It is passed after the packed date.
            m_mangPersistentData.SetLatestCloudSaveUploadTimestampUTC(
                i_result.GetServiceReportedTimestamp().AddSeconds(kServiceTimestampMarginSeconds), true);
        }
        SetMangAsDirty();
    }
    ClearTemporaryDirs();
    NotifyListeners(EOp::UploadingSave, bSuccess);
    // The upload step has been reported already; this second report closes the whole save. It must
    // come before MarkAsAvailable clears the type.
    if (m_eCurrentOpType == EOp::SaveToCloud)
    {
        NotifyListeners(EOp::SaveToCloud, bSuccess);
    }
    MarkAsAvailable();
}

// Starts the download of the chosen entry. The entry is passed by reference, which holds because
// the caller keeps its own copy alive during the call.
void CloudSaveManager::DownloadAndApplyFromCloud(const CloudSaveMetaData& i_meta)
{
    if (!m_bDownloadBestAfterMetaDataListObtained)
    {
        return;
    }
    DebugLog("DownloadAndApplyFromCloud. Going to call OnLocalGameSaveDataTouched.");
    OnLocalGameSaveDataTouched(false);
    // Tells OnCloudSaveDownloaded to go on and apply the data; without it that method reports the
    // download and releases the manager.
    m_bApplySaveAfterDownload = true;
    AwaitReply(EAwaitedReply::DownloadReport);
    CallService([&i_meta](ICloudSaveService& i_service) { i_service.CloudSaveService_DownloadSave(i_meta); });
}

void CloudSaveManager::OnCloudSaveDownloaded(const CloudSavingOpResult& i_result)
{
    if (!TakeReply(EAwaitedReply::DownloadReport))
    {
        BriskoLogger::LogWarning(kManagerID, "A download report arrived that no operation waits for; ignored.");
        return;
    }
    NotifyListeners(EOp::DownloadingSave, i_result.IsSuccess());
    if (!m_bApplySaveAfterDownload)
    {
        MarkAsAvailable();
        return;
    }
    const std::shared_ptr<const CloudSaveData>& data = i_result.GetRefToOrigRequest();
    // The tests run from left to right, so the prepper touches the game state only after a
    // successful download that brought data. A failure of any test still goes through
    // OnCloudSaveAppliedLocally, so the load ends with its failure reports and the manager is
    // released.
    const bool bApplied = i_result.IsSuccess() && data && m_cloudSaveDataPrepper &&
                          m_cloudSaveDataPrepper->CloudSaveDataToGameState(*data);
    if (bApplied)
    {
        m_latestDownloadedAndAppliedCloudSaveMetaData = data->GetMetaData();
    }
    OnCloudSaveAppliedLocally(CloudSavingOpResult(data, bApplied));
    m_bApplySaveAfterDownload = false;
}

// Finishes a load whether or not the data was applied. The order matters: the record is updated,
// the temp folders are cleared, the manager is released, and only then is the record saved and the
// game data reloaded.
void CloudSaveManager::OnCloudSaveAppliedLocally(const CloudSavingOpResult& i_result)
{
    DebugLog("OnCloudSaveAppliedLocally. Going to call OnLocalGameSaveDataTouched.");
    const bool bApplied = i_result.IsSuccess();
    OnLocalGameSaveDataTouched(bApplied);
    if (bApplied && i_result.GetRefToOrigRequest())
    {
        // The local state is now that cloud copy, as recent as it is.
        m_mangPersistentData.SetLatestCloudSaveUploadTimestampUTC(
            i_result.GetRefToOrigRequest()->GetMetaData().GetDateLastModifiedUTC(), true);
    }
    ClearTemporaryDirs();
    NotifyListeners(EOp::ApplyingSaveLocally, bApplied);
    // Copied first, because MarkAsAvailable resets the type that the check below needs.
    const EOp eOp = m_eCurrentOpType;
    MarkAsAvailable();
    if (eOp != EOp::LoadFromCloud)
    {
        return;
    }
    // Written only after MarkAsAvailable has lifted this operation's storage ban, since
    // SavePersistentData refuses while writes are banned. It also precedes the reload of the game
    // data.
    SavePersistentData();
    // After a failed apply the game's own state in memory is the newest one: keep it.
    if (bApplied)
    {
        if (DeviceStorageManager* gate = DeviceStorageManager::Get())
        {
            gate->ReloadGameData();
        }
    }
    NotifyListeners(EOp::LoadFromCloud, bApplied);
}

// Updates the record of who the local state belongs to and when it last matched the cloud. The
// username is replaced on each call, and by nothing if the service is gone. The time moves only
// when i_bStateIsInSync is true and network time is valid; the device clock is never used for it.
void CloudSaveManager::OnLocalGameSaveDataTouched(bool i_bStateIsInSync)
{
    DebugLog("OnLocalGameSaveDataTouched - Begin");
    ICloudSaveService* service = GetUnderlyingService();
    m_mangPersistentData.SetUsername(service != nullptr ? service->CloudSaveService_GetUsernameForLoggedInUser()
                                                        : std::nullopt);
    DebugLog("OnLocalGameSaveDataTouched - username: " + m_mangPersistentData.GetUsername().value_or(""));
    const Toolbox::TimeUtils::NTPBasedTimeProvider ntp;
    if (!ntp.IsValid())
    {
        DebugLog("OnLocalGameSaveDataTouched - NTP time was invalid");
    }
    else if (i_bStateIsInSync)
    {
        const engine::DateTime now = ntp.GetUTCNow();
        DebugLog("OnLocalGameSaveDataTouched - NTP time: " + FormatTime(now));
        m_mangPersistentData.SetLatestCloudSaveUploadTimestampUTC(now, true);
    }
    SetMangAsDirty();
    DebugLog("OnLocalGameSaveDataTouched - End");
}

// The common end of operations, for success and failure alike. Both ban reasons are lifted because
// the method does not track which one was set. Reports that depend on m_eCurrentOpType must be
// sent before it, while work that needs storage access or a free manager belongs after it.
void CloudSaveManager::MarkAsAvailable()
{
    UnBanAllStorageOps(DEVICESTORAGE_REASON_SAVETOCLOUD);
    UnBanAllStorageOps(DEVICESTORAGE_REASON_LOADFROMCLOUD);
    m_bApplySaveAfterDownload = false;
    m_bUploadLocalIfBetterAfterMetaDataListObtained = false;
    m_bDownloadBestAfterMetaDataListObtained = false;
    m_eCurrentOpType = EOp::Unknown;
    m_eAwaitedReply = EAwaitedReply::None;
    ++m_operationSerial;
    SetMangAsDirty();
}

void CloudSaveManager::ClearTemporaryDirs()
{
    if (m_cloudSaveDataPrepper)
    {
        m_cloudSaveDataPrepper->DestroyWorkingDirectory();
    }
    const std::string temp = GetCloudSavingTempFolderPath();
    // A folder that does not exist is the normal case and gives no warning. A failed deletion is
    // logged, and the operation goes on.
    if (engine::Files::DirectoryExists(temp) && !engine::Files::DeleteRecursive(temp))
    {
        BriskoLogger::LogWarning(kManagerID,
                                 "Could not delete the cloud saving temp folder: " + engine::Files::LastError());
    }
}

// --- The saved record ------------------------------------------------------------------------

std::string CloudSaveManager::GetCloudSavingFeaturePersistentDataFolderPath()
{
    return engine::Files::Combine(engine::DataFolder::Path(), "CloudSaving");
}

std::string CloudSaveManager::GetCloudSavingTempFolderPath()
{
    return engine::Files::Combine(engine::DataFolder::Path(), "CloudSavingTemp");
}

// Replaces the record in memory with the stored one. While reads are banned, or without a valid
// saver, the record in memory stays as it is; when a valid saver finds nothing to load, a blank
// record takes its place.
void CloudSaveManager::LoadPersistentData()
{
    if (DeviceStorageManager::AreReadsBanned())
    {
        DebugLog("LoadPersistentData failed. Reads are currently banned.");
        if (const DeviceStorageManager* gate = DeviceStorageManager::Get())
        {
            DebugLog(gate->GetBannedOpsDescription());
        }
        return;
    }
    DebugLog("Attempting to LoadPersistentData");
    bool bLoaded = false;
    CloudSaveManagerSavedData record = m_storage.Load<CloudSaveManagerSavedData>(
        DefaultCloudSaveManagerConfigSaverAndLoader::kObjectID, nullptr, bLoaded);
    if (!m_storage.HasValidSaverAndLoader())
    {
        return;
    }
    DebugLog(bLoaded ? "LoadPersistentData bin ser load was successfull."
                     : "LoadPersistentData bin ser load was not successfull.");
    m_mangPersistentData = bLoaded ? std::move(record) : CloudSaveManagerSavedData();
    m_mangPersistentData.SafetyChecks();
    DebugLog("Loaded local CloudSaveManagerSavedData has timestamp: " +
             FormatTime(m_mangPersistentData.GetLatestCloudSaveUploadTimestampUTC()));
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Read);
}

// Returns true only if the record was written, and only then clears the dirty flag. On any other
// outcome the flag stays as it was and DoUpdate can try again.
bool CloudSaveManager::SavePersistentData()
{
    if (DeviceStorageManager::AreWritesBanned())
    {
        return false;
    }
    if (!m_storage.HasValidSaverAndLoader())
    {
        // DoUpdate may come here every frame while the record is dirty, so the missing saver is
        // reported once and later calls just return false.
        if (!m_bReportedMissingSaver)
        {
            m_bReportedMissingSaver = true;
            ServicesFoundation::ServiceManagerLifecycle::PanicDueToInvalidSaverAndLoader(kManagerID);
        }
        return false;
    }
    const bool bSaved = m_storage.Save(DefaultCloudSaveManagerConfigSaverAndLoader::kObjectID, m_mangPersistentData);
    if (!bSaved)
    {
        DebugLog("Failed to SavePersistentData.");
    }
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Write);
    if (bSaved)
    {
        m_bPersistentDataIsDirty = false;
    }
    return bSaved;
}

// --- Listeners -------------------------------------------------------------------------------

template <typename Notify>
void CloudSaveManager::ForEachListener(Notify&& i_notify)
{
    if (!m_listenerStore.HasListeners())
    {
        DebugLog("No Listeners.");
        return;
    }
    m_listenerStore.ForEachListener(
        [this, &i_notify](ICloudSaveManagerListener& i_listener)
        {
            DebugLog("Notifying: " + i_listener.GetID());
            i_notify(i_listener);
        });
}

// Maps an operation or a step of one to its listener callback. List fetches and freshness queries
// fall to the default and call nothing, because their results are not a plain bool and go through
// the two methods below.
void CloudSaveManager::NotifyListeners(ECloudSaveManagerOpType i_eOpType, bool i_bSuccess)
{
    ForEachListener(
        [i_eOpType, i_bSuccess](ICloudSaveManagerListener& i_listener)
        {
            switch (i_eOpType)
            {
            case EOp::LoggingIn:
                i_listener.OnCloudSaveLogInReturned(i_bSuccess);
                break;
            case EOp::LoggingOut:
                i_listener.OnCloudSaveLogOutReturned(i_bSuccess);
                break;
            case EOp::SaveToCloud:
                i_listener.OnCloudSaveSaveToCloudReturned(i_bSuccess);
                break;
            case EOp::LoadFromCloud:
                i_listener.OnCloudSaveLoadFromCloudReturned(i_bSuccess);
                break;
            case EOp::UploadingSave:
                i_listener.OnCloudSaveUploadReturned(i_bSuccess);
                break;
            case EOp::DownloadingSave:
                i_listener.OnCloudSaveDownloadReturned(i_bSuccess);
                break;
            case EOp::ApplyingSaveLocally:
                i_listener.OnCloudSaveAppliedReturned(i_bSuccess);
                break;
            default:
                break;
            }
        });
}

// The list belongs to the caller and is passed as a pointer, so a listener that needs it after the
// callback has to copy it. Null means that the fetch failed.
void CloudSaveManager::NotifyListeners_MetaDataList(const std::vector<CloudSaveMetaData>* i_list)
{
    ForEachListener([i_list](ICloudSaveManagerListener& i_listener)
                    { i_listener.OnGetMetaDataListForAllCloudSavesReturned(i_list); });
}

void CloudSaveManager::NotifyListeners_Freshness(EGameStateFreshness i_eFreshness)
{
    ForEachListener([i_eFreshness](ICloudSaveManagerListener& i_listener)
                    { i_listener.OnCloudSave_LocalGameStateFreshnessQueryReturned(i_eFreshness); });
}

void CloudSaveManager::DebugLog(std::string_view i_message) const
{
    if (CloudSavingFeatureConstants::SHOW_DEBUG_LOGS)
    {
        BriskoLogger::Log(kManagerID, i_message);
    }
}
} // namespace Brisko::Services::CloudSaving
