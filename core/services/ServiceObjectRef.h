#pragma once

#include "engine/object/ObjectRef.h"

#include <cstddef>
#include <memory>
#include <utility>

namespace Brisko::Services::ServicesFoundation
{
// Root of the plain (non-engine) objects that hooks hand out: provider adapters, adapter
// settings and hooks made in code. Managers find the interface they need by dynamic cast.
class ServiceObject
{
public:
    virtual ~ServiceObject() = default;
};

// Non-owning or shared reference to such an object: either a plain object shared with its
// creator, or an engine object (a component) that reads null once destroyed.
template <typename TRoot>
class SharedOrEngineRef
{
public:
    SharedOrEngineRef() = default;
    SharedOrEngineRef(std::nullptr_t) {}
    template <typename U>
    requires std::is_convertible_v<U*, TRoot*> SharedOrEngineRef(std::shared_ptr<U> i_shared)
        : m_shared(std::move(i_shared))
    {
    }
    // An engine object; for components that also implement the wanted interfaces.
    static SharedOrEngineRef FromEngineObject(engine::Object* i_object)
    {
        SharedOrEngineRef ref;
        ref.m_engine = engine::ObjectRef<engine::Object>(i_object);
        return ref;
    }

    // The object as interface I, or null when it is not one or has been destroyed.
    template <typename I>
    [[nodiscard]] I* As() const
    {
        if (m_shared)
        {
            return dynamic_cast<I*>(m_shared.get());
        }
        if (engine::Object* object = m_engine.Get())
        {
            return dynamic_cast<I*>(object);
        }
        return nullptr;
    }

    // Identity of the referenced object (null when gone).
    [[nodiscard]] const void* Identity() const
    {
        if (m_shared)
        {
            return dynamic_cast<const void*>(m_shared.get());
        }
        if (engine::Object* object = m_engine.Get())
        {
            return dynamic_cast<const void*>(object);
        }
        return nullptr;
    }

    [[nodiscard]] bool IsNull() const { return Identity() == nullptr; }
    explicit operator bool() const { return !IsNull(); }
    bool operator==(const SharedOrEngineRef& i_other) const { return Identity() == i_other.Identity(); }

private:
    std::shared_ptr<TRoot> m_shared;
    engine::ObjectRef<engine::Object> m_engine;
};

// What GetProviderAdapterInstance and GetProviderAdapterSettings answer.
using ServiceObjectRef = SharedOrEngineRef<ServiceObject>;
} // namespace Brisko::Services::ServicesFoundation
