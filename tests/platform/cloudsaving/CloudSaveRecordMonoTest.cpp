/*
 * Pins the binary layout of the cloud save record and of the metadata object, by hand-built bytes
 * and through a peer program run on a .NET runtime. Bytes assembles the expected stream front to
 * back, so its calls stand in file order. The Mono fixture gives the peer a file path and compares
 * the first line it prints. The record goes both ways: our file is read by the peer, and the
 * peer's file is copied to the saver's path and loaded here.
 */
#include "core/storage/BinSerializationUtils.h"
#include "engine/io/Files.h"
#include "platform/cloudsaving/CloudSaveManagerSavedData.h"
#include "platform/cloudsaving/DefaultCloudSaveManagerConfigSaverAndLoader.h"
#include "support/MonoPeer.h"
#include "support/TempDataFolder.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

// "CloudSavingManager.dat" and "TestSaveMetaData.dat" against a real .NET runtime, over the
// types of fixtures/peer/CloudSavingPeer.cs, and the record pinned byte for byte.
namespace
{
namespace Cloud = Brisko::Services::CloudSaving;
using Cloud::DefaultCloudSaveManagerConfigSaverAndLoader;

// 2026-01-02 10:00:00 UTC.
constexpr std::int64_t kTicks = 639029448000000000;

// The name varies and the time is fixed, so the expected bytes and the peer's dump line can be
// written out as constants.
Cloud::CloudSaveManagerSavedData Record(std::string i_name)
{
    Cloud::CloudSaveManagerSavedData record;
    record.SetUsername(std::move(i_name));
    record.SetLatestCloudSaveUploadTimestampUTC(engine::DateTime(kTicks, engine::DateTimeKind::Utc), true);
    return record;
}

// The MS-NRBF grammar, piece by piece.
class Bytes
{
public:
    Bytes& Raw(std::initializer_list<std::uint8_t> i_bytes)
    {
        m_bytes.insert(m_bytes.end(), i_bytes);
        return *this;
    }
    Bytes& Int32(std::int32_t i_value)
    {
        // A negative value passes through uint32 first: -1 becomes 0xffffffff and is written as ff
        // ff ff ff.
        return Little(static_cast<std::uint64_t>(static_cast<std::uint32_t>(i_value)), 4);
    }
    Bytes& Int64(std::int64_t i_value) { return Little(static_cast<std::uint64_t>(i_value), 8); }
    // A length-prefixed string shorter than 128 bytes.
    Bytes& Text(std::string_view i_text)
    {
        // The format keeps the top bit of a length byte to say that another follows, so one byte
        // reaches 127 at most. The 53-character type name below fits.
        m_bytes.push_back(static_cast<std::uint8_t>(i_text.size()));
        m_bytes.insert(m_bytes.end(), i_text.begin(), i_text.end());
        return *this;
    }
    [[nodiscard]] const std::vector<std::uint8_t>& Get() const { return m_bytes; }

private:
    Bytes& Little(std::uint64_t i_value, int i_count)
    {
        // Lowest byte first: Int32(2) gives 02 00 00 00.
        for (int i = 0; i < i_count; ++i)
        {
            m_bytes.push_back(static_cast<std::uint8_t>(i_value >> (8 * i)));
        }
        return *this;
    }
    std::vector<std::uint8_t> m_bytes;
};

TEST(CloudSaveRecordGolden, TheRecordFileHoldsExactlyTheRuntimesLayout)
{
    // Has to be alive while the saver works, as the path asserted below lies inside it.
    test::TempDataFolder folder;
    DefaultCloudSaveManagerConfigSaverAndLoader saver;
    ASSERT_TRUE(
        saver.SaveObject("CloudSaveManager", DefaultCloudSaveManagerConfigSaverAndLoader::kObjectID, Record("Tester")));
    ASSERT_EQ(saver.GetFilePath(), folder / "CloudSaving/CloudSavingManager.dat");

    Bytes golden;
    golden.Raw({0x00}).Int32(1).Int32(-1).Int32(1).Int32(0);      // header
    golden.Raw({0x0c}).Int32(2).Text(Cloud::kCloudSavingLibrary); // library
    // Object id 1 is the root id named in the header, and the closing 2 is the number of member
    // names that follow.
    golden.Raw({0x05}).Int32(1).Text("Brisko.Services.CloudSaving.CloudSaveManagerSavedData").Int32(2);
    golden.Text("m_username").Text("m_LatestCloudSaveUploadTimestampUTC");
    // The type bytes of both members come first, then the detail for those that need one: the
    // string has none, the primitive is followed by 0d. The last number refers back to library id
    // 2.
    golden.Raw({0x01, 0x00}).Raw({0x0d}).Int32(2);  // String; Primitive DateTime
    // Values follow in the order of the member names. The string is an object of its own and takes
    // id 3, since 1 and 2 are in use.
    golden.Raw({0x06}).Int32(3).Text("Tester");     // the name
    // The kind sits in the two bits above the 62 bits of ticks. kTicks is about 6.4e17 and 2^62
    // about 4.6e18, so setting bit 62 changes no tick bit.
    golden.Int64(kTicks | (std::int64_t{1} << 62)); // ticks, kind Utc
    golden.Raw({0x0b});
    EXPECT_EQ(engine::Files::ReadAllBytes(saver.GetFilePath()), golden.Get());
}

class CloudSaveRecordMono : public test::MonoPeerTest<CloudSaveRecordMono>
{
public:
    static constexpr const char* kPeerName = "platform-cloudsaving-peer";
    static constexpr const char* kPeerSource = SKILLET_TEST_FIXTURES "/peer/CloudSavingPeer.cs";

protected:
    std::string FirstLine(const std::string& i_args)
    {
        // A failing run is reported with its whole output but does not stop the test here. Output
        // without a newline is returned whole, because find then gives npos.
        const test::CommandResult run = Peer(i_args);
        EXPECT_EQ(run.m_iStatus, 0) << run.m_sOutput;
        return run.m_sOutput.substr(0, run.m_sOutput.find('\n'));
    }

    // Declared before m_saver, so it is built first and removed last.
    test::TempDataFolder m_folder;
    DefaultCloudSaveManagerConfigSaverAndLoader m_saver;
};

TEST_F(CloudSaveRecordMono, RuntimeReadsTheRecordWeWrite)
{
    ASSERT_TRUE(m_saver.SaveObject("CloudSaveManager", DefaultCloudSaveManagerConfigSaverAndLoader::kObjectID,
                                   Record("Tester")));
    EXPECT_EQ(FirstLine("dump-record " + m_saver.GetFilePath()), "record Tester 639029448000000000 Utc");
}

TEST_F(CloudSaveRecordMono, WeReadTheRecordTheRuntimeWritesKeepingItsNullName)
{
    // An empty first line is the good answer of write-record, so a printed message fails here.
    ASSERT_EQ(FirstLine("write-record " + (PeerFolder() / "record.dat").string()), "");
    const auto bytes = engine::Files::ReadAllBytes((PeerFolder() / "record.dat").string());
    ASSERT_TRUE(bytes);
    // Nothing has been saved through m_saver yet, so its directory is made before the file is put
    // there.
    ASSERT_TRUE(engine::Files::CreateDirectories(engine::Files::DirectoryName(m_saver.GetFilePath())));
    ASSERT_TRUE(engine::Files::WriteAllBytes(m_saver.GetFilePath(), *bytes));

    // Starts as false, so the assertion below passes only if LoadObject sets it.
    bool bLoaded = false;
    Cloud::CloudSaveManagerSavedData record = m_saver.LoadObject<Cloud::CloudSaveManagerSavedData>(
        "CloudSaveManager", DefaultCloudSaveManagerConfigSaverAndLoader::kObjectID, nullptr, bLoaded);
    ASSERT_TRUE(bLoaded);
    EXPECT_FALSE(record.GetUsername().has_value()) << "no constructor runs on a read";
    EXPECT_FALSE(record.HasValidUsername());
    EXPECT_EQ(record.GetLatestCloudSaveUploadTimestampUTC().Ticks(), kTicks);
    EXPECT_EQ(record.GetLatestCloudSaveUploadTimestampUTC().Kind(), engine::DateTimeKind::Utc);
    // Turns the null name into an empty one, the state a newly constructed record has.
    record.SafetyChecks();
    EXPECT_EQ(record.GetUsername(), "");
}

TEST_F(CloudSaveRecordMono, RuntimeReadsTheMetaDataWeWriteWithAndWithoutCustomParameters)
{
    Cloud::CloudSaveMetaData meta;
    meta.m_metaDataVersion = 3;
    meta.m_title = "Slot A";
    meta.SetDateLastModifiedUTC(engine::DateTime(kTicks, engine::DateTimeKind::Utc));
    meta.m_totalTimePlayed = engine::TimeSpan::FromSeconds(90);
    const std::string path = m_folder / "TestSaveMetaData.dat";
    ASSERT_TRUE(Brisko::Toolbox::Serialization::BinSerializationUtils::SaveObjectToFile(meta, path));
    // 90 seconds at 10,000,000 ticks each are 900000000. The closing <null> stands for custom
    // parameters that were never set.
    EXPECT_EQ(FirstLine("dump-meta " + path), "meta 3 Slot A 639029448000000000 900000000  <null>");

    meta.SetCustomParam("LOCALGAMESTATE", "LOCALGAMESTATE");
    meta.SetCustomParam("GameName", "Skillet");
    ASSERT_TRUE(Brisko::Toolbox::Serialization::BinSerializationUtils::SaveObjectToFile(meta, path));
    // GameName comes first in the dump although it was set second, so the expected line does not
    // follow the order of the calls.
    EXPECT_EQ(FirstLine("dump-meta " + path),
              "meta 3 Slot A 639029448000000000 900000000  GameName=Skillet,LOCALGAMESTATE=LOCALGAMESTATE");
}
} // namespace
