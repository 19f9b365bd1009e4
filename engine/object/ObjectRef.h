#pragma once

#include "engine/object/Object.h"

#include <cstddef>
#include <type_traits>

namespace engine
{

// Non-owning reference to an engine object that reads as null once the object is destroyed (the engine's
// "destroyed object is null"). It keeps only the handle and resolves it on each read, so it is safe to keep
// across frames, in statics and in containers; never keep the raw pointer it hands out across frames.
// Main thread only, like the objects themselves.
template <class T>
class ObjectRef
{
    static_assert(std::is_base_of_v<Object, T>, "ObjectRef<T> needs T derived from engine::Object");

public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(T* i_pObject) : m_handle(i_pObject != nullptr ? i_pObject->Handle() : ObjectHandle{}) {}
    ObjectRef(T& i_object) : m_handle(i_object.Handle()) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> ObjectRef(const ObjectRef<U>& i_other) : m_handle(i_other.Handle()) {}

    // The object, or null once it is destroyed.
    T* Get() const { return static_cast<T*>(Object::Resolve(m_handle)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }

    // A reference of a derived (or other) type when the object is one, else null.
    template <class U>
    ObjectRef<U> As() const
    {
        return ObjectRef<U>(dynamic_cast<U*>(Get()));
    }

    ObjectHandle Handle() const { return m_handle; }
    void Reset() { m_handle = {}; }

    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    // Two references are equal when they name the same object, or when both read null.
    template <class U>
    bool operator==(const ObjectRef<U>& i_other) const
    {
        const Object* a = Get();
        const Object* b = i_other.Get();
        return a == b;
    }
    bool operator==(const T* i_pObject) const { return Get() == i_pObject; }

private:
    ObjectHandle m_handle;
};

// The engine's null test for objects held by pointer-like values.
template <class T>
bool IsAlive(const ObjectRef<T>& i_ref)
{
    return i_ref.IsAlive();
}

} // namespace engine
