/*
 * Serializes values and reads them back, covering class graphs, bare collections, strings and
 * boxed primitives. Small local types describe their members through NrbfMembers, one template
 * that serves both writing and reading. Other tests pin properties of the bytes themselves: equal
 * values give equal output, class metadata is reused, and a description that changes with the
 * object's state is refused. The last test mixes nested, large and failed reads on one thread.
 */
#include "NrbfTestTypes.h"
#include "engine/nrbf/Nrbf.h"

#include <gtest/gtest.h>
#include <unordered_map>
#include <unordered_set>

namespace
{

using skillet_test::ConformanceRecord;
using skillet_test::MakeConformanceRecord;

// Failures are recorded with EXPECT because the ASSERT macros cannot be used in a function that
// returns a value. A failed read yields a default T, which the caller's comparison then sees, so T
// must be default-constructible.
template <class T>
T RoundTrip(const T& i_value)
{
    const auto bytes = engine::nrbf::Serialize(i_value);
    EXPECT_TRUE(bytes.has_value());
    std::string error;
    const auto back = engine::nrbf::Deserialize<T>(*bytes, &error);
    EXPECT_TRUE(back.has_value()) << error;
    return back.value_or(T{});
}

// Puts many container kinds into one object. The names passed to Member are the stored ones, and
// the unordered containers compare equal whatever order they were written or read in.
struct Holder
{
    static constexpr engine::nrbf::TypeName NrbfType{"Test.Holder", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_cells", m_cells);
        io_a.Member("m_index", m_index);
        io_a.Member("m_tags", m_tags);
        io_a.Member("m_empty", m_empty);
        io_a.Member("m_chars", m_chars);
        io_a.Member("m_boxed", m_boxed);
    }
    std::vector<ConformanceRecord::Cell> m_cells;
    std::unordered_map<std::string, std::int64_t> m_index;
    std::unordered_set<std::int32_t> m_tags;
    std::map<std::int32_t, float> m_empty;
    std::vector<char16_t> m_chars;
    engine::nrbf::ObjectArray<std::int32_t> m_boxed; // MemberPrimitiveTyped elements
    bool operator==(const Holder&) const = default;
};

TEST(Nrbf, EveryShapeRoundTripsInOneGraph)
{
    const ConformanceRecord record = MakeConformanceRecord();
    EXPECT_EQ(RoundTrip(record), record);

    Holder holder;
    holder.m_cells = {{1, true}, {2, false}, {3, true}};
    // 1LL << 40 is 1,099,511,627,776, which does not fit 32 bits, so a value cut to an Int32 would
    // show.
    holder.m_index = {{"a", -1}, {"b", 1LL << 40}};
    holder.m_tags = {5, 7};
    // The euro sign takes three bytes in UTF-8 and its neighbours one each, so the reader cannot
    // assume a fixed width per character.
    holder.m_chars = {u'a', u'\u20ac', u'z'};
    // The empty optional stands for a null element between two boxed integers and must keep its
    // place.
    holder.m_boxed = {1, std::nullopt, -7};
    EXPECT_EQ(RoundTrip(holder), holder);
}

TEST(Nrbf, RootMayBeACollectionOrString)
{
    const std::map<std::int32_t, std::uint32_t> counts{{1, 2}, {40, 7}};
    EXPECT_EQ(RoundTrip(counts), counts);
    const engine::nrbf::List<std::string> names{"a", "", "c"};
    EXPECT_EQ(RoundTrip(names), names);
    EXPECT_EQ(RoundTrip(std::string("plain")), "plain");
}

TEST(Nrbf, WritingIsDeterministicAndReusesClassMetadata)
{
    const ConformanceRecord record = MakeConformanceRecord();
    const auto first = engine::nrbf::Serialize(record);
    // Writes the record again after a round trip, so the bytes must depend on the values and not
    // on how the object was built.
    const auto second = engine::nrbf::Serialize(RoundTrip(record));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);

    // Three cells of one class: the class name is written once, then ClassWithId records.
    Holder holder;
    holder.m_cells = {{1, true}, {2, false}, {3, true}};
    const auto bytes = engine::nrbf::Serialize(holder);
    ASSERT_TRUE(bytes);
    const std::string text(bytes->begin(), bytes->end());
    const std::string name = "SkilletTest.ConformanceRecord+Cell";
    std::size_t count = 0;
    // Counts how often the name occurs. If each of the three cells repeated it, the count would be
    // 5 instead of 3.
    for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
    {
        ++count;
    }
    EXPECT_EQ(count, 3u); // the member's array type, the array's element type and the first record
}

TEST(Nrbf, DateTimeKeepsItsKind)
{
    for (const auto kind : {engine::DateTimeKind::Unspecified, engine::DateTimeKind::Utc, engine::DateTimeKind::Local})
    {
        ConformanceRecord record;
        record.m_when = engine::DateTime(637'000'000'000'000'000, kind);
        const ConformanceRecord back = RoundTrip(record);
        // Ticks and kind are compared separately, so a lost kind fails even when the ticks agree.
        EXPECT_EQ(back.m_when.Ticks(), record.m_when.Ticks());
        EXPECT_EQ(back.m_when.Kind(), kind);
    }
}

} // namespace

namespace
{

TEST(Nrbf, PrimitiveRootsAreBoxedAsTheRuntimeBoxesThem)
{
    // What Mono's BinaryFormatter writes for a boxed 7.
    const std::vector<std::uint8_t> mono = {
        0x00, 0x01, 0x00, 0x00, 0x00, 0xff, 0xff, 0xff, 0xff, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04,
        0x01, 0x00, 0x00, 0x00, 0x0c, 'S',  'y',  's',  't',  'e',  'm',  '.',  'I',  'n',  't',  '3',  '2',  0x01,
        0x00, 0x00, 0x00, 0x07, 'm',  '_',  'v',  'a',  'l',  'u',  'e',  0x00, 0x08, 0x07, 0x00, 0x00, 0x00, 0x0b};
    EXPECT_EQ(engine::nrbf::Serialize(std::int32_t{7}), mono);
    EXPECT_EQ(engine::nrbf::Deserialize<std::int32_t>(mono), 7);
    // The stored type must match exactly: an Int32 is not widened to Int64, although 7 would fit.
    EXPECT_FALSE(engine::nrbf::Deserialize<std::int64_t>(mono).has_value());
}

} // namespace

namespace
{

// A description that lists other members depending on the state breaks the one-layout rule.
struct Unsteady
{
    static constexpr engine::nrbf::TypeName NrbfType{"Test.Unsteady", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        // Unsteady{} lists this member alone, while Unsteady{1, true} lists m_iExtra as well. The
        // class would then have two layouts under one name, and the writer must refuse the second.
        io_a.Member("m_iFirst", m_iFirst);
        if (m_bExtra)
        {
            io_a.Member("m_iExtra", m_iFirst);
        }
    }
    std::int32_t m_iFirst = 0;
    bool m_bExtra = false;
};

TEST(Nrbf, AMisdescribedGraphIsNotWritten)
{
    EXPECT_TRUE(engine::nrbf::Serialize(Unsteady{}).has_value());
    EXPECT_FALSE(engine::nrbf::Serialize(Unsteady{1, true}).has_value());
}

} // namespace

namespace
{

// A member that holds a stream of its own, read while the outer stream is being read.
struct Envelope
{
    static constexpr engine::nrbf::TypeName NrbfType{"Test.Envelope", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_inner", m_inner);
        // Decided at compile time, so the writing version has no nested read. The block must
        // follow the m_inner line, which fills the bytes it reads.
        if constexpr (A::IsReading())
        {
            m_sInnerText = engine::nrbf::Deserialize<std::string>(m_inner).value_or("unreadable");
        }
        // Read after the nested read has ended, so this member comes out wrong if the inner read
        // disturbed the outer one's storage.
        io_a.Member("m_cells", m_cells);
    }
    std::vector<std::uint8_t> m_inner;
    std::vector<ConformanceRecord::Cell> m_cells;
    std::string m_sInnerText; // not stored
};

TEST(Nrbf, ReadsOfOneThreadDoNotDisturbEachOther)
{
    // Reads reuse their storage: a read inside a read, and reads after a large or a failed one.
    Envelope envelope;
    envelope.m_inner = *engine::nrbf::Serialize(std::string("inner"));
    envelope.m_cells = {{1, true}, {2, false}};
    const auto bytes = engine::nrbf::Serialize(envelope);
    ASSERT_TRUE(bytes);

    // 300,000 Int32 values take about 1.2 MB, far more than the envelope needs.
    const std::vector<std::int32_t> large(300'000, 7);
    const auto largeBytes = engine::nrbf::Serialize(large);
    ASSERT_TRUE(largeBytes);
    // Only the last byte is missing, so the failure comes after almost everything has been read.
    const std::vector<std::uint8_t> truncated(bytes->begin(), bytes->end() - 1);

    // The second round repeats the reads after a large one and a failed one, so leftovers from
    // either would show.
    for (int round = 0; round < 2; ++round)
    {
        std::string error;
        const auto back = engine::nrbf::Deserialize<Envelope>(*bytes, &error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(back->m_sInnerText, "inner");
        EXPECT_EQ(back->m_cells, envelope.m_cells);
        EXPECT_EQ(engine::nrbf::Deserialize<std::vector<std::int32_t>>(*largeBytes), large);
        EXPECT_FALSE(engine::nrbf::Deserialize<Envelope>(truncated).has_value());
    }
}

} // namespace
