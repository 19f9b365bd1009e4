#pragma once

#include "engine/object/Object.h"

#include <concepts>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

namespace engine
{

// Who keeps the place when a second instance of a type publishes itself.
enum class ERegistryPolicy
{
    // The instance already published stays; the newcomer's publication is refused (empty token).
    FirstWins,
    // The newcomer takes over; the earlier publication's token no longer unpublishes anything.
    LastWins,
};

// Every published type declares its policy once:
//     static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
template <class T>
concept RegistryPublishable = requires
{
    {
        T::kRegistryPolicy
        } -> std::convertible_to<ERegistryPolicy>;
};

namespace detail
{
struct ServiceTable;
}

// One publication in a registry. Move-only; ending it (destruction, Reset, assignment) unpublishes the
// instance unless a later publication of the same type has taken over since. Safe to outlive its registry.
class [[nodiscard]] ServiceToken
{
public:
    ServiceToken() = default;
    ServiceToken(ServiceToken&& io_other) noexcept;
    ServiceToken& operator=(ServiceToken&& io_other) noexcept;
    ServiceToken(const ServiceToken&) = delete;
    ServiceToken& operator=(const ServiceToken&) = delete;
    ~ServiceToken() { Reset(); }

    // The registry still answers this publication.
    bool IsPublished() const;
    explicit operator bool() const { return IsPublished(); }
    void Reset();

private:
    friend class ServiceRegistry;
    ServiceToken(std::weak_ptr<detail::ServiceTable> i_table, std::type_index i_type, std::uint64_t i_serial)
        : m_table(std::move(i_table)), m_type(i_type), m_serial(i_serial)
    {
    }

    std::weak_ptr<detail::ServiceTable> m_table;
    std::type_index m_type = typeid(void);
    std::uint64_t m_serial = 0;
};

// The services of one engine, keyed by type: a manager publishes itself under its type and readers look
// it up. A component is held by handle, so it reads null once destroyed; any other service is held by
// pointer and must end its token before it goes. Main thread only.
class ServiceRegistry
{
public:
    ServiceRegistry();
    ServiceRegistry(const ServiceRegistry&) = delete;
    ServiceRegistry& operator=(const ServiceRegistry&) = delete;
    ~ServiceRegistry();

    // Publishes i_pInstance as the T (T is named, never deduced, so a subclass publishes under the type its
    // readers ask for). Null unpublishes T. Answers an empty token when T's policy refuses the newcomer.
    template <RegistryPublishable T>
    ServiceToken Publish(std::type_identity_t<T>* i_pInstance)
    {
        if (i_pInstance == nullptr)
        {
            Unpublish<T>();
            return {};
        }
        if constexpr (std::is_base_of_v<Object, T>)
        {
            return PublishEntry(typeid(T), i_pInstance->Handle(), nullptr, T::kRegistryPolicy);
        }
        else
        {
            return PublishEntry(typeid(T), {}, i_pInstance, T::kRegistryPolicy);
        }
    }

    // The published T, or null (none, or a component that was destroyed).
    template <class T>
    T* Find() const
    {
        if constexpr (std::is_base_of_v<Object, T>)
        {
            return static_cast<T*>(Object::Resolve(FindHandle(typeid(T))));
        }
        else
        {
            return static_cast<T*>(FindPointer(typeid(T)));
        }
    }

    // Unpublishes whatever T is published; its token then unpublishes nothing.
    template <class T>
    void Unpublish()
    {
        Remove(typeid(T));
    }

private:
    ServiceToken PublishEntry(std::type_index i_type, ObjectHandle i_handle, void* i_pPointer,
                              ERegistryPolicy i_ePolicy);
    ObjectHandle FindHandle(std::type_index i_type) const;
    void* FindPointer(std::type_index i_type) const;
    void Remove(std::type_index i_type);

    std::shared_ptr<detail::ServiceTable> m_table;
};

} // namespace engine
