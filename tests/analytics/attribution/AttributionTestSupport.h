/*
 * Test doubles for the attribution front end and its storage, with a small helper for counting log
 * lines. The hook answers for the attribution service with the adapter it was given, and the
 * recording adapter then notes the calls it gets, so that a test can compare their order with what
 * it expects. The saver wrapper stands between the code under test and another saver and can
 * refuse saves on demand. Results are read straight from public fields, and nothing here resets
 * them between uses.
 */
#pragma once

#include "analytics/attribution/IAppAttributionService.h"
#include "core/services/ServiceProviderHook.h"
#include "core/storage/ISaverAndLoader.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace test
{
// How many of the lines hold the text.
inline std::size_t CountContaining(const std::vector<std::string>& i_lines, std::string_view i_text)
{
    // A line that holds the text twice still counts once, because find stops at the first match.
    return static_cast<std::size_t>(std::count_if(i_lines.begin(), i_lines.end(),
                                                  [&](const std::string& i_line)
                                                  { return i_line.find(i_text) != std::string::npos; }));
}

// An attribution adapter that records its life-cycle calls.
class RecordingAttributionService final : public Brisko::Services::ServicesFoundation::ServiceObject,
                                          public Brisko::Services::AppAttribution::IAppAttributionService
{
public:
    explicit RecordingAttributionService(const std::string& i_id = "Recording") : m_id(i_id) {}

    Brisko::Services::ServicesFoundation::ServiceProviderID GetAppAttributionServiceTypeID() const override
    {
        return m_id;
    }
    void AppAttribution_Init(const Brisko::Services::ServicesFoundation::ServiceObjectRef&) override
    {
        // The settings are ignored, so a test can pass a null reference here without any effect on
        // the record.
        m_calls.push_back("Init");
    }
    // Updates are counted apart from m_calls, so that frame-by-frame calls do not get between the
    // life-cycle entries a test compares in order.
    void AppAttribution_Update() override { ++m_iUpdates; }
    void AppAttribution_OnAppSuspend() override { m_calls.push_back("Suspend"); }
    void AppAttribution_OnAppResume() override { m_calls.push_back("Resume"); }
    void AppAttribution_Shutdown() override { m_calls.push_back("Shutdown"); }
    void AppAttribution_RegisterListener(
        Brisko::Services::AppAttribution::IAppAttributionServiceListener* i_listener) override
    {
        // A null listener is noted as an empty string, so the size of m_listeners still equals the
        // number of registrations.
        m_listeners.push_back(i_listener != nullptr ? i_listener->GetID() : "");
    }

    std::vector<std::string> m_calls;
    std::vector<std::string> m_listeners;
    int m_iUpdates = 0;

private:
    Brisko::Services::ServicesFoundation::ServiceProviderID m_id;
};

// A hook made in code that hands out one adapter for "AppAttribution".
class RecordingAttributionHook final : public Brisko::Services::ServicesFoundation::IServiceProviderHook
{
public:
    explicit RecordingAttributionHook(std::shared_ptr<Brisko::Services::ServicesFoundation::ServiceObject> i_adapter)
        : m_adapter(std::move(i_adapter))
    {
    }

    Brisko::Services::ServicesFoundation::ServiceProviderID
    GetProviderID(const Brisko::Services::ServicesFoundation::BriskoServiceID&) override
    {
        // The ID is fixed and matches the adapter's default ID. An adapter built with another ID
        // would report something different from its hook.
        return Brisko::Services::ServicesFoundation::ServiceProviderID("Recording");
    }
    bool DoesProviderOfferThisService(const Brisko::Services::ServicesFoundation::BriskoServiceID& i_id) override
    {
        return i_id == Brisko::Services::ServicesFoundation::BriskoServiceIDConstants::APP_ATTRIBUTION;
    }
    Brisko::Services::ServicesFoundation::ServiceObjectRef
    GetProviderAdapterInstance(const Brisko::Services::ServicesFoundation::BriskoServiceID& i_id) override
    {
        // Repeated requests give the same shared adapter, so the test can keep its own pointer and
        // read the record afterwards. Another service ID gives null.
        return DoesProviderOfferThisService(i_id) ? Brisko::Services::ServicesFoundation::ServiceObjectRef(m_adapter)
                                                  : nullptr;
    }
    Brisko::Services::ServicesFoundation::ServiceObjectRef
    GetProviderAdapterSettings(const Brisko::Services::ServicesFoundation::BriskoServiceID&) override
    {
        return nullptr;
    }
    bool IsEditorOnly(const Brisko::Services::ServicesFoundation::BriskoServiceID&) override { return false; }

private:
    std::shared_ptr<Brisko::Services::ServicesFoundation::ServiceObject> m_adapter;
};

// Wraps a real saver; saves fail while m_bFailSaves is set. Counts saves attempted.
class FlakySaver final : public Brisko::Toolbox::SaverAndLoaderWrapper::ISaverAndLoader
{
public:
    explicit FlakySaver(std::shared_ptr<Brisko::Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> i_inner)
        : m_inner(std::move(i_inner))
    {
    }

    void SavePenDown() override { m_inner->SavePenDown(); }
    void SavePush() override { m_inner->SavePush(); }
    // Stays true even while saves are made to fail, so the failure shows up in the save itself and
    // not in a validity check before it.
    bool IsValid() override { return true; }
    bool SaveStoredObject(const std::string& i_owner, const std::string& i_id,
                          const Brisko::Toolbox::Serialization::StoredObject& i_object,
                          const Brisko::Toolbox::SaverAndLoaderWrapper::SaveContext* i_context) override
    {
        // Counted before the flag is looked at, so refused saves count too. While the flag is set,
        // the && stops before the inner saver is called and nothing is written: two refused saves
        // and one good one give m_iSaves 3 and one inner save.
        ++m_iSaves;
        return !m_bFailSaves && m_inner->SaveStoredObject(i_owner, i_id, i_object, i_context);
    }
    bool LoadStoredObject(const std::string& i_owner, const std::string& i_id,
                          const Brisko::Toolbox::SaverAndLoaderWrapper::SaveContext* i_context,
                          Brisko::Toolbox::Serialization::StoredTarget& io_target) override
    {
        return m_inner->LoadStoredObject(i_owner, i_id, i_context, io_target);
    }

    bool m_bFailSaves = false;
    int m_iSaves = 0;

private:
    std::shared_ptr<Brisko::Toolbox::SaverAndLoaderWrapper::ISaverAndLoader> m_inner;
};
} // namespace test
