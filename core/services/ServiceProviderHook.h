#pragma once

#include "core/services/ServiceIdentifiers.h"
#include "core/services/ServiceObjectRef.h"
#include "engine/object/Component.h"

#include <vector>

namespace Brisko::Services::ServicesFoundation
{
// Stands for one provider in a service manager's hook list. Each operation takes the service
// asked about. Rules every hook keeps: the adapter and settings answers are null for a service
// the provider does not offer; the adapter is created once and cached; GetProviderID answers
// the provider's constant id whatever the service.
class IServiceProviderHook
{
public:
    virtual ~IServiceProviderHook() = default;

    [[nodiscard]] virtual ServiceProviderID GetProviderID(const BriskoServiceID& i_serviceID) = 0;
    [[nodiscard]] virtual bool DoesProviderOfferThisService(const BriskoServiceID& i_serviceID) = 0;
    [[nodiscard]] virtual ServiceObjectRef GetProviderAdapterInstance(const BriskoServiceID& i_serviceID) = 0;
    [[nodiscard]] virtual ServiceObjectRef GetProviderAdapterSettings(const BriskoServiceID& i_serviceID) = 0;
    [[nodiscard]] virtual bool IsEditorOnly(const BriskoServiceID& i_serviceID) = 0;
};

// The scene-component form of a hook, placed in a manager's list in the scene.
class ServiceProviderHook : public engine::Component, public IServiceProviderHook
{
};

// A hook list entry: a scene hook (reads null once destroyed) or a hook made in code.
class ServiceProviderHookRef
{
public:
    ServiceProviderHookRef() = default;
    ServiceProviderHookRef(std::nullptr_t) {}
    ServiceProviderHookRef(ServiceProviderHook* i_sceneHook) : m_sceneHook(i_sceneHook) {}
    ServiceProviderHookRef(engine::ObjectRef<ServiceProviderHook> i_sceneHook) : m_sceneHook(i_sceneHook) {}
    template <typename U>
    requires std::is_convertible_v<U*, IServiceProviderHook*> ServiceProviderHookRef(std::shared_ptr<U> i_codeHook)
        : m_codeHook(std::move(i_codeHook))
    {
    }

    // The hook, or null for an empty entry or a destroyed scene hook.
    [[nodiscard]] IServiceProviderHook* Get() const
    {
        if (m_codeHook)
        {
            return m_codeHook.get();
        }
        return m_sceneHook.Get();
    }
    IServiceProviderHook* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ServiceProviderHookRef& i_other) const { return Get() == i_other.Get(); }

private:
    engine::ObjectRef<ServiceProviderHook> m_sceneHook;
    std::shared_ptr<IServiceProviderHook> m_codeHook;
};

using ServiceProviderHookList = std::vector<ServiceProviderHookRef>;

class ServiceProviderHookUtils
{
public:
    // Outside the editor, removes from the list (in place) every present hook that is
    // editor-only for the service; null entries, duplicates and other hooks stay. A null list
    // or running in the editor leaves everything as it is.
    static void CleanUpThisServiceProviderHookList(const BriskoServiceID& i_serviceID,
                                                   ServiceProviderHookList* io_hooks);
};
} // namespace Brisko::Services::ServicesFoundation
