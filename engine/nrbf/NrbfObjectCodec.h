/*
 * Lets one member hold null, a primitive, a string or a stored class, and picks the alternative
 * from what the value in the stream says of itself. Writing dispatches on the alternative held.
 * Reading sorts by value kind first: primitives are matched by their type code, records by string
 * kind or by class name and library, each through a fold that tries the alternatives in declared
 * order and stops at the first that reads. The record attempts share the reader's failed flag, so
 * a failure in one keeps the later ones from being tried.
 */
#pragma once

#include "engine/nrbf/NrbfCodec.h"

#include <string>
#include <type_traits>
#include <variant>

// A member or element the runtime declares as `object` (BinaryType Object), read strictly: the
// stream's value must be null or one of the alternatives. std::monostate stands for null and must
// come first; the other alternatives are primitives (written as MemberPrimitiveTyped), std::string
// or stored classes. Any other value in the stream fails the read.
namespace engine::nrbf
{

template <class T>
concept ObjectAlternative = Primitive<T> || std::is_same_v<T, std::string> || StoredClass<T>;

// Only a variant that starts with std::monostate matches, so a default-constructed value is null.
template <class... Ts>
requires(ObjectAlternative<Ts>&&...) struct Codec<std::variant<std::monostate, Ts...>>
{
    using Object = std::variant<std::monostate, Ts...>;

    static MemberSpec BuildSpec() { return BareSpec(BinaryType::Object); }
    static std::string RuntimeName() { return "System.Object"; }
    static std::string_view Library() { return {}; }
    // Gathers for every alternative, not just the one held, since no value is at hand here.
    static void Collect(LibrarySet& io_set) { (Codec<Ts>::Collect(io_set), ...); }

    static void Write(Writer& io_writer, const Object& i_value)
    {
        std::visit(
            [&io_writer](const auto& i_alternative)
            {
                using T = std::decay_t<decltype(i_alternative)>;
                if constexpr (std::is_same_v<T, std::monostate>)
                {
                    io_writer.Null();
                }
                else if constexpr (Primitive<T>)
                {
                    // The member is declared only as an object, so the value carries its own type
                    // code: a kType of Double gives the bytes 8, 6 and then the value.
                    io_writer.Byte(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
                    io_writer.Byte(static_cast<std::uint8_t>(PrimitiveTraits<T>::kType));
                    WritePrimitive(io_writer, i_alternative);
                }
                else
                {
                    Codec<T>::Write(io_writer, i_alternative);
                }
            },
            i_value);
    }

    static bool Read(Reader& io_reader, const Value& i_value, Object& o_value)
    {
        if (i_value.m_eKind == Value::EKind::Null)
        {
            o_value = std::monostate{};
            return true;
        }
        if (i_value.m_eKind == Value::EKind::Primitive)
        {
            // Fail keeps an error already set, so this message shows only when no earlier one was
            // recorded.
            return (TryPrimitive<Ts>(io_reader, i_value, o_value) || ...) ||
                   io_reader.Fail("object member of an unexpected primitive type");
        }
        std::optional<std::uint32_t> index;
        if (!io_reader.Resolve(i_value, index))
        {
            return false;
        }
        if (!index)
        {
            o_value = std::monostate{};
            return true;
        }
        const Record& record = io_reader.Doc().GetRecord(*index);
        if ((TryRecord<Ts>(io_reader, i_value, record, o_value) || ...))
        {
            return true;
        }
        return !io_reader.Failed() && io_reader.Fail("object member of an unexpected type");
    }

private:
    template <class T>
    static bool TryPrimitive(Reader& io_reader, const Value& i_value, Object& o_value)
    {
        if constexpr (Primitive<T>)
        {
            if (i_value.m_ePrimitive == PrimitiveTraits<T>::kType)
            {
                // Read into a local so that o_value keeps its old content on failure.
                T read{};
                if (!ReadPrimitiveValue(io_reader, i_value, read))
                {
                    return false;
                }
                o_value = read;
                return true;
            }
        }
        return false;
    }

    // True when the record is a T and was read into o_value; a T that fails to read fails the
    // reader, which ends the fold.
    template <class T>
    static bool TryRecord(Reader& io_reader, const Value& i_value, const Record& i_record, Object& o_value)
    {
        if (io_reader.Failed())
        {
            return false;
        }
        if constexpr (std::is_same_v<T, std::string>)
        {
            if (i_record.m_eType == RecordType::BinaryObjectString)
            {
                std::string read;
                if (!Codec<std::string>::Read(io_reader, i_value, read))
                {
                    return false;
                }
                o_value = std::move(read);
                return true;
            }
        }
        else if constexpr (StoredClass<T>)
        {
            // Tested before reading because opening a ClassView on a record of another class fails
            // the reader; a mismatch here must just pass on to the next alternative.
            if (io_reader.IsClass(i_record, StoredName<T>(), StoredLibrary<T>()))
            {
                T read{};
                if (!Codec<T>::Read(io_reader, i_value, read))
                {
                    return false;
                }
                o_value = std::move(read);
                return true;
            }
        }
        return false;
    }
};

} // namespace engine::nrbf
