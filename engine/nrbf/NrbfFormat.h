#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Record, type and primitive codes of the .NET binary object-graph stream (MS-NRBF).
namespace engine::nrbf
{

enum class RecordType : std::uint8_t
{
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : std::uint8_t
{
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t
{
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class BinaryArrayType : std::uint8_t
{
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
};

// Fixed encoded width of a primitive; 0 for the variable-width Char and the unsupported kinds.
constexpr std::size_t PrimitiveSize(PrimitiveType i_type)
{
    switch (i_type)
    {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::SByte:
        return 1;
    case PrimitiveType::Int16:
    case PrimitiveType::UInt16:
        return 2;
    case PrimitiveType::Int32:
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
        return 4;
    case PrimitiveType::Double:
    case PrimitiveType::Int64:
    case PrimitiveType::UInt64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
        return 8;
    default:
        return 0;
    }
}

constexpr bool IsSupportedPrimitive(PrimitiveType i_type)
{
    return PrimitiveSize(i_type) != 0 || i_type == PrimitiveType::Char;
}

// Assembly names the runtime records for its own types.
inline constexpr std::string_view kSystemLibrary =
    "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline constexpr std::string_view kSystemCoreLibrary =
    "System.Core, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// The assembly under which the game's own classes are stored.
inline constexpr std::string_view kGameLibrary =
    "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// A stored type's name ("Namespace.Outer+Inner") and assembly; an empty library means the
// runtime's core library (such a class is written as a system class, without a library record).
struct TypeName
{
    std::string_view m_sName;
    std::string_view m_sLibrary;
};

// Bounds of the strict reader.
struct ReadLimits
{
    std::size_t m_iMaxBytes = 16u * 1024u * 1024u;
    int m_iMaxDepth = 64;
    // Parsing charges every record, string, class member declaration, member slot and array
    // element against this budget; materialising charges members and elements again.
    std::size_t m_iMaxElements = 1024u * 1024u;
};

} // namespace engine::nrbf
