/*
 * Tests what the reader accepts and, above all, what it must refuse with an error text. The input
 * comes from stored fixtures, from real output that is cut or patched, and from the Stream
 * builder, which writes records byte by byte. Some tests go through Deserialize, which also
 * matches classes and members against a C++ type. Others stop at Document::Parse, where element
 * and depth limits can be set directly. Many refusals are paired with a similar stream that must
 * read, so a reader that rejects everything would not pass.
 */
#include "NrbfTestTypes.h"
#include "engine/nrbf/Nrbf.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>

// The reader refuses anything but the records and classes it was asked for, cleanly.
namespace
{

using Bytes = std::vector<std::uint8_t>;
using skillet_test::ConformanceRecord;

// A file that cannot be opened gives an empty vector and no error, so callers have to notice that
// themselves. Binary mode keeps the bytes free of line-ending conversion.
Bytes ReadFixture(const std::string& i_name)
{
    std::ifstream in(std::string(SKILLET_TEST_FIXTURES) + "/nrbf/" + i_name, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The smallest recursive class: its one member is an array of its own type. Stream::NodeClass
// writes the same class and member names by hand, so the two must change together.
struct Node
{
    static constexpr engine::nrbf::TypeName NrbfType{"Test.Node", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_children", m_children);
    }
    std::vector<Node> m_children;
};

// Hand-made streams.
struct Stream
{
    Bytes m_bytes;
    // Keeps the low eight bits. Like the other builders it returns the stream, so a chain of calls
    // reads in the order of the bytes.
    Stream& U8(int i_value)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(i_value));
        return *this;
    }
    // Writes four bytes, lowest first. The wide parameter also takes values such as -1, whose low
    // 32 bits become FF FF FF FF, while 100 becomes 64 00 00 00.
    Stream& I32(std::int64_t i_value)
    {
        for (int i = 0; i < 4; ++i)
        {
            U8(static_cast<int>((static_cast<std::uint64_t>(i_value) >> (8 * i)) & 0xFF));
        }
        return *this;
    }
    // The format stores string lengths in groups of seven bits. A single length byte is therefore
    // right only for texts of up to 127 bytes, which the names used here must respect.
    Stream& Str(std::string_view i_text)
    {
        U8(static_cast<int>(i_text.size()));
        m_bytes.insert(m_bytes.end(), i_text.begin(), i_text.end());
        return *this;
    }
    // Record kind 0, the root's id, a header id of -1 and version 1.0: 17 bytes in all. The root
    // defaults to object 1, so most streams give that id to their first object.
    Stream& Header(int i_root = 1) { return U8(0).I32(i_root).I32(-1).I32(1).I32(0); }
    // The class and array records below name library 100, so a stream that uses them needs this
    // record first.
    Stream& Library(int i_id = 100) { return U8(12).I32(i_id).Str(engine::nrbf::kGameLibrary); }
    // A class record with its full description: one member, m_children, typed as an array of
    // Test.Node from library 100. It ends where the member's value belongs, so the next call must
    // supply that: a reference, a null or an inline array.
    Stream& NodeClass(int i_id)
    {
        return U8(5).I32(i_id).Str("Test.Node").I32(1).Str("m_children").U8(4).Str("Test.Node[]").I32(100).I32(100);
    }
    // A further object of a class already described: only its own id and the id of the object that
    // carried the description. Its member value must follow here too.
    Stream& NodeAgain(int i_id, int i_meta = 1) { return U8(1).I32(i_id).I32(i_meta); }
    // A one-dimensional array of Test.Node with zero-based indexes. Only the head is written; the
    // caller adds i_length items after it, or fewer when the stream is meant to be wrong.
    Stream& NodeArray(int i_id, int i_length)
    {
        return U8(7).I32(i_id).U8(0).I32(1).I32(i_length).U8(4).Str("Test.Node").I32(100);
    }
    Stream& Ref(int i_id) { return U8(9).I32(i_id); }
    Stream& End() { return U8(11); }
};

// A refusal counts only if it gives a reason: no value and an error text. A crash or a silent
// failure does not pass.
template <class T>
bool FailsCleanly(const Bytes& i_bytes)
{
    std::string error;
    const auto value = engine::nrbf::Deserialize<T>(i_bytes, &error);
    return !value.has_value() && !error.empty();
}

TEST(NrbfGolden, FixturesPinTheFormat)
{
    // What we write is pinned byte for byte; what Mono's BinaryFormatter wrote reads back.
    const auto ours = engine::nrbf::Serialize(skillet_test::MakeConformanceRecord());
    ASSERT_TRUE(ours);
    // Any change to the written bytes fails here, even one that our own reader would still
    // understand.
    EXPECT_EQ(*ours, ReadFixture("conformance-ours.bin"));

    std::string error;
    const auto mono = engine::nrbf::Deserialize<ConformanceRecord>(ReadFixture("conformance-mono.bin"), &error);
    ASSERT_TRUE(mono) << error;
    EXPECT_EQ(*mono, skillet_test::MakeConformanceRecord());
}

TEST(NrbfStrictReader, EveryTruncationFails)
{
    for (const char* name : {"conformance-mono.bin", "conformance-ours.bin"})
    {
        const Bytes full = ReadFixture(name);
        // Without this check a missing fixture would skip the loop below and the test would pass.
        ASSERT_FALSE(full.empty());
        // Runs from an empty stream up to one that lacks only its last byte, so a missing end
        // record is refused as well.
        for (std::size_t length = 0; length < full.size(); ++length)
        {
            const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_TRUE(FailsCleanly<ConformanceRecord>(cut)) << name << " cut at " << length;
        }
    }
}

TEST(NrbfStrictReader, BitFlipsNeverCrash)
{
    // A flipped value bit may still give a valid record; a flipped structure bit must fail with
    // a reason. Either way nothing is read out of bounds (the sanitizers watch).
    const Bytes full = ReadFixture("conformance-mono.bin");
    std::size_t failures = 0;
    for (std::size_t at = 0; at < full.size(); ++at)
    {
        Bytes flipped = full;
        // Flips one bit per byte and moves on by one bit each time: bit 0 of byte 0, bit 1 of byte
        // 1, and bit 0 again at byte 8.
        flipped[at] ^= static_cast<std::uint8_t>(1u << (at % 8));
        std::string error;
        const auto value = engine::nrbf::Deserialize<ConformanceRecord>(flipped, &error);
        if (!value)
        {
            EXPECT_FALSE(error.empty()) << "flip at " << at;
            ++failures;
        }
    }
    // More than half of the flips must be noticed, so a reader that lets damaged structure through
    // fails. An empty fixture fails too, since 0 is not greater than 0.
    EXPECT_GT(failures, full.size() / 2);
}

TEST(NrbfStrictReader, RefusesMalformedStreams)
{
    // Each array is written inline as the member of the node before it: node 1 holds array 2,
    // which holds node 3, which holds array 4, and so on. A reader that recurses without a limit
    // would use up its stack.
    Stream deepInline;
    deepInline.Header().Library().NodeClass(1);
    for (int depth = 0; depth < 10'000; ++depth)
    {
        deepInline.NodeArray(2 * depth + 2, 1).NodeAgain(2 * depth + 3);
    }

    // Thirty levels whose arrays each name the next node twice: 2^30 paths over 60 records.
    Stream shared;
    // Level 0 writes array 2 with two references to node 3, and node 3 refers to array 4; level 29
    // ends by naming array 62, which is empty. Node holds its children by value, so every path
    // would become a separate copy, although the stream itself is small.
    shared.Header().Library().NodeClass(1).Ref(2);
    for (int level = 0; level < 30; ++level)
    {
        const int array = 2 * level + 2;
        const int next = array + 1;
        shared.NodeArray(array, 2).Ref(next).Ref(next).NodeAgain(next).Ref(array + 2);
    }
    shared.NodeArray(62, 0).End();

    // Each entry is a short stream named after its defect. For example, the string past the end
    // claims 0x7F, or 127, bytes, but only the letter and the end record follow. The primitive
    // array claims 2,147,483,647 Int32 items, about 8 GiB, in a stream of 28 bytes, so a stored
    // length must not be trusted for an allocation.
    const struct
    {
        const char* m_sName;
        Bytes m_bytes;
    } cases[] = {
        {"zero-length", {}},
        {"no header", Stream().U8(11).m_bytes},
        {"wrong version", Stream().U8(0).I32(1).I32(-1).I32(2).I32(0).End().m_bytes},
        {"no message end", Stream().Header().Library().NodeClass(1).NodeArray(2, 0).m_bytes},
        {"unknown record kind", Stream().Header().U8(21).End().m_bytes},
        {"untyped class record",
         Stream().Header().Library().U8(3).I32(1).Str("Test.Node").I32(0).I32(100).End().m_bytes},
        {"root missing", Stream().Header(7).Library().NodeClass(1).NodeArray(2, 0).End().m_bytes},
        {"unknown library", Stream().Header().NodeClass(1).NodeArray(2, 0).End().m_bytes},
        {"duplicate id", Stream().Header().Library().NodeClass(1).Ref(1).NodeArray(1, 0).End().m_bytes},
        {"unresolved reference", Stream().Header().Library().NodeClass(1).Ref(9).End().m_bytes},
        {"reference at top level", Stream().Header().Library().Ref(1).End().m_bytes},
        {"null run outside an array", Stream().Header().Library().NodeClass(1).U8(13).U8(2).End().m_bytes},
        {"null run past the array",
         Stream().Header().Library().NodeClass(1).Ref(2).NodeArray(2, 2).U8(13).U8(3).End().m_bytes},
        {"string past the end", Stream().Header().U8(6).I32(1).U8(0x7F).U8('a').End().m_bytes},
        {"2^31 primitive items in a tiny file", Stream().Header().U8(15).I32(1).I32(0x7FFFFFFF).U8(8).End().m_bytes},
        {"2^31 null items in a tiny file",
         Stream().Header().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End().m_bytes},
        {"negative length", Stream().Header().U8(15).I32(1).I32(-1).U8(8).End().m_bytes},
        {"members beyond the stream",
         Stream().Header().Library().U8(5).I32(1).Str("Test.Node").I32(0x40000000).End().m_bytes},
        {"data after the end", Stream().Header().Library().NodeClass(1).Ref(2).NodeArray(2, 0).End().U8(0).m_bytes},
        {"10,000 nested records", deepInline.End().m_bytes},
        {"reference cycle", Stream().Header().Library().NodeClass(1).Ref(2).NodeArray(2, 1).Ref(1).End().m_bytes},
        {"shared references", shared.m_bytes},
    };
    for (const auto& test : cases)
    {
        // Only a refusal with some reason is required here; the exact wording is pinned in later
        // tests.
        EXPECT_TRUE(FailsCleanly<Node>(test.m_bytes)) << test.m_sName;
    }
    // The well-formed form of the same records reads.
    const Bytes good = Stream()
                           .Header()
                           .Library()
                           .NodeClass(1)
                           .Ref(2)
                           .NodeArray(2, 1)
                           .NodeAgain(3)
                           .Ref(4)
                           .NodeArray(4, 0)
                           .End()
                           .m_bytes;
    std::string error;
    const auto node = engine::nrbf::Deserialize<Node>(good, &error);
    ASSERT_TRUE(node) << error;
    // Node 1 refers to array 2, whose single item is node 3, and that node refers to the empty
    // array 4. The root therefore has exactly one child.
    ASSERT_EQ(node->m_children.size(), 1u);
}

TEST(NrbfStrictReader, ParsingChargesEveryRecordStringAndMemberSlot)
{
    // Top-level strings cost a record and a string each; repeated class records a record and a
    // member slot each.
    const auto strings = [](int i_count)
    {
        Stream stream;
        stream.Header();
        for (int id = 1; id <= i_count; ++id)
        {
            stream.U8(6).I32(id).Str("");
        }
        return stream.End().m_bytes;
    };
    const auto nodes = [](int i_count)
    {
        Stream stream;
        // The first node carries the class description and a null member. The loop starts at id 2,
        // so i_count is the total number of nodes.
        stream.Header().Library().NodeClass(1).U8(10);
        for (int id = 2; id <= i_count; ++id)
        {
            stream.NodeAgain(id).U8(10);
        }
        return stream.End().m_bytes;
    };
    engine::nrbf::ReadLimits limits;
    // The strings hit the limit exactly: 50 cost 100 and fit, 51 cost 102 and do not. By the same
    // count 45 class records take 90, which leaves 10 for the library and the class description,
    // while 60 take 120.
    limits.m_iMaxElements = 100;
    const struct
    {
        const char* m_sName;
        Bytes m_bytes;
        bool m_bFits;
    } cases[] = {
        {"50 strings", strings(50), true},
        {"51 strings", strings(51), false},
        {"45 class records", nodes(45), true},
        {"60 class records", nodes(60), false},
    };
    for (const auto& c : cases)
    {
        std::string error;
        const bool bParsed = engine::nrbf::Document::Parse(c.m_bytes, limits, error).has_value();
        EXPECT_EQ(bParsed, c.m_bFits) << c.m_sName << ": " << error;
        if (!c.m_bFits)
        {
            // The text is compared so that a stream refused for another reason does not count as a
            // budget failure.
            EXPECT_EQ(error, "too many elements") << c.m_sName;
        }
    }
}

TEST(NrbfStrictReader, RepeatedRecordsAndReferencesKeepEveryCheck)
{
    // Test.Cell holds an Int32 and a Boolean; records after the first name its description by id, at the
    // top level or, after two at the top level, as array elements. Arrays may also hold references.
    const auto cell = [](Stream& io_stream, int i_id, int i_covered)
    {
        // Only id 1 writes the description: two primitive members, with code 8 for Int32 and 1 for
        // Boolean, then the library. Other ids point back to object 1, so a stream must write cell
        // 1 first. The two values follow in both cases.
        if (i_id == 1)
        {
            io_stream.U8(5).I32(1).Str("Test.Cell").I32(2).Str("m_iLevel").Str("m_bCovered").U8(0).U8(0).U8(8).U8(1);
            io_stream.I32(100);
        }
        else
        {
            io_stream.U8(1).I32(i_id).I32(1);
        }
        io_stream.I32(i_id).U8(i_covered);
    };
    const auto topLevel = [&](int i_count, int i_badAt = 0)
    {
        Stream stream;
        stream.Header().Library();
        for (int id = 1; id <= i_count; ++id)
        {
            // A Boolean byte may only be 0 or 1, so 2 makes exactly this record malformed and
            // leaves its length as it was.
            cell(stream, id, id == i_badAt ? 2 : 1);
        }
        return stream.End().m_bytes;
    };
    const auto inArray = [&](int i_count, int i_badAt = 0)
    {
        Stream stream;
        stream.Header().Library();
        // Two cells come before the array, so its elements are read when the description has
        // already been used again.
        cell(stream, 1, 0);
        cell(stream, 2, 0);
        stream.U8(7).I32(3).U8(0).I32(1).I32(i_count).U8(4).Str("Test.Cell").I32(100);
        for (int i = 0; i < i_count; ++i)
        {
            // Elements take ids from 4 on, as 1 to 3 belong to the two cells and the array. With
            // i_badAt 6 the third element gets the bad Boolean.
            cell(stream, 4 + i, 4 + i == i_badAt ? 2 : 0);
        }
        return stream.End().m_bytes;
    };
    const auto references = [&](int i_count, int i_target = 1)
    {
        Stream stream;
        stream.Header().Library();
        cell(stream, 1, 0);
        stream.U8(7).I32(2).U8(0).I32(1).I32(i_count).U8(4).Str("Test.Cell").I32(100);
        for (int i = 0; i < i_count; ++i)
        {
            // Every item names the same object. Target 1 is the cell above, while 0 is not a valid
            // object id.
            stream.Ref(i_target);
        }
        return stream.End().m_bytes;
    };
    // Test.Pair holds a Test.Cell and an Int32: an array of them, after two at the top level. A cell
    // of i_nullAt is null, one of i_badAt has a bad Boolean.
    const auto pairs = [&](int i_count, int i_nullAt = 0, int i_badAt = 0)
    {
        Stream stream;
        stream.Header().Library();
        cell(stream, 1, 0);
        cell(stream, 2, 0);
        // Describes a class with one class member and one primitive. The type details come after
        // both type codes, in member order: the name and library of Test.Cell, then 8 for Int32.
        // The library of Test.Pair itself comes last.
        stream.U8(5).I32(3).Str("Test.Pair").I32(2).Str("m_cell").Str("m_iCount").U8(4).U8(0).Str("Test.Cell");
        stream.I32(100).U8(8).I32(100);
        cell(stream, 4, 0);
        stream.I32(7);
        stream.U8(1).I32(5).I32(3);
        cell(stream, 6, 0);
        stream.I32(7);
        stream.U8(7).I32(7).U8(0).I32(1).I32(i_count).U8(4).Str("Test.Pair").I32(100);
        for (int i = 0; i < i_count; ++i)
        {
            // Pairs take the even ids from 8 on, and each cell takes the odd id after its pair.
            // Four pairs are 8, 10, 12 and 14, so i_nullAt 10 empties the second pair and i_badAt
            // 12 spoils cell 13 in the third.
            const int id = 8 + 2 * i;
            stream.U8(1).I32(id).I32(3);
            if (id == i_nullAt)
            {
                stream.U8(10);
            }
            else
            {
                cell(stream, id + 1, id == i_badAt ? 2 : 1);
            }
            stream.I32(i);
        }
        return stream.End().m_bytes;
    };
    Bytes cut = topLevel(3);
    // The last four bytes are the end record, the third cell's Boolean and the upper half of its
    // Int32. The stream therefore stops in the middle of a number, inside a record that refers
    // back to its description.
    cut.resize(cut.size() - 4);
    // An empty error means that the stream must parse. A cell costs a record and two member slots,
    // so 25 cells take at least 75 of the 100 elements and fit, while 40 need 120. Depth 0 is too
    // little for the items of an array, references included. Depth 1 is too little for the cells,
    // which lie one level below the pairs.
    const struct
    {
        const char* m_sName;
        Bytes m_bytes;
        int m_iMaxDepth;
        const char* m_sError;
    } cases[] = {
        {"25 top-level records", topLevel(25), 64, ""},
        {"40 top-level records", topLevel(40), 64, "too many elements"},
        {"a bad Boolean at the top level", topLevel(5, 4), 64, "malformed boolean"},
        {"a record cut short", cut, 64, "truncated stream"},
        {"records in an array", inArray(5), 64, ""},
        {"a bad Boolean in an array", inArray(5, 6), 64, "malformed boolean"},
        {"records in an array below the depth", inArray(5), 0, "records nested too deeply"},
        {"records in an array past the budget", inArray(40), 64, "too many elements"},
        {"references in an array", references(3), 64, ""},
        {"references in an array below the depth", references(3), 0, "records nested too deeply"},
        {"a reference to object 0", references(3, 0), 64, "object id 0"},
        {"pairs in an array", pairs(4), 64, ""},
        {"pairs in an array, one cell null", pairs(4, 10), 64, ""},
        {"pairs in an array, cells below the depth", pairs(4), 1, "records nested too deeply"},
        {"pairs in an array, a bad Boolean", pairs(4, 0, 12), 64, "malformed boolean"},
    };
    for (const auto& c : cases)
    {
        engine::nrbf::ReadLimits limits;
        limits.m_iMaxElements = 100;
        limits.m_iMaxDepth = c.m_iMaxDepth;
        std::string error;
        const bool bParsed = engine::nrbf::Document::Parse(c.m_bytes, limits, error).has_value();
        EXPECT_EQ(bParsed, *c.m_sError == '\0') << c.m_sName << ": " << error;
        // Compared on success too, so a parse that succeeds must leave the text empty.
        EXPECT_EQ(error, c.m_sError) << c.m_sName;
    }
}

// Readers that expect another description of Test.Node.
struct WrongType
{
    // The same class name as Node, and the same member name below, so only the element type
    // differs and the name check alone cannot refuse it.
    static constexpr engine::nrbf::TypeName NrbfType{"Test.Node", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_children", m_children);
    }
    std::vector<std::int32_t> m_children;
};
struct MoreMembers
{
    // Node's class name again, with a member that a stored Node does not have.
    static constexpr engine::nrbf::TypeName NrbfType{"Test.Node", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_children", m_children);
        io_a.Member("m_iExtra", m_iExtra);
    }
    std::vector<Node> m_children;
    std::int32_t m_iExtra = 0;
};
struct NoMembers
{
    // Lists nothing, so the stored m_children is left over as a member nobody asked for.
    static constexpr engine::nrbf::TypeName NrbfType{"Test.Node", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A&)
    {
    }
};

TEST(NrbfStrictReader, RefusesClassesTheCallerDidNotAskFor)
{
    const Bytes record = ReadFixture("conformance-mono.bin");
    EXPECT_TRUE(FailsCleanly<Node>(record));
    using Counts = std::map<std::int32_t, std::uint32_t>;
    EXPECT_TRUE(FailsCleanly<Counts>(record));
    EXPECT_TRUE(FailsCleanly<std::string>(record));

    // A member of the wrong type, a missing member, an extra member.
    const auto node = engine::nrbf::Serialize(Node{});
    ASSERT_TRUE(node);
    EXPECT_TRUE(FailsCleanly<WrongType>(*node));
    EXPECT_TRUE(FailsCleanly<MoreMembers>(*node));
    EXPECT_TRUE(FailsCleanly<NoMembers>(*node));
    // The same bytes do read as Node, so the three refusals above come from the descriptions and
    // not from the data.
    EXPECT_TRUE(engine::nrbf::Deserialize<Node>(*node).has_value());
}

// A class with more members than the reader's bit mask holds, listed in order or not, each once or not.
constexpr std::size_t kWideMembers = 150;

// Built on the first call and then shared, so the names are formatted once and not for every Wide
// object that is read or written.
const std::array<std::string, kWideMembers>& WideNames()
{
    static const std::array<std::string, kWideMembers> s_names = []
    {
        std::array<std::string, kWideMembers> names;
        for (std::size_t i = 0; i < kWideMembers; ++i)
        {
            names[i] = "m_" + std::to_string(i);
        }
        return names;
    }();
    return s_names;
}

enum class EWideOrder
{
    Stored,
    Reversed,
    LastTwice,
    LastLeftOut,
};

// All orders share one class name, so bytes written from Stored can be read through each of the
// other descriptions.
template <EWideOrder Order>
struct Wide
{
    static constexpr engine::nrbf::TypeName NrbfType{"Test.Wide", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        const auto& names = WideNames();
        const std::size_t listed = Order == EWideOrder::LastLeftOut ? kWideMembers - 1 : kWideMembers;
        for (std::size_t i = 0; i < listed; ++i)
        {
            // Reversed asks for m_149 first and m_0 last. Name and value use the same index, so
            // each number should still reach its own slot.
            const std::size_t member = Order == EWideOrder::Reversed ? kWideMembers - 1 - i : i;
            io_a.Member(names[member], m_values[member]);
        }
        if (Order == EWideOrder::LastTwice)
        {
            io_a.Member(names[kWideMembers - 1], m_values[kWideMembers - 1]);
        }
    }
    std::array<std::int32_t, kWideMembers> m_values{};
};

TEST(NrbfStrictReader, WideClassesTakeEachMemberOnceInAnyOrder)
{
    Wide<EWideOrder::Stored> stored;
    for (std::size_t i = 0; i < kWideMembers; ++i)
    {
        // Every member gets a different number, from 0 up to 1043 for m_149, so a value put in the
        // wrong slot shows.
        stored.m_values[i] = static_cast<std::int32_t>(i * 7);
    }
    const auto bytes = engine::nrbf::Serialize(stored);
    ASSERT_TRUE(bytes);

    std::string error;
    const auto reversed = engine::nrbf::Deserialize<Wide<EWideOrder::Reversed>>(*bytes, &error);
    ASSERT_TRUE(reversed) << error;
    EXPECT_EQ(reversed->m_values, stored.m_values);

    // Asking for m_149 a second time must find it already taken, which is reported as missing.
    // Leaving it out must be noticed at the end as a member that nobody read. Both concern the
    // last of the 150, far beyond the first 64 members.
    EXPECT_FALSE(engine::nrbf::Deserialize<Wide<EWideOrder::LastTwice>>(*bytes, &error));
    EXPECT_EQ(error, "member m_149 missing");
    EXPECT_FALSE(engine::nrbf::Deserialize<Wide<EWideOrder::LastLeftOut>>(*bytes, &error));
    EXPECT_EQ(error, "unexpected members in Test.Wide");
}

// Records of one class read in declared order, then a member asked for out of order: the reader
// still knows which members are taken.
enum class ERowOrder
{
    Stored,
    LastTwoSwapped,
    FirstAgainAfterASkip,
    OneSkipped,
};

// One stored class read through four descriptions. They all start with m_a and m_b, so the first
// two members are in the stored order, and they part ways only after that.
template <ERowOrder Order>
struct Row
{
    static constexpr engine::nrbf::TypeName NrbfType{"Test.Row", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_a", m_a);
        io_a.Member("m_b", m_b);
        switch (Order)
        {
        case ERowOrder::Stored:
            io_a.Member("m_c", m_c);
            io_a.Member("m_d", m_d);
            io_a.Member("m_e", m_e);
            break;
        case ERowOrder::LastTwoSwapped:
            io_a.Member("m_c", m_c);
            io_a.Member("m_e", m_e);
            io_a.Member("m_d", m_d);
            break;
        case ERowOrder::FirstAgainAfterASkip:
            // Jumps over m_c and then asks for m_a, which was taken at the start. A reader that
            // only remembers its last position could hand it out twice.
            io_a.Member("m_d", m_d);
            io_a.Member("m_a", m_a);
            break;
        case ERowOrder::OneSkipped:
            // Goes on in order but never asks for m_c, so one stored member stays unread.
            io_a.Member("m_d", m_d);
            io_a.Member("m_e", m_e);
            break;
        }
    }
    std::array<std::int32_t, 5> Values() const { return {m_a, m_b, m_c, m_d, m_e}; }
    std::int32_t m_a = 0;
    std::int32_t m_b = 0;
    std::int32_t m_c = 0;
    std::int32_t m_d = 0;
    std::int32_t m_e = 0;
};

// Several rows are needed because only records after the first can reuse what was matched before.
// The name again leaves out the order.
template <ERowOrder Order>
struct Rows
{
    static constexpr engine::nrbf::TypeName NrbfType{"Test.Rows", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_rows", m_rows);
    }
    std::vector<Row<Order>> m_rows;
};

TEST(NrbfStrictReader, MembersTakenOutOfOrderAfterRecordsReadInOrder)
{
    Rows<ERowOrder::Stored> stored;
    for (std::int32_t i = 0; i < 3; ++i)
    {
        // All 15 numbers differ: the rows hold 1 to 5, 11 to 15 and 21 to 25. Swapping m_d and
        // m_e, or two rows, would change the result.
        stored.m_rows.push_back({10 * i + 1, 10 * i + 2, 10 * i + 3, 10 * i + 4, 10 * i + 5});
    }
    const auto bytes = engine::nrbf::Serialize(stored);
    ASSERT_TRUE(bytes);

    // The first record's members are matched by name, the later ones' by what the first matched.
    std::string error;
    const auto swapped = engine::nrbf::Deserialize<Rows<ERowOrder::LastTwoSwapped>>(*bytes, &error);
    ASSERT_TRUE(swapped) << error;
    ASSERT_EQ(swapped->m_rows.size(), stored.m_rows.size());
    for (std::size_t i = 0; i < stored.m_rows.size(); ++i)
    {
        // Values lists the members by name and not by reading order, so both descriptions give
        // comparable arrays.
        EXPECT_EQ(swapped->m_rows[i].Values(), stored.m_rows[i].Values());
    }

    EXPECT_FALSE(engine::nrbf::Deserialize<Rows<ERowOrder::FirstAgainAfterASkip>>(*bytes, &error));
    EXPECT_EQ(error, "member m_a missing");
    EXPECT_FALSE(engine::nrbf::Deserialize<Rows<ERowOrder::OneSkipped>>(*bytes, &error));
    EXPECT_EQ(error, "unexpected members in Test.Row");
}

TEST(NrbfStrictReader, RepeatedDictionaryKeysFailOnceEveryPairHasRead)
{
    using Lists = std::map<std::int32_t, std::vector<std::int32_t>>;
    // Each element has two equal low bytes, which makes its bytes easy to find. 0x3333, for
    // example, is stored as 33 33 00 00.
    const auto original = engine::nrbf::Serialize(Lists{{1, {0x1111}}, {40, {0x2222}}, {50, {0x3333}}});
    ASSERT_TRUE(original);
    // Patches the first occurrence of i_from (which must be there) to i_to.
    const auto patched = [](Bytes i_bytes, const Bytes& i_from, const Bytes& i_to)
    {
        const auto at = std::search(i_bytes.begin(), i_bytes.end(), i_from.begin(), i_from.end());
        // If the pattern is gone, the writer's layout has changed and the cases below would test
        // an unpatched stream.
        EXPECT_NE(at, i_bytes.end());
        if (at != i_bytes.end())
        {
            // Overwrites in place, so i_to must be no longer than i_from. Both patches swap five
            // bytes for five and leave every other byte where it was.
            std::copy(i_to.begin(), i_to.end(), at);
        }
        return i_bytes;
    };
    // The second pair's key (followed by its list's reference) becomes the first's.
    const Bytes repeated = patched(*original, {40, 0, 0, 0, 9}, {1, 0, 0, 0, 9});
    // The third list's elements (Int32 code, then the element) become UInt32s.
    const Bytes alsoMistyped = patched(repeated, {8, 0x33, 0x33, 0, 0}, {15, 0x33, 0x33, 0, 0});

    // Both streams contain key 1 twice. In the second, the third list also has the wrong element
    // type, and that is the error expected. The repeated key is thus reported only when every pair
    // has been read.
    const struct
    {
        const char* m_sName;
        const Bytes& m_bytes;
        const char* m_sError;
    } cases[] = {
        {"a repeated key", repeated, "duplicate dictionary key"},
        {"a repeated key before a pair that fails", alsoMistyped, "primitive array of another type or size"},
    };
    for (const auto& test : cases)
    {
        std::string error;
        EXPECT_FALSE(engine::nrbf::Deserialize<Lists>(test.m_bytes, &error)) << test.m_sName;
        EXPECT_EQ(error, test.m_sError) << test.m_sName;
    }
}

TEST(NrbfStrictReader, DeepGraphsAreRefusedNotOverflowed)
{
    Node root;
    Node* last = &root;
    for (int depth = 0; depth < 10'000; ++depth)
    {
        last->m_children.resize(1);
        // The pointer stays valid because each later resize acts on the new node's own vector and
        // never on the one that holds it.
        last = &last->m_children[0];
    }
    const auto bytes = engine::nrbf::Serialize(root);
    // Writing has to cope with all 10,000 levels; only reading is expected to refuse them, with an
    // error in place of a stack overflow.
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(FailsCleanly<Node>(*bytes));
}

} // namespace
