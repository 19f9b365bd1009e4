#pragma once

#include "core/services/ServiceObjectRef.h"
#include "core/services/ServiceProviderHook.h"
#include "platform/nativesharing/INativeSharingService.h"
#include "platform/nativesharing/NativeShareSpec.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A sharing adapter that records what reaches it, and a hook made in code that supplies it.
namespace sharingtest
{
namespace Foundation = Brisko::Services::ServicesFoundation;
namespace Sharing = Brisko::Services::Platform::NativeSharing;

// The settings a hook hands its adapter; they name the hook that supplied them.
struct HookSettings : Foundation::ServiceObject
{
    explicit HookSettings(std::string i_hook) : m_hook(std::move(i_hook)) {}
    std::string m_hook;
};

class RecordingSharingService : public Sharing::INativeSharingService, public Foundation::ServiceObject
{
public:
    explicit RecordingSharingService(std::string i_id) : m_id(std::move(i_id)) {}

    Foundation::ServiceProviderID GetNativeShareServiceID() override { return Foundation::ServiceProviderID(m_id); }
    void NativeSharingService_Init(const Foundation::ServiceObjectRef& i_settings) override
    {
        const auto* settings = i_settings.As<HookSettings>();
        m_initSettings.push_back(settings != nullptr ? settings->m_hook : "");
        m_bInitialised = true;
    }
    bool NativeSharingService_IsInitialised() override { return m_bInitialised; }
    void NativeSharingService_Share(const Sharing::NativeShareSpec& i_spec) override { m_shares.push_back(i_spec); }

    std::string m_id;
    bool m_bInitialised = false;
    // The hook name of the settings of each Init, in order.
    std::vector<std::string> m_initSettings;
    std::vector<Sharing::NativeShareSpec> m_shares;
};

// Offers its adapter for one service only (sharing unless told), under a provider id of its own.
class CodeHook : public Foundation::IServiceProviderHook
{
public:
    CodeHook(std::string i_name, std::shared_ptr<Foundation::ServiceObject> i_adapter, bool i_bEditorOnly = false,
             Foundation::BriskoServiceID i_serviceID = Foundation::BriskoServiceIDConstants::NATIVE_SHARING)
        : m_name(std::move(i_name)), m_adapter(std::move(i_adapter)), m_bEditorOnly(i_bEditorOnly),
          m_serviceID(std::move(i_serviceID))
    {
    }
    Foundation::ServiceProviderID GetProviderID(const Foundation::BriskoServiceID&) override
    {
        return Foundation::ServiceProviderID(m_name);
    }
    bool DoesProviderOfferThisService(const Foundation::BriskoServiceID& i_serviceID) override
    {
        return i_serviceID == m_serviceID;
    }
    Foundation::ServiceObjectRef GetProviderAdapterInstance(const Foundation::BriskoServiceID& i_serviceID) override
    {
        return DoesProviderOfferThisService(i_serviceID) ? Foundation::ServiceObjectRef(m_adapter) : nullptr;
    }
    Foundation::ServiceObjectRef GetProviderAdapterSettings(const Foundation::BriskoServiceID& i_serviceID) override
    {
        return DoesProviderOfferThisService(i_serviceID)
                   ? Foundation::ServiceObjectRef(std::make_shared<HookSettings>(m_name))
                   : nullptr;
    }
    bool IsEditorOnly(const Foundation::BriskoServiceID&) override { return m_bEditorOnly; }

private:
    std::string m_name;
    std::shared_ptr<Foundation::ServiceObject> m_adapter;
    bool m_bEditorOnly;
    Foundation::BriskoServiceID m_serviceID;
};
} // namespace sharingtest
