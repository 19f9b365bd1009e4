#pragma once

#include "engine/nrbf/NrbfCodec.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The platform's binary object-graph serialiser: one root object to an MS-NRBF stream and back.
namespace engine::nrbf
{

// The stream of one object graph; nothing when a codec misdescribed the graph.
template <class T>
std::optional<std::vector<std::uint8_t>> Serialize(const T& i_root)
{
    if constexpr (Primitive<T>)
    {
        return Serialize(Boxed<T>{i_root});
    }
    LibrarySet libraries;
    Codec<T>::Collect(libraries);
    Writer writer;
    writer.Begin(libraries);
    if constexpr (requires { Codec<T>::WriteRecord(writer, i_root, 1); })
    {
        Codec<T>::WriteRecord(writer, i_root, writer.NextId());
    }
    else
    {
        Codec<T>::Write(writer, i_root);
    }
    writer.Drain();
    if (writer.Failed())
    {
        return std::nullopt;
    }
    return writer.Finish();
}

// Reads one graph whose root is a T, accepting only the records and classes T's description
// names. On failure answers nothing and sets o_error (when given) to a short reason.
template <class T>
std::optional<T> Deserialize(std::span<const std::uint8_t> i_bytes, std::string* o_error = nullptr,
                             const ReadLimits& i_limits = {})
{
    if constexpr (Primitive<T>)
    {
        auto boxed = Deserialize<Boxed<T>>(i_bytes, o_error, i_limits);
        return boxed ? std::optional<T>(boxed->m_value) : std::nullopt;
    }
    std::string error;
    ReadArena arena;
    Document& document = arena.GetDocument();
    if (document.Load(i_bytes, i_limits, error))
    {
        Reader reader(document, i_limits, arena.GetReaderState());
        Value root;
        root.m_eKind = Value::EKind::Record;
        root.m_iBits = document.RootRecord();
        T value{};
        try
        {
            if (Codec<T>::Read(reader, root, value))
            {
                return value;
            }
            error = reader.Failed() ? reader.Error() : "read failed";
        }
        catch (const std::bad_alloc&)
        {
            error = "out of memory";
        }
    }
    if (o_error != nullptr)
    {
        *o_error = error;
    }
    return std::nullopt;
}

} // namespace engine::nrbf
