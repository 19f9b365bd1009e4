#pragma once

#include <cstdint>
#include <string>

namespace engine
{

// Identity of a live engine object: a slot index plus the slot's generation. A slot's generation
// moves on when its object is destroyed, so an old handle never resolves to a later object.
struct ObjectHandle
{
    std::uint32_t m_index = 0; // 0 is the null handle
    std::uint32_t m_generation = 0;

    constexpr bool IsNull() const { return m_index == 0; }
    constexpr bool operator==(const ObjectHandle&) const = default;
};

// Base of every engine object (scene objects and components). Not copyable: an object is its identity.
// The registry maps handles to live objects; it is used on the main thread only.
class Object
{
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectHandle Handle() const { return m_handle; }
    // The engine's unique id of this object for its lifetime (never reused while the process runs).
    std::uint64_t InstanceId() const { return (std::uint64_t{m_handle.m_generation} << 32) | m_handle.m_index; }

    // Resolves a handle; null once the object is destroyed.
    static Object* Resolve(ObjectHandle i_handle);

protected:
    Object();

private:
    ObjectHandle m_handle;
};

} // namespace engine
