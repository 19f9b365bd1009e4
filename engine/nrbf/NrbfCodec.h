/*
 * Maps C++ values to and from the NRBF binary stream, with one Codec specialization per supported
 * shape, chosen at compile time. When writing, a codec either emits its value in place or hands
 * the Writer an address and a function that writes the record later, so what is written must stay
 * alive and unmoved until the stream is done. When reading, the stream is already parsed into
 * records and values: a codec resolves a Value, checks its class name and member types, then
 * decodes it into the caller's object. Specs and layouts are built once per type in function-local
 * statics. Reads report failure by returning false with the Reader's error set; writes mark the
 * Writer as failed.
 */
#pragma once

#include "engine/nrbf/NrbfReader.h"
#include "engine/nrbf/NrbfWriter.h"
#include "engine/time/DateTime.h"

#include <algorithm>
#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Typed codecs: how each C++ shape maps onto the runtime's stream form.
//
// A stored class declares its runtime name and library and lists its members once:
//
//     struct SlotStorageIndex
//     {
//         static constexpr engine::nrbf::TypeName NrbfType{"Ns.SlotStorageIndex", engine::nrbf::kGameLibrary};
//         template <class A> void NrbfMembers(A& io_a) { io_a.Member("m_iIndex", m_iIndex); }
//         int m_iIndex = 0;
//     };
//
// The same NrbfMembers drives the layout, the writer and the reader, so it must list the same
// members (names are string literals) whatever the object's state. `io_a.IsReading()` lets a class
// with custom members compute what it writes and decode what it read; `TryMember` reads a member
// without failing the whole read. Inherited members are listed as the runtime names them: the
// runtime writes the class's own fields, then the base class's public and protected ones, then
// every non-public field of the base prefixed with its name ("Base+m_field"; a protected field
// thus appears twice).
//
// An enum is stored by the runtime as a class with one member "value__"; it declares its name
// through a function found by argument lookup:  constexpr engine::nrbf::TypeName NrbfEnumType(EKind);
//
// Shapes: bool, the fixed-width integers, char16_t, float, double, engine::DateTime and TimeSpan
// (primitives); std::string and std::optional<std::string> (a null string reads as empty into a
// std::string); stored classes and enums; std::optional<X> for a nullable object; std::vector<T>
// for T[]; List<T> for List`1; std::map and std::unordered_map for Dictionary`2; std::set and
// std::unordered_set for HashSet`1; ObjectArray<T> for object[] holding T or null.
namespace engine::nrbf
{

// A separate type from std::vector so that overload by type can tell List`1 from T[]. It adds no
// state, so Codec<List<T>> hands it to the vector codec as its base class without copying.
template <class T>
struct List : std::vector<T>
{
    using std::vector<T>::vector;
};

// A missing optional is a null slot of the array. Codec<ObjectArray<T>> handles the optionals
// itself, so unlike Codec<std::optional<T>> it accepts a primitive T.
template <class T>
struct ObjectArray : std::vector<std::optional<T>>
{
    using std::vector<std::optional<T>>::vector;
};

// Left undefined, so a member of a type with no codec fails to compile. A specialization supplies
// BuildSpec, RuntimeName, Library, Collect, Write and Read; one that is written by reference also
// has WriteRecord.
template <class T, class Enable = void>
struct Codec;

// A generic stored class whose runtime name depends on its arguments names itself with
// `static std::string NrbfName()` and `static constexpr std::string_view NrbfLibrary`.
template <class T>
concept StoredClass = requires
{
    {
        T::NrbfType
        } -> std::convertible_to<TypeName>;
}
|| requires
{
    {
        T::NrbfName()
        } -> std::convertible_to<std::string>;
    {
        T::NrbfLibrary
        } -> std::convertible_to<std::string_view>;
};

// Static text (matches are remembered by its address). Inlined: every read of a stored class asks
// for it.
template <StoredClass T>
[[gnu::always_inline]] inline std::string_view StoredName()
{
    if constexpr (requires { T::NrbfType; })
    {
        return T::NrbfType.m_sName;
    }
    else
    {
        // Built on the first call and kept for the life of the program, so the returned view stays
        // valid and has the same address on each call.
        static const std::string s_name(T::NrbfName());
        return s_name;
    }
}

// An empty library means a system class: ClassSpec then picks SystemClass, and QualifiedName puts
// kSystemLibrary in its place.
template <StoredClass T>
constexpr std::string_view StoredLibrary()
{
    if constexpr (requires { T::NrbfType; })
    {
        return T::NrbfType.m_sLibrary;
    }
    else
    {
        return T::NrbfLibrary;
    }
}

// An enum without an NrbfEnumType found by argument lookup satisfies neither this concept nor
// Primitive, so it has no codec.
template <class T>
concept StoredEnum = std::is_enum_v<T> && requires(T i_value)
{
    {
        NrbfEnumType(i_value)
        } -> std::convertible_to<TypeName>;
};

// ---- primitives -------------------------------------------------------------------------------

template <class T>
struct PrimitiveTraits
{
    // The default for types not listed below; it is what makes the Primitive concept false for
    // them.
    static constexpr PrimitiveType kType = PrimitiveType::None;
};

// The specializations match exact types. Plain char, for example, is distinct from both 8-bit
// integer types and so is not a Primitive, even though it has the same size.
#define SKILLET_NRBF_PRIMITIVE(CppType, Code, Name)                                                                    \
    template <>                                                                                                        \
    struct PrimitiveTraits<CppType>                                                                                    \
    {                                                                                                                  \
        static constexpr PrimitiveType kType = PrimitiveType::Code;                                                    \
        static constexpr std::string_view kName = Name;                                                                \
    };
SKILLET_NRBF_PRIMITIVE(bool, Boolean, "System.Boolean")
SKILLET_NRBF_PRIMITIVE(std::uint8_t, Byte, "System.Byte")
SKILLET_NRBF_PRIMITIVE(std::int8_t, SByte, "System.SByte")
SKILLET_NRBF_PRIMITIVE(char16_t, Char, "System.Char")
SKILLET_NRBF_PRIMITIVE(std::int16_t, Int16, "System.Int16")
SKILLET_NRBF_PRIMITIVE(std::uint16_t, UInt16, "System.UInt16")
SKILLET_NRBF_PRIMITIVE(std::int32_t, Int32, "System.Int32")
SKILLET_NRBF_PRIMITIVE(std::uint32_t, UInt32, "System.UInt32")
SKILLET_NRBF_PRIMITIVE(std::int64_t, Int64, "System.Int64")
SKILLET_NRBF_PRIMITIVE(std::uint64_t, UInt64, "System.UInt64")
SKILLET_NRBF_PRIMITIVE(float, Single, "System.Single")
SKILLET_NRBF_PRIMITIVE(double, Double, "System.Double")
SKILLET_NRBF_PRIMITIVE(engine::DateTime, DateTime, "System.DateTime")
SKILLET_NRBF_PRIMITIVE(engine::TimeSpan, TimeSpan, "System.TimeSpan")
#undef SKILLET_NRBF_PRIMITIVE

template <class T>
concept Primitive = PrimitiveTraits<T>::kType != PrimitiveType::None;

// Packs any primitive into 64 bits, of which WritePrimitive emits the low bytes. An int16 of -2
// becomes 0xFFFFFFFFFFFFFFFE and goes out as FE FF; a float of 1.0 becomes 0x3F800000.
template <Primitive T>
std::uint64_t PrimitiveBits(const T& i_value)
{
    if constexpr (std::is_same_v<T, float>)
    {
        // A bit cast keeps the exact pattern, whereas a numeric cast would turn 1.5 into 1. Going
        // through 32 bits leaves the upper half zero.
        return std::bit_cast<std::uint32_t>(i_value);
    }
    else if constexpr (std::is_same_v<T, double>)
    {
        return std::bit_cast<std::uint64_t>(i_value);
    }
    else if constexpr (std::is_same_v<T, engine::DateTime>)
    {
        return static_cast<std::uint64_t>(i_value.ToBinaryData());
    }
    else if constexpr (std::is_same_v<T, engine::TimeSpan>)
    {
        return static_cast<std::uint64_t>(i_value.Ticks());
    }
    else if constexpr (std::is_signed_v<T>)
    {
        // Widened as a signed number first, so the sign fills the upper bytes; the writer cuts
        // them off again at the primitive's own size.
        return static_cast<std::uint64_t>(static_cast<std::int64_t>(i_value));
    }
    else
    {
        return static_cast<std::uint64_t>(i_value);
    }
}

// The inverse of PrimitiveBits. It can fail only for a DateTime whose bits FromBinaryData rejects;
// o_value is then untouched, and recording the error is left to the caller.
template <Primitive T>
bool PrimitiveFromBits(std::uint64_t i_bits, T& o_value)
{
    if constexpr (std::is_same_v<T, float>)
    {
        o_value = std::bit_cast<float>(static_cast<std::uint32_t>(i_bits));
    }
    else if constexpr (std::is_same_v<T, double>)
    {
        o_value = std::bit_cast<double>(i_bits);
    }
    else if constexpr (std::is_same_v<T, engine::DateTime>)
    {
        const auto value = engine::DateTime::FromBinaryData(static_cast<std::int64_t>(i_bits));
        if (!value)
        {
            return false;
        }
        o_value = *value;
    }
    else if constexpr (std::is_same_v<T, engine::TimeSpan>)
    {
        o_value = engine::TimeSpan(static_cast<std::int64_t>(i_bits));
    }
    else if constexpr (std::is_same_v<T, bool>)
    {
        // Any nonzero bits read as true. bool needs its own branch because std::make_unsigned_t
        // does not accept it.
        o_value = i_bits != 0;
    }
    else
    {
        // Sign-extend narrow signed values read as raw little-endian bits.
        using Unsigned = std::make_unsigned_t<T>;
        // For an int16, bits 0xFFFE narrow to 65534 and then convert to -2. The upper bits are
        // dropped, so zero-extended and sign-extended input give the same result.
        o_value = static_cast<T>(static_cast<Unsigned>(i_bits));
    }
    return true;
}

template <Primitive T>
void WritePrimitive(Writer& io_writer, const T& i_value)
{
    if constexpr (std::is_same_v<T, char16_t>)
    {
        // Chars are stored as UTF-8 in this format, so their width varies and they cannot take the
        // fixed-width path below. ReadPrefix treats them apart for the same reason.
        io_writer.Char(i_value);
    }
    else
    {
        // The size comes from the primitive's type code, not from sizeof(T), so the stream does
        // not depend on how the C++ type is laid out in memory.
        io_writer.Little(PrimitiveBits(i_value), PrimitiveSize(PrimitiveTraits<T>::kType));
    }
}

// ---- shared helpers ---------------------------------------------------------------------------

// The cached member spec of a type.
template <class T>
const MemberSpec& SpecOf()
{
    // BuildSpec must describe a type by name only and not ask for its own layout. That lets a
    // class list a std::vector of itself: LayoutOf asks for the vector's spec, which needs just
    // the name, and no static is re-entered while it is being built.
    static const MemberSpec s_spec = []
    {
        MemberSpec spec = Codec<T>::BuildSpec();
        // Kept as a pointer instead of being called here, because Collect may need LayoutOf for
        // the very class whose layout is under construction and has asked for this spec.
        spec.m_collect = &Codec<T>::Collect;
        return spec;
    }();
    return s_spec;
}

// "Type, Assembly" as generic arguments name it.
template <class T>
std::string QualifiedName()
{
    // For std::int32_t this gives "System.Int32, " followed by kSystemLibrary. Generic names wrap
    // the result in brackets, so a nested generic such as a list of lists repeats the pattern
    // inside itself.
    const std::string_view library = Codec<T>::Library();
    return Codec<T>::RuntimeName() + ", " + std::string(library.empty() ? kSystemLibrary : library);
}

// The class kind follows from the library: an empty one gives SystemClass, anything else gives
// Class with the library recorded. Passing an empty library for a game class would therefore
// change the type information written.
inline MemberSpec ClassSpec(std::string i_name, std::string_view i_library)
{
    MemberSpec spec;
    spec.m_eBinary = i_library.empty() ? BinaryType::SystemClass : BinaryType::Class;
    spec.m_sClass = std::move(i_name);
    spec.m_sLibrary = i_library;
    return spec;
}

// The second argument lets arrays of primitives reuse this: with PrimitiveArray, m_ePrimitive is
// the element type instead of the member's own type.
inline MemberSpec PrimitiveSpec(PrimitiveType i_type, BinaryType i_binary = BinaryType::Primitive)
{
    MemberSpec spec;
    spec.m_eBinary = i_binary;
    spec.m_ePrimitive = i_type;
    return spec;
}

// For kinds that say everything by themselves, such as String, StringArray and ObjectArray: they
// need neither a class name nor a primitive type.
inline MemberSpec BareSpec(BinaryType i_binary)
{
    MemberSpec spec;
    spec.m_eBinary = i_binary;
    return spec;
}

// Writes a reference-type value in member position: a MemberReference now, the record later.
template <class C, class T>
void WriteByReference(Writer& io_writer, const T& i_value)
{
    // Only the address of i_value is kept, and the function casts it back to T later. A temporary
    // passed here would be gone by then; MemberWriter keeps computed values alive for that reason.
    io_writer.Reference([](Writer& io_deferred, const void* i_object, std::int32_t i_id)
                        { C::WriteRecord(io_deferred, *static_cast<const T*>(i_object), i_id); },
                        &i_value);
}

// Reads a primitive member value.
template <Primitive T>
bool ReadPrimitiveValue(Reader& io_reader, const Value& i_value, T& o_value)
{
    // The type must match exactly; nothing is widened. A stored Int16 does not read into an
    // std::int32_t member, although it would fit.
    if (i_value.m_eKind != Value::EKind::Primitive || i_value.m_ePrimitive != PrimitiveTraits<T>::kType)
    {
        return io_reader.Fail("expected a primitive value");
    }
    // PrimitiveFromBits sets no error of its own, so a rejected value is recorded here.
    return PrimitiveFromBits(i_value.m_iBits, o_value) || io_reader.Fail("malformed primitive value");
}

// Member visitors for NrbfMembers.
class LayoutBuilder
{
public:
    // Runs NrbfMembers over a probe object to record names and types. The values passed in are
    // ignored.
    explicit LayoutBuilder(ClassLayout& io_layout) : m_layout(io_layout) {}
    static constexpr bool IsReading() { return false; }
    template <class T>
    bool Member(std::string_view i_name, const T&)
    {
        // The two lists grow in step, so one index addresses a member's name and its spec. Their
        // order is the order in which the values are written.
        m_layout.m_memberNames.push_back(i_name);
        m_layout.m_members.push_back(SpecOf<T>());
        return true;
    }
    template <class T>
    bool TryMember(std::string_view i_name, const T& i_value)
    {
        // Reading may tolerate a missing member, but the layout and the writer do not leave it
        // out: the leniency belongs to MemberReader alone.
        return Member(i_name, i_value);
    }

private:
    ClassLayout& m_layout;
};

// Writes the members of one object while checking that they arrive in the order of the cached
// layout. One instance serves one record, because m_iIndex is not reset.
class MemberWriter
{
public:
    MemberWriter(Writer& io_writer, const ClassLayout& i_layout) : m_writer(io_writer), m_layout(i_layout) {}
    static constexpr bool IsReading() { return false; }
    template <class T>
    bool Member(std::string_view i_name, const T& i_value)
    {
        // The values follow the layout by position alone, so a member out of turn would be read
        // back under another's name. With a layout of {a, b}, calling Member("b") first marks the
        // writer failed and writes nothing.
        if (m_iIndex >= m_layout.m_memberNames.size() || m_layout.m_memberNames[m_iIndex] != i_name)
        {
            m_writer.MarkFailed();
            return false;
        }
        ++m_iIndex;
        Codec<T>::Write(m_writer, i_value);
        return true;
    }
    // A value computed for writing (a custom member) is kept alive until the stream is done.
    template <class T>
    requires(!std::is_lvalue_reference_v<T>) bool Member(std::string_view i_name, T&& i_value)
    {
        // Codecs that write by reference keep the address of the value, so a temporary is moved to
        // the heap and its ownership passed to the writer. `*kept` is a const lvalue, so the call
        // below picks the other overload and does not recurse.
        auto kept = std::make_shared<const T>(std::forward<T>(i_value));
        m_writer.Keep(kept);
        return Member(i_name, *kept);
    }
    template <class T>
    bool TryMember(std::string_view i_name, const T& i_value)
    {
        return Member(i_name, i_value);
    }
    // Catches an object that listed fewer members than the layout has; too many are already
    // refused in Member.
    bool Complete() const { return m_iIndex == m_layout.m_memberNames.size(); }

private:
    Writer& m_writer;
    const ClassLayout& m_layout;
    // Position in the layout of the member expected next; equal to the member count once all are
    // written.
    std::size_t m_iIndex = 0;
};

class MemberReader
{
public:
    explicit MemberReader(ClassView& io_view) : m_view(io_view) {}
    static constexpr bool IsReading() { return true; }
    // In line: the step of every member of every stored class (left to the compiler, a large
    // translation unit kept it out of line).
    template <class T>
    [[gnu::always_inline]] bool Member(std::string_view i_name, T& o_value)
    {
        // Find gives null when there is no usable member of that name and type. Most NrbfMembers
        // ignore the result returned here, so Codec<T>::Read relies on view.Finish() for the
        // outcome.
        const Value* value = m_view.Find<T>(i_name);
        return value != nullptr && Codec<T>::Read(m_view.GetReader(), *value, o_value);
    }
    // Leaves o_value as it was when the member is missing, of another type or unreadable.
    template <class T>
    bool TryMember(std::string_view i_name, T& o_value)
    {
        // Must come first: ClearError below would otherwise erase an error that an earlier member
        // had recorded, and a broken object would pass as good.
        if (m_view.GetReader().Failed())
        {
            return false;
        }
        // The extra argument makes the member optional: a missing one gives null without failing
        // the reader, so nothing has to be cleared on that path.
        const Value* value = m_view.Find<T>(i_name, true);
        if (value == nullptr)
        {
            return false;
        }
        // A failure here stays out of the enclosing read; depth and budget still count.
        Reader& reader = m_view.GetReader();
        // Decoded into a local first, so a value that breaks off halfway does not reach o_value. T
        // must be default-constructible and movable for this.
        T read{};
        if (!Codec<T>::Read(reader, *value, read))
        {
            reader.ClearError();
            return false;
        }
        o_value = std::move(read);
        return true;
    }

private:
    ClassView& m_view;
};

// ---- codecs -----------------------------------------------------------------------------------

template <Primitive T>
struct Codec<T>
{
    static MemberSpec BuildSpec() { return PrimitiveSpec(PrimitiveTraits<T>::kType); }
    static std::string RuntimeName() { return std::string(PrimitiveTraits<T>::kName); }
    static std::string_view Library() { return {}; }
    // Primitives live in the system library and have no members that could bring in another one,
    // so there is nothing to gather.
    static void Collect(LibrarySet&) {}
    // Just the bytes, with no record or type code: the enclosing class layout or array header
    // already states the type. Slots of an object array are the exception and get a prefix there.
    static void Write(Writer& io_writer, const T& i_value) { WritePrimitive(io_writer, i_value); }
    static bool Read(Reader& io_reader, const Value& i_value, T& o_value)
    {
        return ReadPrimitiveValue(io_reader, i_value, o_value);
    }
};

// A primitive at the root of a stream, boxed as the runtime boxes it: a system class named
// after the primitive with one member "m_value".
template <Primitive T>
struct Boxed
{
    T m_value{};
};

template <Primitive T>
struct Codec<Boxed<T>>
{
    // The layout carries the primitive's own system name and no library; Read checks the record
    // against the same name.
    static const ClassLayout& Layout()
    {
        static const ClassLayout s_layout = []
        {
            ClassLayout layout;
            layout.m_sName = std::string(PrimitiveTraits<T>::kName);
            layout.m_memberNames = {"m_value"};
            layout.m_members = {SpecOf<T>()};
            return layout;
        }();
        return s_layout;
    }
    static MemberSpec BuildSpec() { return ClassSpec(RuntimeName(), {}); }
    static std::string RuntimeName() { return std::string(PrimitiveTraits<T>::kName); }
    static std::string_view Library() { return {}; }
    static void Collect(LibrarySet&) {}
    static void Write(Writer& io_writer, const Boxed<T>& i_value)
    {
        // The record is written at once under a new id instead of being queued, so i_value need
        // not outlive the call.
        WriteRecord(io_writer, i_value, io_writer.NextId());
    }
    static void WriteRecord(Writer& io_writer, const Boxed<T>& i_value, std::int32_t i_id)
    {
        io_writer.BeginClass(Layout(), i_id);
        WritePrimitive(io_writer, i_value.m_value);
    }
    static bool Read(Reader& io_reader, const Value& i_value, Boxed<T>& o_value)
    {
        ClassView view(io_reader, i_value, Layout().m_sName, {});
        const Value* value = view.Find<T>("m_value");
        // The number is decoded before Finish is asked, so a false result can leave o_value
        // already changed.
        return value != nullptr && ReadPrimitiveValue(io_reader, *value, o_value.m_value) && view.Finish();
    }
};

template <>
struct Codec<std::string>
{
    static MemberSpec BuildSpec() { return BareSpec(BinaryType::String); }
    static std::string RuntimeName() { return "System.String"; }
    static std::string_view Library() { return {}; }
    static void Collect(LibrarySet&) {}
    // Strings are written in place, not queued. An empty string is written as a string, not as
    // null, so a null read into a std::string comes back out as an empty one;
    // std::optional<std::string> keeps the two apart.
    static void Write(Writer& io_writer, const std::string& i_value) { io_writer.String(i_value); }
    static bool Read(Reader& io_reader, const Value& i_value, std::string& o_value)
    {
        if (i_value.m_eKind == Value::EKind::Null)
        {
            o_value.clear();
            return true;
        }
        const Record* record = io_reader.ResolveKind(i_value, RecordType::BinaryObjectString, "string");
        // Costs one unit plus one for every full 64 bytes: a 200-byte string costs 1 + 3 = 4. It
        // is charged on each read, because many members can refer to the same string record and
        // each read copies it.
        if (record == nullptr || !io_reader.Spend(1 + record->m_sBytes.size() / 64))
        {
            return false;
        }
        o_value.assign(record->m_sBytes);
        return true;
    }
};

// Declared ahead because the codec of a stored class uses the layout, while building the layout
// uses the codecs of the members.
template <class T>
const ClassLayout& LayoutOf();

template <StoredClass T>
struct Codec<T>
{
    static MemberSpec BuildSpec() { return ClassSpec(RuntimeName(), Library()); }
    static std::string RuntimeName() { return std::string(StoredName<T>()); }
    static std::string_view Library() { return StoredLibrary<T>(); }
    // Passes the whole layout and not just this class's library, since its members may come from
    // other libraries.
    static void Collect(LibrarySet& io_set) { io_set.AddLayout(LayoutOf<T>()); }
    // A class that stands for a runtime struct sets `static constexpr bool NrbfValueType = true;`
    // and is written inline.
    static void Write(Writer& io_writer, const T& i_value)
    {
        // A runtime struct has no identity to refer to, so its record sits where the member is.
        // The test is for the presence of NrbfValueType, not its value: a class that declares it
        // as false is still written inline.
        if constexpr (requires { T::NrbfValueType; })
        {
            WriteRecord(io_writer, i_value, io_writer.NextId());
        }
        else
        {
            WriteByReference<Codec<T>>(io_writer, i_value);
        }
    }
    static void WriteRecord(Writer& io_writer, const T& i_value, std::int32_t i_id)
    {
        // The record is the class header followed by the member values in layout order.
        // Reference-type members add only their references here; their own records come later.
        const ClassLayout& layout = LayoutOf<T>();
        io_writer.BeginClass(layout, i_id);
        MemberWriter members(io_writer, layout);
        // NrbfMembers is one non-const function for both directions. MemberWriter takes members as
        // const and answers false to IsReading(), so the object stays unchanged as long as the
        // class assigns to itself only when reading.
        const_cast<T&>(i_value).NrbfMembers(members);
        if (!members.Complete())
        {
            io_writer.MarkFailed();
        }
    }
    static bool Read(Reader& io_reader, const Value& i_value, T& o_value)
    {
        ClassView view(io_reader, i_value, StoredName<T>(), StoredLibrary<T>());
        // Checked before NrbfMembers runs, so a value of another class leaves o_value untouched.
        // After this point a failed read may leave it partly filled.
        if (!view.Ok())
        {
            return false;
        }
        MemberReader members(view);
        // The class may ignore what Member returns; a member that failed has left its mark on the
        // reader, and Finish below turns that into the result.
        o_value.NrbfMembers(members);
        return view.Finish();
    }
};

template <class T>
const ClassLayout& LayoutOf()
{
    static const ClassLayout s_layout = []
    {
        ClassLayout layout;
        layout.m_sName = std::string(StoredName<T>());
        layout.m_sLibrary = StoredLibrary<T>();
        // The layout comes from a default-constructed object, so a stored class must have a
        // default constructor, and its list of members may depend on the type but not on the
        // values. MemberWriter checks each object against this list.
        T probe{};
        LayoutBuilder builder(layout);
        probe.NrbfMembers(builder);
        return layout;
    }();
    return s_layout;
}

template <StoredEnum E>
struct Codec<E>
{
    using Underlying = std::underlying_type_t<E>;
    // Evaluated at compile time. E{} is passed only so that argument lookup finds the function in
    // the enum's namespace.
    static constexpr TypeName kName = NrbfEnumType(E{});

    static const ClassLayout& Layout()
    {
        static const ClassLayout s_layout = []
        {
            ClassLayout layout;
            layout.m_sName = std::string(kName.m_sName);
            layout.m_sLibrary = kName.m_sLibrary;
            layout.m_memberNames.push_back("value__");
            // The stored width is that of the underlying type: an enum declared with std::uint8_t
            // stores a Byte. Changing the underlying type therefore changes the format, and older
            // streams no longer match.
            layout.m_members.push_back(SpecOf<Underlying>());
            return layout;
        }();
        return s_layout;
    }
    static MemberSpec BuildSpec() { return ClassSpec(RuntimeName(), Library()); }
    static std::string RuntimeName() { return std::string(kName.m_sName); }
    static std::string_view Library() { return kName.m_sLibrary; }
    // The single member is a primitive, so the enum's own library is the only one to add.
    static void Collect(LibrarySet& io_set) { io_set.Add(kName.m_sLibrary); }
    static void Write(Writer& io_writer, const E& i_value)
    {
        // An enum is a value type in the runtime, so it is written in place under a new id and
        // nothing refers back to i_value afterwards.
        io_writer.BeginClass(Layout(), io_writer.NextId());
        WritePrimitive(io_writer, static_cast<Underlying>(i_value));
    }
    // In line: a dictionary keyed by an enum reads one per pair.
    [[gnu::always_inline]] static bool Read(Reader& io_reader, const Value& i_value, E& o_value)
    {
        ClassView view(io_reader, i_value, kName.m_sName, kName.m_sLibrary);
        const Value* value = view.Find<Underlying>("value__");
        // Read into a local so that o_value changes only after the value and the whole view have
        // passed.
        Underlying raw{};
        if (value == nullptr || !ReadPrimitiveValue(io_reader, *value, raw) || !view.Finish())
        {
            return false;
        }
        // The number is not compared with the enumerators, so a value that none of them names
        // comes through as stored.
        o_value = static_cast<E>(raw);
        return true;
    }
};

template <class X>
struct Codec<std::optional<X>>
{
    // A primitive member is bare bytes with no record in front, which leaves no place to mark it
    // as null.
    static_assert(!Primitive<X>, "a primitive cannot be null in the stream");
    // The spec is that of X itself: the stream declares a nullable member and a required one in
    // the same way, so switching between X and std::optional<X> keeps the layout.
    static MemberSpec BuildSpec() { return Codec<X>::BuildSpec(); }
    static std::string RuntimeName() { return Codec<X>::RuntimeName(); }
    static std::string_view Library() { return Codec<X>::Library(); }
    static void Collect(LibrarySet& io_set) { Codec<X>::Collect(io_set); }
    static void Write(Writer& io_writer, const std::optional<X>& i_value)
    {
        if (i_value)
        {
            // The value lives inside the optional, so a queued reference to it holds as long as
            // the optional is neither reset nor moved.
            Codec<X>::Write(io_writer, *i_value);
        }
        else
        {
            io_writer.Null();
        }
    }
    static bool Read(Reader& io_reader, const Value& i_value, std::optional<X>& o_value)
    {
        if (i_value.m_eKind == Value::EKind::Null)
        {
            o_value.reset();
            return true;
        }
        // The X is created first and then filled in place, so after a failed read the optional is
        // engaged and may hold a partly read value.
        o_value = X{};
        return Codec<X>::Read(io_reader, i_value, *o_value);
    }
};

// Arrays: primitive elements as ArraySinglePrimitive, strings as ArraySingleString, anything
// else as a single-dimension BinaryArray of the element's class.
template <class T>
struct IsStringElement
    : std::bool_constant<std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>>
{
};

template <class T>
struct Codec<std::vector<T>>
{
    static MemberSpec BuildSpec()
    {
        if constexpr (Primitive<T>)
        {
            return PrimitiveSpec(PrimitiveTraits<T>::kType, BinaryType::PrimitiveArray);
        }
        else if constexpr (IsStringElement<T>::value)
        {
            return BareSpec(BinaryType::StringArray);
        }
        else
        {
            // This includes arrays of arrays: std::vector<std::vector<std::int32_t>> is named
            // "System.Int32[][]" and, with its empty library, becomes a system class.
            return ClassSpec(RuntimeName(), Library());
        }
    }
    // Recursive through the element codec, so each level of std::vector adds one pair of brackets.
    // The library remains that of the innermost element.
    static std::string RuntimeName() { return Codec<T>::RuntimeName() + "[]"; }
    static std::string_view Library() { return Codec<T>::Library(); }
    static void Collect(LibrarySet& io_set) { Codec<T>::Collect(io_set); }

    // Takes iterators so that HashSetCodec can write a set as an array without copying it. i_count
    // must equal the number of elements in the range, because it goes into the header before they
    // are visited.
    template <class It>
    static void WriteRange(Writer& io_writer, It i_begin, It i_end, std::size_t i_count, std::int32_t i_id)
    {
        const auto count = static_cast<std::int32_t>(i_count);
        if constexpr (Primitive<T>)
        {
            io_writer.Byte(static_cast<std::uint8_t>(RecordType::ArraySinglePrimitive));
            io_writer.Int32(i_id);
            io_writer.Int32(count);
            io_writer.Byte(static_cast<std::uint8_t>(PrimitiveTraits<T>::kType));
            for (It it = i_begin; it != i_end; ++it)
            {
                // The cast matters for std::vector<bool>, whose iterator yields a proxy object;
                // WritePrimitive would otherwise deduce the proxy's type and not bool.
                WritePrimitive(io_writer, static_cast<T>(*it));
            }
            return;
        }
        else
        {
            if constexpr (IsStringElement<T>::value)
            {
                io_writer.Byte(static_cast<std::uint8_t>(RecordType::ArraySingleString));
                io_writer.Int32(i_id);
                io_writer.Int32(count);
            }
            else
            {
                io_writer.Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
                io_writer.Int32(i_id);
                io_writer.Byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
                // The number of dimensions, followed by the length of that one dimension.
                io_writer.Int32(1);
                io_writer.Int32(count);
                // Non-string elements need their type spelled out in the header; ReadEach compares
                // it with the same spec.
                const MemberSpec& element = SpecOf<T>();
                io_writer.BinaryTypeOf(element);
                io_writer.TypeInfo(element);
            }
            // Neighbouring nulls are counted and written as a single run. {A, null, null, B} goes
            // out as A, a run of 2, B, while the header still says 4.
            std::uint32_t nulls = 0;
            for (It it = i_begin; it != i_end; ++it)
            {
                // Only optional elements can be null. For other element types this test is
                // compiled out and the count stays at zero.
                if constexpr (requires { it->has_value(); })
                {
                    if (!it->has_value())
                    {
                        ++nulls;
                        continue;
                    }
                }
                // The pending run must go out before this element, or the element would be read
                // back at the place of the first null.
                if (nulls != 0)
                {
                    io_writer.NullRun(nulls);
                    nulls = 0;
                }
                // For stored classes that are not value types this adds a reference to the element
                // inside the container, so the container must not be changed before the writer has
                // finished.
                Codec<T>::Write(io_writer, *it);
            }
            // Nulls at the end have no later element to flush them; without this the record would
            // hold fewer elements than its header declares.
            if (nulls != 0)
            {
                io_writer.NullRun(nulls);
            }
        }
    }

    static void WriteRecord(Writer& io_writer, const std::vector<T>& i_value, std::int32_t i_id)
    {
        WriteRange(io_writer, i_value.begin(), i_value.end(), i_value.size(), i_id);
    }
    static void Write(Writer& io_writer, const std::vector<T>& i_value)
    {
        WriteByReference<Codec<std::vector<T>>>(io_writer, i_value);
    }

    static bool Read(Reader& io_reader, const Value& i_value, std::vector<T>& o_value)
    {
        return ReadPrefix(io_reader, i_value, o_value, std::nullopt);
    }

    // Reads the first i_count elements (all when nothing); the rest must be null or default.
    static bool ReadPrefix(Reader& io_reader, const Value& i_value, std::vector<T>& o_value,
                           std::optional<std::uint32_t> i_count)
    {
        // Cleared before any check, so a failed read does not leave the old contents behind; it
        // may leave an empty or partly filled vector.
        o_value.clear();
        if constexpr (Primitive<T>)
        {
            const Record* record = io_reader.ResolveKind(i_value, RecordType::ArraySinglePrimitive, "primitive array");
            if (record == nullptr)
            {
                return false;
            }
            // A List`1 can sit on an array longer than itself: with _size 5 and an array of 8,
            // count is 5 and only the first five elements are decoded.
            const std::uint32_t count = i_count.value_or(record->m_iLength);
            if (record->m_element.m_ePrimitive != PrimitiveTraits<T>::kType || count > record->m_iLength)
            {
                return io_reader.Fail("primitive array of another type or size");
            }
            // Charged before the resize, so a huge declared length runs into the budget before
            // memory is allocated for it.
            if (!io_reader.Spend(count))
            {
                return false;
            }
            o_value.resize(count);
            if constexpr (std::is_same_v<T, char16_t>)
            {
                for (std::uint32_t i = 0; i < count; ++i)
                {
                    // The parser has already split chars into one Value each. With their varying
                    // width, element i cannot be found by multiplying in the raw bytes.
                    o_value[i] = static_cast<char16_t>(io_reader.Doc().GetValue(record->m_iFirstValue + i).m_iBits);
                }
            }
            else
            {
                // Other primitives are decoded straight from the record's bytes, element i
                // starting at i * width. This relies on the parser having stored m_iLength * width
                // bytes, since count is compared with m_iLength only.
                constexpr std::size_t width = PrimitiveSize(PrimitiveTraits<T>::kType);
                const auto* bytes = reinterpret_cast<const std::uint8_t*>(record->m_sBytes.data());
                for (std::uint32_t i = 0; i < count; ++i)
                {
                    std::uint64_t bits = 0;
                    for (std::size_t b = 0; b < width; ++b)
                    {
                        // Assembles little-endian bytes whatever the host's byte order: 34 12
                        // gives 0x34, then 0x34 | 0x12 << 8 = 0x1234.
                        bits |= static_cast<std::uint64_t>(bytes[i * width + b]) << (8 * b);
                    }
                    // Goes through a local because std::vector<bool> has no real bool& to pass as
                    // the output argument.
                    T element{};
                    if (!PrimitiveFromBits(bits, element))
                    {
                        return io_reader.Fail("malformed primitive value");
                    }
                    o_value[i] = element;
                }
            }
            return true;
        }
        else
        {
            // ReadEach learns nothing about the target: the first callback reserves room, the
            // second appends a default element and decodes into it in place.
            return ReadEach(
                io_reader, i_value, i_count, [&o_value](std::uint32_t i_taken) { o_value.reserve(i_taken); },
                [&o_value, &io_reader](const Value& i_element)
                {
                    o_value.emplace_back();
                    return Codec<T>::Read(io_reader, i_element, o_value.back());
                });
        }
    }

    // Reads the first i_count elements of an array of non-primitives (all when nothing): once the
    // array is checked, i_begin learns how many will be taken, then i_read gets each element's value
    // (a null for each null of a run). The rest must be null or default.
    template <class Begin, class ReadOne>
    static bool ReadEach(Reader& io_reader, const Value& i_value, std::optional<std::uint32_t> i_count, Begin&& i_begin,
                         ReadOne&& i_read)
    {
        static_assert(!Primitive<T>);
        // Primitive arrays are excluded above because their elements are mostly raw bytes and not
        // Values that could be handed to i_read.
        const RecordType kind = IsStringElement<T>::value ? RecordType::ArraySingleString : RecordType::BinaryArray;
        const Record* record = io_reader.ResolveKind(i_value, kind, "array");
        if (record == nullptr)
        {
            return false;
        }
        // A string array has no element type to compare, as its record kind already says it. For
        // others the declared type is checked once here, ahead of the elements.
        if (kind == RecordType::BinaryArray && !IsCompatible(SpecOf<T>(), record->m_element))
        {
            return io_reader.Fail("array of another element type");
        }
        const std::uint32_t count = i_count.value_or(record->m_iLength);
        if (count > record->m_iLength)
        {
            return io_reader.Fail("array shorter than its list");
        }
        // The parse has already counted the declared length against the budget.
        i_begin(count);
        std::uint32_t index = 0;
        // v counts stored values and index counts array elements; they part ways when a run covers
        // several. With count 5 and the values A, run of 3, B, v goes 0, 1, 2 while index goes 1,
        // 4, 5.
        for (std::uint32_t v = 0; v < record->m_iValueCount && index < count; ++v)
        {
            const Value& element = io_reader.Doc().GetValue(record->m_iFirstValue + v);
            // The number of nulls this value stands for: the length of a run, 1 for a single null,
            // and 0 for a real element.
            const std::uint64_t nulls = element.m_eKind == Value::EKind::NullRun ? element.m_iBits
                                        : element.m_eKind == Value::EKind::Null  ? 1
                                                                                 : 0;
            if (nulls != 0)
            {
                // A run may reach past the elements wanted. With count 4, index 2 and a run of 6,
                // only 2 nulls are taken and the loop ends.
                const auto take = static_cast<std::uint32_t>(std::min<std::uint64_t>(nulls, count - index));
                // The whole share of the run is paid for before the first callback, since a few
                // bytes in the stream can stand for a very large number of elements.
                if (!io_reader.Spend(take))
                {
                    return false;
                }
                // A default-constructed Value acts as the null handed to i_read, so a type that
                // cannot be null rejects it in its own codec.
                const Value null;
                for (std::uint32_t i = 0; i < take; ++i)
                {
                    if (!i_read(null))
                    {
                        return false;
                    }
                }
                index += take;
                continue;
            }
            // Paid for before decoding; whatever the element itself contains is charged separately
            // by its codec.
            if (!io_reader.Spend(1) || !i_read(element))
            {
                return false;
            }
            ++index;
        }
        return true;
    }
};

template <class T>
struct Codec<List<T>>
{
    // For List<std::int32_t> the name is "System.Collections.Generic.List`1[[System.Int32, " plus
    // kSystemLibrary plus "]]". Read compares against this text, so a change in an element's name
    // or library also changes the name of its lists.
    static std::string Name() { return "System.Collections.Generic.List`1[[" + QualifiedName<T>() + "]]"; }
    static const ClassLayout& Layout()
    {
        static const ClassLayout s_layout = []
        {
            ClassLayout layout;
            layout.m_sName = Name();
            layout.m_memberNames = {"_items", "_size", "_version"};
            // This order has to match the order in which WriteRecord emits the values, because
            // nothing checks it here as MemberWriter does for stored classes.
            layout.m_members = {SpecOf<std::vector<T>>(), SpecOf<std::int32_t>(), SpecOf<std::int32_t>()};
            return layout;
        }();
        return s_layout;
    }
    static MemberSpec BuildSpec() { return ClassSpec(Name(), {}); }
    static std::string RuntimeName() { return Name(); }
    static std::string_view Library() { return {}; }
    static void Collect(LibrarySet& io_set) { Codec<T>::Collect(io_set); }
    static void Write(Writer& io_writer, const List<T>& i_value)
    {
        WriteByReference<Codec<List<T>>>(io_writer, i_value);
    }
    static void WriteRecord(Writer& io_writer, const List<T>& i_value, std::int32_t i_id)
    {
        io_writer.BeginClass(Layout(), i_id);
        // The list is passed as its base class, so the queued array record points at the list
        // itself and not at a copy.
        Codec<std::vector<T>>::Write(io_writer, i_value);
        // The array is written without spare room, so _size equals its length; streams with a
        // longer array are handled when reading.
        io_writer.Int32(static_cast<std::int32_t>(i_value.size()));
        // _version is the runtime's counter of changes to a list. A list just loaded has no
        // enumerators to invalidate, so zero will do, and Read only requires the member to be
        // present.
        io_writer.Int32(0);
    }
    static bool Read(Reader& io_reader, const Value& i_value, List<T>& o_value)
    {
        const ClassLayout& layout = Layout();
        ClassView view(io_reader, i_value, layout.m_sName, {});
        const Value* items = view.Find("_items", layout.m_members[0]);
        const Value* size = view.Find("_size", layout.m_members[1]);
        const Value* version = view.Find("_version", layout.m_members[2]);
        std::int32_t count = 0;
        if (items == nullptr || size == nullptr || version == nullptr || !view.Finish() ||
            !ReadPrimitiveValue(io_reader, *size, count))
        {
            return false;
        }
        // Tested before the cast below, which would turn -1 into 4294967295.
        if (count < 0)
        {
            return io_reader.Fail("negative list size");
        }
        return Codec<std::vector<T>>::ReadPrefix(io_reader, *items, o_value, static_cast<std::uint32_t>(count));
    }
};

// Size of the runtime's hash table for a count: the smallest of its primes not below the count.
std::int32_t HashSizeFor(std::size_t i_count);

// Comparer class names the runtime records for a key type.
template <class K>
std::string ComparerName()
{
    // Only one name is chosen for writing, by whether the key is an enum; ReadComparer accepts
    // more than this one.
    const std::string kind = StoredEnum<K> ? "EnumEqualityComparer" : "GenericEqualityComparer";
    return "System.Collections.Generic." + kind + "`1[[" + QualifiedName<K>() + "]]";
}

// Only checks that the comparer is one of the default kinds; nothing of it is kept, because the
// C++ container brings its own. Some other comparer could treat different keys as equal, so it
// fails the read.
template <class K>
bool ReadComparer(Reader& io_reader, const Value& i_value)
{
    if (i_value.m_eKind == Value::EKind::Null)
    {
        return true;
    }
    // The runtimes record one of these comparers, depending on the key type and version.
    static const std::array<std::string, 3> s_names = []
    {
        // Built once per key type, since the names are the same for every collection with that
        // key.
        const std::string suffix = "EqualityComparer`1[[" + QualifiedName<K>() + "]]";
        return std::array<std::string, 3>{"System.Collections.Generic.Generic" + suffix,
                                          "System.Collections.Generic.Enum" + suffix,
                                          "System.Collections.Generic.Object" + suffix};
    }();
    std::optional<std::uint32_t> index;
    if (!io_reader.Resolve(i_value, index))
    {
        return false;
    }
    for (const std::string& name : s_names)
    {
        if (io_reader.IsClass(io_reader.Doc().GetRecord(*index), name, {}))
        {
            // The comparer is expected to have no data: no member is looked up before Finish.
            ClassView view(io_reader, i_value, name, {});
            return view.Finish();
        }
    }
    return io_reader.Fail("unexpected comparer");
}

// The layout has a name but no members, so the class header alone is the complete record.
template <class K>
const ClassLayout& ComparerLayout()
{
    static const ClassLayout s_layout = []
    {
        ClassLayout layout;
        layout.m_sName = ComparerName<K>();
        return layout;
    }();
    return s_layout;
}

// Writes the runtime's Version, Comparer and size members of a hashed collection.
template <class K>
void WriteHashHeader(Writer& io_writer, std::size_t i_count)
{
    // Version gets the element count, as if each element had been added once to a new collection.
    io_writer.Int32(static_cast<std::int32_t>(i_count));
    // The record depends only on the key type, so no object is passed and the function ignores its
    // pointer.
    io_writer.Reference([](Writer& io_deferred, const void*, std::int32_t i_id)
                        { io_deferred.BeginClass(ComparerLayout<K>(), i_id); },
                        nullptr);
    // Zero goes together with the layout that has no element member: callers choose that layout
    // for the same empty collection.
    io_writer.Int32(i_count == 0 ? 0 : HashSizeFor(i_count));
}

// Reads the Version, Comparer and size members; answers whether the element member is expected.
template <class K>
bool ReadHashHeader(ClassView& io_view, const char* i_sizeName)
{
    // True means that all three members were present and valid, and zero is a valid size. The
    // numbers themselves are dropped; whether an element member must follow is decided by the
    // callers from MemberCount().
    Reader& reader = io_view.GetReader();
    const Value* version = io_view.Find("Version", SpecOf<std::int32_t>());
    static const MemberSpec s_comparer = ClassSpec(ComparerName<K>(), {});
    const Value* comparer = io_view.Find("Comparer", s_comparer);
    const Value* size = io_view.Find(i_sizeName, SpecOf<std::int32_t>());
    std::int32_t value = 0;
    return version != nullptr && comparer != nullptr && size != nullptr && ReadComparer<K>(reader, *comparer) &&
           ReadPrimitiveValue(reader, *version, value) && ReadPrimitiveValue(reader, *size, value) &&
           (value >= 0 || reader.Fail("negative hash size"));
}

// Unlike the std::pair inside a map, the key is not const, so it can be filled by a read and then
// moved into the map.
template <class K, class V>
struct KeyValuePair
{
    K m_key{};
    V m_value{};
};

template <class K, class V>
struct Codec<KeyValuePair<K, V>>
{
    static std::string Name()
    {
        return "System.Collections.Generic.KeyValuePair`2[[" + QualifiedName<K>() + "],[" + QualifiedName<V>() + "]]";
    }
    static const ClassLayout& Layout()
    {
        static const ClassLayout s_layout = []
        {
            ClassLayout layout;
            layout.m_sName = Name();
            layout.m_memberNames = {"key", "value"};
            layout.m_members = {SpecOf<K>(), SpecOf<V>()};
            return layout;
        }();
        return s_layout;
    }
    static MemberSpec BuildSpec() { return ClassSpec(Name(), {}); }
    static std::string RuntimeName() { return Name(); }
    static std::string_view Library() { return {}; }
    static void Collect(LibrarySet& io_set)
    {
        Codec<K>::Collect(io_set);
        Codec<V>::Collect(io_set);
    }
    // Works on the map's own std::pair. Copying it into a KeyValuePair first would leave queued
    // references to the key or value pointing at a temporary.
    template <class Pair>
    static void WritePair(Writer& io_writer, const Pair& i_pair)
    {
        // The pair is a struct in the runtime, so its record is written inside the array and takes
        // an id of its own.
        io_writer.BeginClass(Layout(), io_writer.NextId());
        Codec<K>::Write(io_writer, i_pair.first);
        Codec<V>::Write(io_writer, i_pair.second);
    }
    static void Write(Writer& io_writer, const KeyValuePair<K, V>& i_pair)
    {
        io_writer.BeginClass(Layout(), io_writer.NextId());
        Codec<K>::Write(io_writer, i_pair.m_key);
        Codec<V>::Write(io_writer, i_pair.m_value);
    }
    static bool Read(Reader& io_reader, const Value& i_value, KeyValuePair<K, V>& o_pair)
    {
        return ReadAs(io_reader, i_value, Layout().m_sName, o_pair);
    }
    // Read with the layout's name, which a loop over pairs looks up once; in line in that loop.
    [[gnu::always_inline]] static bool ReadAs(Reader& io_reader, const Value& i_value, const std::string& i_name,
                                              KeyValuePair<K, V>& o_pair)
    {
        ClassView view(io_reader, i_value, i_name, {});
        const Value* key = view.Find<K>("key");
        const Value* value = view.Find<V>("value");
        // Both members are located and the view finished before anything is decoded, so a pair of
        // the wrong shape costs no work on its contents.
        return key != nullptr && value != nullptr && view.Finish() && Codec<K>::Read(io_reader, *key, o_pair.m_key) &&
               Codec<V>::Read(io_reader, *value, o_pair.m_value);
    }
};

// Shared by the ordered and the hashed map. The stream form depends only on K and V; Map just
// supplies the iteration order and the way to insert.
template <class Map, class K, class V>
struct DictionaryCodec
{
    using Pair = KeyValuePair<K, V>;
    static std::string Name()
    {
        return "System.Collections.Generic.Dictionary`2[[" + QualifiedName<K>() + "],[" + QualifiedName<V>() + "]]";
    }
    // A dictionary that never held entries has no pairs member, as the runtime writes it.
    static const ClassLayout& Layout(bool i_withPairs)
    {
        // Index 0 is the layout for an empty map, index 1 the one with pairs. Both carry the same
        // class name, so Read can take the name from either.
        static const auto s_layouts = []
        {
            std::array<ClassLayout, 2> layouts;
            for (ClassLayout& layout : layouts)
            {
                layout.m_sName = Name();
                layout.m_memberNames = {"Version", "Comparer", "HashSize"};
                layout.m_members = {SpecOf<std::int32_t>(), ClassSpec(ComparerName<K>(), {}), SpecOf<std::int32_t>()};
            }
            layouts[1].m_memberNames.push_back("KeyValuePairs");
            layouts[1].m_members.push_back(SpecOf<std::vector<Pair>>());
            return layouts;
        }();
        return s_layouts[i_withPairs ? 1 : 0];
    }
    static MemberSpec BuildSpec() { return ClassSpec(Name(), {}); }
    static std::string RuntimeName() { return Name(); }
    static std::string_view Library() { return {}; }
    static void Collect(LibrarySet& io_set) { Codec<Pair>::Collect(io_set); }
    static void Write(Writer& io_writer, const Map& i_map) { WriteByReference<DictionaryCodec>(io_writer, i_map); }
    static void WriteRecord(Writer& io_writer, const Map& i_map, std::int32_t i_id)
    {
        // The layout must be chosen by the same test that guards the pairs reference below;
        // otherwise the record would promise a member that is not there, or the reverse.
        io_writer.BeginClass(Layout(!i_map.empty()), i_id);
        WriteHashHeader<K>(io_writer, i_map.size());
        if (!i_map.empty())
        {
            // The map's address is passed on, not that of a pairs array, since no such array
            // exists in memory; WritePairs produces it from the map.
            io_writer.Reference([](Writer& io_deferred, const void* i_object, std::int32_t i_pairsId)
                                { WritePairs(io_deferred, *static_cast<const Map*>(i_object), i_pairsId); },
                                &i_map);
        }
    }
    // Repeats the array header of WriteRange because a map's elements are std::pair and not Pair.
    // Pairs follow the map's iteration order, so a std::map gives sorted output while a hashed map
    // may order equal contents differently.
    static void WritePairs(Writer& io_writer, const Map& i_map, std::int32_t i_id)
    {
        io_writer.Byte(static_cast<std::uint8_t>(RecordType::BinaryArray));
        io_writer.Int32(i_id);
        io_writer.Byte(static_cast<std::uint8_t>(BinaryArrayType::Single));
        io_writer.Int32(1);
        io_writer.Int32(static_cast<std::int32_t>(i_map.size()));
        const MemberSpec& element = SpecOf<Pair>();
        io_writer.BinaryTypeOf(element);
        io_writer.TypeInfo(element);
        // Taken by reference: values written later are found through their addresses inside the
        // map's nodes.
        for (const auto& pair : i_map)
        {
            Codec<Pair>::WritePair(io_writer, pair);
        }
    }
    static bool Read(Reader& io_reader, const Value& i_value, Map& o_map)
    {
        o_map.clear();
        ClassView view(io_reader, i_value, Layout(true).m_sName, {});
        if (!view.Ok() || !ReadHashHeader<K>(view, "HashSize"))
        {
            return false;
        }
        // With exactly three members there is only the header, so the pairs may be absent. With
        // any other count they are required and their absence is an error.
        const Value* pairs = view.Find("KeyValuePairs", SpecOf<std::vector<Pair>>(), view.MemberCount() == 3);
        if (!view.Finish() || pairs == nullptr)
        {
            // No pairs and no error means an empty dictionary, which succeeds with o_map cleared;
            // in the other cases the recorded error decides.
            return !io_reader.Failed();
        }
        // Each pair goes straight into the map, read in line in the loop over the elements; a repeated
        // key fails the read once every pair has read.
        bool repeated = false;
        // Fetched once ahead of the loop, so ReadAs does not go through the static's
        // initialization check for every pair.
        const std::string& pairName = Codec<Pair>::Layout().m_sName;
        const bool read = Codec<std::vector<Pair>>::ReadEach(
            io_reader, *pairs, std::nullopt, [](std::uint32_t) {},
            [&](const Value& i_element) __attribute__((always_inline)) {
                Pair entry;
                if (!Codec<Pair>::ReadAs(io_reader, i_element, pairName, entry))
                {
                    return false;
                }
                if constexpr (requires {
                                  o_map.emplace_hint(o_map.end(), std::move(entry.m_key), std::move(entry.m_value));
                              })
                {
                    // Keys mostly come in order: placed at the end, an ordered map compares once.
                    const std::size_t size = o_map.size();
                    // emplace_hint returns an iterator that does not tell whether anything was
                    // inserted, so the size is compared instead: a map that had 3 entries and
                    // still has 3 already held the key. The first value stays in place.
                    o_map.emplace_hint(o_map.end(), std::move(entry.m_key), std::move(entry.m_value));
                    repeated = repeated || o_map.size() == size;
                }
                else
                {
                    // The insertion stands on the left of || so that it still runs after a repeat
                    // has been seen.
                    repeated = !o_map.emplace(std::move(entry.m_key), std::move(entry.m_value)).second || repeated;
                }
                return true;
            });
        // The duplicate is reported only when every pair was read, so an earlier error is not
        // replaced. After a failure o_map holds the entries read so far.
        return read && (!repeated || io_reader.Fail("duplicate dictionary key"));
    }
};

// The comparator does not appear in the stream, but it sets the order of the pairs written and
// decides which keys count as repeated when reading.
template <class K, class V, class C, class A>
struct Codec<std::map<K, V, C, A>> : DictionaryCodec<std::map<K, V, C, A>, K, V>
{
};

// The hash and equality functions stay out of the stream as well; the comparer recorded there is
// derived from the key type alone.
template <class K, class V, class H, class E, class A>
struct Codec<std::unordered_map<K, V, H, E, A>> : DictionaryCodec<std::unordered_map<K, V, H, E, A>, K, V>
{
};

// Follows DictionaryCodec with the same three-member header, but the elements are a plain array of
// T, so the vector codec does the work in both directions.
template <class Set, class T>
struct HashSetCodec
{
    static std::string Name() { return "System.Collections.Generic.HashSet`1[[" + QualifiedName<T>() + "]]"; }
    static const ClassLayout& Layout(bool i_withElements)
    {
        static const auto s_layouts = []
        {
            std::array<ClassLayout, 2> layouts;
            for (ClassLayout& layout : layouts)
            {
                layout.m_sName = Name();
                // The runtime keeps HashSet`1 in another library than Dictionary`2, so unlike the
                // dictionary it is not written as a system class, and Read and Collect have to
                // name the library too.
                layout.m_sLibrary = kSystemCoreLibrary;
                layout.m_memberNames = {"Version", "Comparer", "Capacity"};
                layout.m_members = {SpecOf<std::int32_t>(), ClassSpec(ComparerName<T>(), {}), SpecOf<std::int32_t>()};
            }
            layouts[1].m_memberNames.push_back("Elements");
            layouts[1].m_members.push_back(SpecOf<std::vector<T>>());
            return layouts;
        }();
        return s_layouts[i_withElements ? 1 : 0];
    }
    static MemberSpec BuildSpec() { return ClassSpec(Name(), kSystemCoreLibrary); }
    static std::string RuntimeName() { return Name(); }
    static std::string_view Library() { return kSystemCoreLibrary; }
    static void Collect(LibrarySet& io_set)
    {
        io_set.Add(kSystemCoreLibrary);
        Codec<T>::Collect(io_set);
    }
    static void Write(Writer& io_writer, const Set& i_set) { WriteByReference<HashSetCodec>(io_writer, i_set); }
    static void WriteRecord(Writer& io_writer, const Set& i_set, std::int32_t i_id)
    {
        // As with dictionaries, this choice and the test before the elements reference must agree.
        io_writer.BeginClass(Layout(!i_set.empty()), i_id);
        WriteHashHeader<T>(io_writer, i_set.size());
        if (!i_set.empty())
        {
            io_writer.Reference(
                [](Writer& io_deferred, const void* i_object, std::int32_t i_elementsId)
                {
                    const Set& set = *static_cast<const Set*>(i_object);
                    // Elements are written straight from the set's nodes, and the record has the
                    // form of an ordinary T[].
                    Codec<std::vector<T>>::WriteRange(io_deferred, set.begin(), set.end(), set.size(), i_elementsId);
                },
                &i_set);
        }
    }
    static bool Read(Reader& io_reader, const Value& i_value, Set& o_set)
    {
        o_set.clear();
        ClassView view(io_reader, i_value, Layout(true).m_sName, kSystemCoreLibrary);
        if (!view.Ok() || !ReadHashHeader<T>(view, "Capacity"))
        {
            return false;
        }
        // Three members mean that the set was stored without elements; any other count makes
        // Elements mandatory.
        const Value* elements = view.Find("Elements", SpecOf<std::vector<T>>(), view.MemberCount() == 3);
        if (!view.Finish() || elements == nullptr)
        {
            return !io_reader.Failed();
        }
        // Elements of a set are const once inserted, so they are decoded in a vector first and
        // then moved in.
        std::vector<T> items;
        if (!Codec<std::vector<T>>::Read(io_reader, *elements, items))
        {
            return false;
        }
        for (T& item : items)
        {
            // Stops at the first repeat, leaving the elements inserted before it in o_set.
            if (!o_set.insert(std::move(item)).second)
            {
                return io_reader.Fail("duplicate set element");
            }
        }
        return true;
    }
};

template <class T, class C, class A>
struct Codec<std::set<T, C, A>> : HashSetCodec<std::set<T, C, A>, T>
{
};

template <class T, class H, class E, class A>
struct Codec<std::unordered_set<T, H, E, A>> : HashSetCodec<std::unordered_set<T, H, E, A>, T>
{
};

template <class T>
struct Codec<ObjectArray<T>>
{
    // The spec has no element type, because object[] may hold anything. Each slot therefore has to
    // identify its own contents.
    static MemberSpec BuildSpec() { return BareSpec(BinaryType::ObjectArray); }
    static std::string RuntimeName() { return "System.Object[]"; }
    static std::string_view Library() { return {}; }
    static void Collect(LibrarySet& io_set) { Codec<T>::Collect(io_set); }
    static void Write(Writer& io_writer, const ObjectArray<T>& i_value)
    {
        WriteByReference<Codec<ObjectArray<T>>>(io_writer, i_value);
    }
    static void WriteRecord(Writer& io_writer, const ObjectArray<T>& i_value, std::int32_t i_id)
    {
        io_writer.Byte(static_cast<std::uint8_t>(RecordType::ArraySingleObject));
        io_writer.Int32(i_id);
        io_writer.Int32(static_cast<std::int32_t>(i_value.size()));
        // Nulls are gathered into runs as in the vector codec: {null, null, 7} becomes a run of 2
        // and then the value.
        std::uint32_t nulls = 0;
        for (const std::optional<T>& element : i_value)
        {
            if (!element)
            {
                ++nulls;
                continue;
            }
            if (nulls != 0)
            {
                io_writer.NullRun(nulls);
                nulls = 0;
            }
            if constexpr (Primitive<T>)
            {
                // Without a declared element type a bare number could not be decoded, so a
                // primitive is preceded by a record type and its type code. An std::int32_t thus
                // takes 2 + 4 = 6 bytes; other values bring their own record.
                io_writer.Byte(static_cast<std::uint8_t>(RecordType::MemberPrimitiveTyped));
                io_writer.Byte(static_cast<std::uint8_t>(PrimitiveTraits<T>::kType));
            }
            Codec<T>::Write(io_writer, *element);
        }
        // Closes a run that reaches the end of the array, so the slots add up to the size in the
        // header.
        if (nulls != 0)
        {
            io_writer.NullRun(nulls);
        }
    }
    static bool Read(Reader& io_reader, const Value& i_value, ObjectArray<T>& o_value)
    {
        o_value.clear();
        const Record* record = io_reader.ResolveKind(i_value, RecordType::ArraySingleObject, "object array");
        if (record == nullptr)
        {
            return false;
        }
        for (std::uint32_t v = 0; v < record->m_iValueCount; ++v)
        {
            const Value& element = io_reader.Doc().GetValue(record->m_iFirstValue + v);
            const std::uint64_t nulls = element.m_eKind == Value::EKind::NullRun ? element.m_iBits
                                        : element.m_eKind == Value::EKind::Null  ? 1
                                                                                 : 0;
            // A run is charged by its length, not as one value, and before the resize below, so a
            // short stream cannot ask for a vast array beyond the budget.
            if (!io_reader.Spend(nulls == 0 ? 1 : nulls))
            {
                return false;
            }
            if (nulls != 0)
            {
                // The added optionals are empty, which is how null slots are represented.
                o_value.resize(o_value.size() + nulls);
                continue;
            }
            // The slot is engaged with a default T first, so the element is decoded in place; if
            // that fails, this last slot remains with whatever was read.
            o_value.emplace_back(T{});
            // A slot holding another type fails the whole array: a primitive must match T's type
            // code, and a class is checked by its own codec.
            if (!Codec<T>::Read(io_reader, element, *o_value.back()))
            {
                return false;
            }
        }
        return true;
    }
};

} // namespace engine::nrbf
