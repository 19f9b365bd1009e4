/*
 * Exchanges files with a peer program run on Mono, once in each direction. Both tests use the
 * value from MakeConformanceRecord as the common reference, and files in the peer's folder carry
 * the bytes between the two processes.
 */
#include "NrbfTestTypes.h"
#include "engine/nrbf/Nrbf.h"
#include "support/MonoPeer.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

// Conformance with a real .NET runtime: Mono's BinaryFormatter reads what we write and we read
// what it writes, over the types of peer/Peer.cs.
namespace
{

namespace fs = std::filesystem;

class NrbfMonoPeer : public test::MonoPeerTest<NrbfMonoPeer>
{
public:
    static constexpr const char* kPeerName = "nrbf-peer";
    static constexpr const char* kPeerSource = SKILLET_SOURCE_DIR "/tests/engine/nrbf/peer/Peer.cs";
};

TEST_F(NrbfMonoPeer, RuntimeReadsWhatWeWrite)
{
    const auto bytes = engine::nrbf::Serialize(skillet_test::MakeConformanceRecord());
    ASSERT_TRUE(bytes);
    const fs::path file = PeerFolder() / "ours.bin";
    // The stream is a temporary that closes, and so flushes, at the end of this statement. The
    // peer must not start before that, or it could read an incomplete file.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));

    const test::CommandResult reading = Peer("read " + file.string());
    EXPECT_EQ(reading.m_iStatus, 0) << reading.m_sOutput;
}

TEST_F(NrbfMonoPeer, WeReadWhatTheRuntimeWrites)
{
    const fs::path file = PeerFolder() / "mono.bin";
    const test::CommandResult writing = Peer("write " + file.string());
    // Stops here if the peer failed, since there would be no usable file to read.
    ASSERT_EQ(writing.m_iStatus, 0) << writing.m_sOutput;
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

    std::string error;
    const auto record = engine::nrbf::Deserialize<skillet_test::ConformanceRecord>(bytes, &error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(*record, skillet_test::MakeConformanceRecord());
}

} // namespace
