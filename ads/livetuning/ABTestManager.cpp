/*
 * Fetches A/B test values from provider services, keeps them as typed parameters and stores them
 * on the device. Init sets up the services, loads the saved store and lets Update begin sending
 * the queued initial requests one at a time. Answers come back through HandleAnswer, which tells
 * the waiting listeners and advances the queue. The Extract methods turn response text into stored
 * values, and the getters read them back. The busy flag, the request queue and the listener map
 * tie a request to its answer.
 */
#include "ads/livetuning/ABTestManager.h"

#include "ads/livetuning/DefaultABTestManagerSaverAndLoader.h"
#include "core/services/ServiceManagerLifecycle.h"
#include "core/storage/DeviceStorageManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace Brisko::Services::ABTesting
{
using ServicesFoundation::BriskoServiceIDConstants;
using ServicesFoundation::ServiceManagerLifecycle;
using ServicesFoundation::ServiceObjectRef;
using Toolbox::DataStructures::ParamCollection;
using Toolbox::DeviceStorage::DeviceStorageManager;
using Toolbox::DeviceStorage::ESaveOutcome;
using Toolbox::DeviceStorage::EStorageOperationType;
using Toolbox::SaverAndLoaderWrapper::ISaverAndLoader;

namespace
{
// Lets the getters give the collection's own answer for a missing id when there is no store. Being
// static, it can be returned by reference.
const ParamCollection& EmptyParams()
{
    static const ParamCollection s_empty;
    return s_empty;
}

// The whole text as a number, whatever the device's culture.
template <typename T>
std::optional<T> ParseInvariant(std::string_view i_text)
{
    while (!i_text.empty() && (i_text.front() == ' ' || i_text.front() == '\t'))
    {
        i_text.remove_prefix(1);
    }
    while (!i_text.empty() && (i_text.back() == ' ' || i_text.back() == '\t'))
    {
        i_text.remove_suffix(1);
    }
    // std::from_chars accepts a minus sign but no plus, so one plus is dropped first.
    if (!i_text.empty() && i_text.front() == '+')
    {
        i_text.remove_prefix(1);
    }
    T value{};
    const auto [end, error] = std::from_chars(i_text.data(), i_text.data() + i_text.size(), value);
    // All the remaining text must be consumed: " +42 " gives 42, while "12abc", a lone "+", "4.5"
    // read as int and an int out of range give nullopt.
    if (i_text.empty() || error != std::errc() || end != i_text.data() + i_text.size())
    {
        return std::nullopt;
    }
    return value;
}

// "TRUE" in any letter case.
bool IsTrueText(std::string_view i_text)
{
    constexpr std::string_view kTrue = "true";
    // The sizes are compared first because std::equal is given no end for kTrue. Nothing is
    // trimmed, so "True" matches and " true" does not.
    return i_text.size() == kTrue.size() &&
           std::equal(i_text.begin(), i_text.end(), kTrue.begin(),
                      [](char i_a, char i_b) { return std::tolower(static_cast<unsigned char>(i_a)) == i_b; });
}
} // namespace

ABTestServiceAggregator::ABTestServiceAggregator()
    : ServiceAggregator(BriskoServiceIDConstants::AB_TESTING,
                        [](IABTestService& i_service) { return i_service.GetABTestServiceID(); })
{
}

void ABTestServiceAggregator::InitAllUninitialisedABTestServices()
{
    InitAllUninitialised([](IABTestService& i_service) { return i_service.ABTestService_IsInitialised(); },
                         [](IABTestService& i_service, const ServiceObjectRef& i_settings)
                         { i_service.ABTestService_Init(i_settings); },
                         false);
}

void ABTestServiceAggregator::ABTestService_Shutdown()
{
    ForEachService([](IABTestService& i_service) { i_service.ABTestService_Shutdown(); });
}

// A function-local static, so requests can be queued before a manager exists, and all instances
// share one queue. Init creates it only when missing and so keeps what was queued earlier.
std::optional<std::deque<ABDataRequestPtr>>& ABTestManager::InitialABServerAutoRequestQueue()
{
    static std::optional<std::deque<ABDataRequestPtr>> s_queue;
    return s_queue;
}

ABTestManager* ABTestManager::Get()
{
    ABTestManager* manager = engine::Published<ABTestManager>();
    // First use initialises the manager if Start has not done so.
    if (manager != nullptr && !manager->IsInitialised())
    {
        manager->Init(manager->CreateDefaultInitSettings());
    }
    return manager;
}

void ABTestManager::Awake()
{
    m_publication = engine::Publish<ABTestManager>(this);
}

void ABTestManager::Start()
{
    if (InitialiseImmediatelyOnScriptStart)
    {
        Init(CreateDefaultInitSettings());
    }
}

// The settings argument is ignored, and a repeated call does nothing. The saver must be made
// before Load needs it. m_bInitialised is set last, so Update and the pause and quit handlers stay
// idle until the setup is done.
void ABTestManager::Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>&)
{
    if (m_bInitialised)
    {
        return;
    }
    m_publication = engine::Publish<ABTestManager>(this);
    // Load does not read while a store is present, so the old one is dropped here.
    m_dataStore.reset();
    m_saveSchedule.MarkClean();
    m_bBusy = false;
    if (!m_requestIDToListenersMap)
    {
        m_requestIDToListenersMap.emplace();
    }
    if (!InitialABServerAutoRequestQueue())
    {
        InitialABServerAutoRequestQueue().emplace();
    }
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(ABTestingServiceProviders);
    m_abTestServiceAggregator = std::make_unique<ABTestServiceAggregator>();
    m_abTestServiceAggregator->RegisterTheseProviders(&ABTestingServiceProviders);
    m_abTestServiceAggregator->InitAllUninitialisedABTestServices();
    m_saverAndLoader = CreateSaverAndLoader();
    Load(false);
    PrepInitialABServerAutoRequests();
    m_saveSchedule.Begin();
    m_bInitialised = true;
}

void ABTestManager::PreprocessTheSuppliedServiceProviderHookListBeforeUse(
    ServicesFoundation::ServiceProviderHookList& io_hooks)
{
    ServiceManagerLifecycle::PreprocessTheSuppliedServiceProviderHookListBeforeUse(BriskoServiceIDConstants::AB_TESTING,
                                                                                   &io_hooks);
}

std::shared_ptr<ISaverAndLoader> ABTestManager::CreateSaverAndLoader()
{
    return ServiceManagerLifecycle::CreateSaverAndLoader<ISaverAndLoader>(
        m_saverAndLoader, UseDefaultSaverAndLoader,
        [] { return std::make_shared<DefaultABTestManagerSaverAndLoader>(); }, GetID());
}

void ABTestManager::AddInitialABServerAutoRequest(const ABDataRequestPtr& i_request)
{
    if (!i_request)
    {
        return;
    }
    auto& queue = InitialABServerAutoRequestQueue();
    if (!queue)
    {
        queue.emplace();
    }
    queue->push_back(i_request);
}

void ABTestManager::RequestInfoFromABServer(const ABDataRequestPtr& i_request, IABTestServiceListener* i_listener)
{
    if (!i_request)
    {
        return;
    }
    IABTestService* service =
        m_abTestServiceAggregator
            ? m_abTestServiceAggregator->GetInitialised_ABTestService(i_request->GetABTestServiceTypeID())
            : nullptr;
    // The error is delivered before this call returns, and the request is not entered in the
    // listener map. When Update sent the request, the listener is the manager itself, so
    // HandleAnswer still takes it off the queue and the next one gets its turn.
    if (service == nullptr)
    {
        if (i_listener != nullptr)
        {
            i_listener->OnABTestInfoRequestFailed(std::make_shared<ABDataResponse_Error>(
                i_request, ABDataErrorTypeID::NoABTestServiceInitialised, kNoServiceMessage));
        }
        return;
    }
    if (!m_requestIDToListenersMap)
    {
        m_requestIDToListenersMap.emplace();
    }
    // Listeners are grouped by the requested data id. Two listeners asking for the same id share
    // one list and the first answer serves both; one that asks twice is listed once.
    std::vector<IABTestServiceListener*>& listeners = (*m_requestIDToListenersMap)[i_request->GetRequestedDataID()];
    if (std::find(listeners.begin(), listeners.end(), i_listener) == listeners.end())
    {
        listeners.push_back(i_listener);
    }
    // Set before the call, since a service that answers from within it makes HandleAnswer clear
    // the flag. Set afterwards, the flag would stay true and Update would send no more queued
    // requests.
    m_bBusy = true;
    service->ABTestService_RequestInfo(i_request, this);
}

template <typename TResponse, typename Notify>
void ABTestManager::HandleAnswer(const std::shared_ptr<TResponse>& i_response, Notify&& i_notify)
{
    // Success and failure both end the busy state here. A null answer does no more than that, so
    // the listeners stay listed and a pending queue head is asked for again.
    m_bBusy = false;
    if (!i_response)
    {
        return;
    }
    const ABDataRequestPtr& request = i_response->GetOriginalRequest();
    if (request && m_requestIDToListenersMap)
    {
        const auto found = m_requestIDToListenersMap->find(request->GetRequestedDataID());
        if (found != m_requestIDToListenersMap->end())
        {
            // Take the list first: a listener may ask again from its notification.
            const std::vector<IABTestServiceListener*> listeners = std::move(found->second);
            m_requestIDToListenersMap->erase(found);
            for (IABTestServiceListener* listener : listeners)
            {
                // The manager lists itself for the requests Update sends. Notifying it here would
                // enter HandleAnswer a second time and take another request off the queue.
                if (listener != nullptr && listener->GetID() != kID)
                {
                    i_notify(*listener);
                }
            }
        }
    }
    auto& queue = InitialABServerAutoRequestQueue();
    // With A and B queued, the answer to A removes A and leaves the flag false; the next Update
    // sends B, whose answer empties the queue and sets the flag. From then on answers leave the
    // queue alone.
    if (!m_bHasCompletedInitialAutoRequests && queue)
    {
        if (!queue->empty())
        {
            queue->pop_front();
        }
        m_bHasCompletedInitialAutoRequests = queue->empty();
    }
}

void ABTestManager::OnABTestInfoReceived(const std::shared_ptr<ABDataResponse>& i_response)
{
    HandleAnswer(i_response,
                 [&i_response](IABTestServiceListener& io_listener) { io_listener.OnABTestInfoReceived(i_response); });
}

void ABTestManager::OnABTestInfoRequestFailed(const std::shared_ptr<ABDataResponse_Error>& i_error)
{
    HandleAnswer(i_error,
                 [&i_error](IABTestServiceListener& io_listener) { io_listener.OnABTestInfoRequestFailed(i_error); });
}

void ABTestManager::Update()
{
    if (!m_bInitialised)
    {
        return;
    }
    auto& queue = InitialABServerAutoRequestQueue();
    // The head stays queued while its answer is awaited, and m_bBusy keeps the next frames from
    // sending it again.
    if (!m_bHasCompletedInitialAutoRequests && !m_bBusy)
    {
        if (queue && !queue->empty())
        {
            RequestInfoFromABServer(queue->front(), this);
        }
        else
        {
            // Nothing was queued: there is nothing to wait for.
            m_bHasCompletedInitialAutoRequests = true;
        }
    }
    m_saveSchedule.Tick();
}

void ABTestManager::OnApplicationPause(bool i_bPaused)
{
    if (m_bInitialised)
    {
        m_saveSchedule.OnPause(i_bPaused);
    }
}

void ABTestManager::OnApplicationQuit()
{
    if (!m_bInitialised)
    {
        return;
    }
    m_abTestServiceAggregator->ABTestService_Shutdown();
    m_saveSchedule.OnQuit();
}

// Like the other Has methods, answers false while there is no store. The Extract methods store
// defaults too, so a true answer does not prove that a server sent the value.
bool ABTestManager::HasInteger(const std::string& i_id) const
{
    return m_dataStore && m_dataStore->Get().HasIntegerParameter(i_id);
}

bool ABTestManager::HasString(const std::string& i_id) const
{
    return m_dataStore && m_dataStore->Get().HasStringParameter(i_id);
}

bool ABTestManager::HasBool(const std::string& i_id) const
{
    return m_dataStore && m_dataStore->Get().HasBooleanParameter(i_id);
}

bool ABTestManager::HasFloat(const std::string& i_id) const
{
    return m_dataStore && m_dataStore->Get().HasFloatParameter(i_id);
}

int ABTestManager::GetInteger(const std::string& i_id) const
{
    return (m_dataStore ? m_dataStore->Get() : EmptyParams()).GetIntegerParameter(i_id);
}

std::string ABTestManager::GetString(const std::string& i_id) const
{
    // A missing parameter becomes empty text here; HasString tells it from a stored empty text.
    return (m_dataStore ? m_dataStore->Get() : EmptyParams()).GetStringParameter(i_id).value_or(std::string());
}

bool ABTestManager::GetBool(const std::string& i_id) const
{
    return (m_dataStore ? m_dataStore->Get() : EmptyParams()).GetBooleanParameter(i_id);
}

float ABTestManager::GetFloat(const std::string& i_id) const
{
    return (m_dataStore ? m_dataStore->Get() : EmptyParams()).GetFloatParameter(i_id);
}

ParamCollection& ABTestManager::WritableParams()
{
    // Load makes no store when reads are banned, so the first write may have to.
    if (!m_dataStore)
    {
        m_dataStore = std::make_shared<ABTestManagerDataStore>();
    }
    return m_dataStore->Get();
}

void ABTestManager::ExtractInt(const std::string& i_paramID, int i_default, const ABDataResponse* i_response)
{
    const std::optional<std::string> text = i_response != nullptr ? i_response->GetParam(i_paramID) : std::nullopt;
    // A null response, an absent parameter or text that is no int all lead to the default, which
    // replaces the earlier value. With a default of 5, "42" stores 42 and "4.5" stores 5.
    const std::optional<int> value = text ? ParseInvariant<int>(*text) : std::nullopt;
    WritableParams().SetIntegerParameter(i_paramID, value.value_or(i_default));
    SetDirty();
}

void ABTestManager::ExtractString(const std::string& i_paramID, const std::string& i_default,
                                  const ABDataResponse* i_response)
{
    const std::optional<std::string> text = i_response != nullptr ? i_response->GetParam(i_paramID) : std::nullopt;
    WritableParams().SetStringParameter(i_paramID, text.value_or(i_default));
    SetDirty();
}

void ABTestManager::ExtractBool(const std::string& i_paramID, bool i_default, const ABDataResponse* i_response)
{
    const std::optional<std::string> text = i_response != nullptr ? i_response->GetParam(i_paramID) : std::nullopt;
    // The default counts only when the parameter is absent. Text other than "1" or "true" means
    // false, so "yes" stores false even with a default of true.
    const bool value = text ? (IsTrueText(*text) || *text == "1") : i_default;
    WritableParams().SetBooleanParameter(i_paramID, value);
    SetDirty();
}

void ABTestManager::ExtractFloat(const std::string& i_paramID, float i_default, const ABDataResponse* i_response)
{
    const std::optional<std::string> text = i_response != nullptr ? i_response->GetParam(i_paramID) : std::nullopt;
    // The decimal sign is a point on every device: "0.5" stores 0.5, while "0,5" stops at the
    // comma and gives the default.
    const std::optional<float> value = text ? ParseInvariant<float>(*text) : std::nullopt;
    WritableParams().SetFloatParameter(i_paramID, value.value_or(i_default));
    SetDirty();
}

void ABTestManager::ResetAllData()
{
    if (!m_dataStore)
    {
        return;
    }
    m_dataStore = std::make_shared<ABTestManagerDataStore>();
    Save();
}

bool ABTestManager::Load(bool)
{
    // False here means that no read was tried: a store already in memory is kept, and under a ban
    // none is made.
    if (DeviceStorageManager::AreReadsBanned() || m_dataStore)
    {
        return false;
    }
    if (!ServiceManagerLifecycle::HasValidSaverAndLoader(m_saverAndLoader.get()))
    {
        ServiceManagerLifecycle::PanicDueToInvalidSaverAndLoader(GetID());
        return false;
    }
    bool bSuccess = false;
    auto loaded = m_saverAndLoader->LoadObject<ABTestManagerDataStore>(
        kID, DefaultABTestManagerSaverAndLoader::kObjectID, nullptr, bSuccess);
    // A failed read still leaves an empty store, so a later Load returns early instead of trying
    // again.
    m_dataStore = std::make_shared<ABTestManagerDataStore>(bSuccess ? std::move(loaded) : ABTestManagerDataStore());
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Read);
    return bSuccess;
}

bool ABTestManager::Save()
{
    return m_saveSchedule.SaveNow() == ESaveOutcome::Saved;
}

// NotNow means that no write was tried, for want of a store or a valid saver; Failed means that
// SaveObject ran and returned false.
ESaveOutcome ABTestManager::WriteStore()
{
    if (!m_dataStore)
    {
        return ESaveOutcome::NotNow;
    }
    if (!ServiceManagerLifecycle::HasValidSaverAndLoader(m_saverAndLoader.get()))
    {
        ServiceManagerLifecycle::PanicDueToInvalidSaverAndLoader(GetID());
        return ESaveOutcome::NotNow;
    }
    m_saverAndLoader->SavePenDown();
    const bool bSaved = m_saverAndLoader->SaveObject(kID, DefaultABTestManagerSaverAndLoader::kObjectID, *m_dataStore);
    // Runs after a failed SaveObject too, so each SavePenDown is followed by its push.
    m_saverAndLoader->SavePush();
    return bSaved ? ESaveOutcome::Saved : ESaveOutcome::Failed;
}
} // namespace Brisko::Services::ABTesting
