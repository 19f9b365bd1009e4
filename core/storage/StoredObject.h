#pragma once

#include "engine/nrbf/Nrbf.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Brisko::Toolbox::Serialization
{

// A value on its way into a stream, with its type erased so that savers can be virtual.
// Refers to the value; the value must outlive the StoredObject.
class StoredObject
{
public:
    template <class T>
    static StoredObject Of(const T& i_value)
    {
        return StoredObject(&i_value, [](const void* i_object)
                            { return engine::nrbf::Serialize(*static_cast<const T*>(i_object)); });
    }

    // The value's stream; nothing when it cannot be written.
    std::optional<std::vector<std::uint8_t>> Serialise() const { return m_serialise(m_pObject); }

private:
    using SerialiseFn = std::optional<std::vector<std::uint8_t>> (*)(const void*);
    StoredObject(const void* i_object, SerialiseFn i_serialise) : m_pObject(i_object), m_serialise(i_serialise) {}

    const void* m_pObject;
    SerialiseFn m_serialise;
};

// Where a stream read back goes, with its type erased. Refers to the destination, which is
// changed only by a successful read.
class StoredTarget
{
public:
    template <class T>
    static StoredTarget Of(T& o_value)
    {
        return StoredTarget(&o_value,
                            [](void* o_object, std::span<const std::uint8_t> i_bytes, std::string& o_error)
                            {
                                auto value = engine::nrbf::Deserialize<T>(i_bytes, &o_error);
                                if (!value)
                                {
                                    return false;
                                }
                                *static_cast<T*>(o_object) = std::move(*value);
                                return true;
                            });
    }

    // Reads the stream into the destination; on failure o_error says why.
    bool Deserialise(std::span<const std::uint8_t> i_bytes, std::string& o_error)
    {
        return m_deserialise(m_pObject, i_bytes, o_error);
    }

private:
    using DeserialiseFn = bool (*)(void*, std::span<const std::uint8_t>, std::string&);
    StoredTarget(void* i_object, DeserialiseFn i_deserialise) : m_pObject(i_object), m_deserialise(i_deserialise) {}

    void* m_pObject;
    DeserialiseFn m_deserialise;
};

} // namespace Brisko::Toolbox::Serialization
