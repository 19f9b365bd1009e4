/*
 * Round-trips records through BinSerializationUtils, to files and to byte arrays, with and without
 * a bytes manipulator in between. Saving serialises, then manipulates, then writes; loading goes
 * the other way. Each failure must give a default record and a false success flag. Unreadable data
 * also logs one error, while a missing file logs nothing. Failed saves must leave the earlier file
 * as it was.
 */
#include "core/storage/BinSerializationUtils.h"

#include "StorageTestTypes.h"
#include "core/storage/EzEncDec.h"
#include "core/storage/HashObfuscator.h"
#include "core/storage/ScramblingKeys.h"
#include "engine/io/Files.h"
#include "support/ConsoleCapture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{

using Brisko::Toolbox::Serialization::BinSerializationUtils;
using Brisko::Toolbox::Serialization::EzEncDec;
using Brisko::Toolbox::Serialization::HashObfuscator;
using Brisko::Toolbox::Serialization::IBytesManipulator;
using Brisko::Toolbox::Serialization::ScramblingKeys;
using storage_test::OtherRecord;
using storage_test::Record;
using storage_test::Sample;
using Bytes = std::vector<std::uint8_t>;

// A manipulator whose directions can be made to fail.
class Refusing : public IBytesManipulator
{
public:
    bool m_bRefuseEncrypt = false;
    bool m_bRefuseDecrypt = false;
    // An empty optional is how a manipulator reports failure. Otherwise the bytes pass through
    // unchanged, so only the refusal itself affects a test.
    std::optional<Bytes> EncryptBytes(Bytes i_bytes) override
    {
        return m_bRefuseEncrypt ? std::nullopt : std::optional<Bytes>(std::move(i_bytes));
    }
    std::optional<Bytes> DecryptBytes(Bytes i_bytes) override
    {
        return m_bRefuseDecrypt ? std::nullopt : std::optional<Bytes>(std::move(i_bytes));
    }
};

class BinSerializationUtilsTest : public ::testing::Test
{
protected:
    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};

    // Counts errors alone, so other log types do not disturb the checks that expect exactly one.
    std::size_t Errors() const { return m_console.Count(engine::ELogType::Error); }

    // Puts the manipulator last and makes it optional; null reads the file as plain serialised
    // data.
    Record Load(const std::string& i_path, bool& o_success, IBytesManipulator* i_manipulator = nullptr)
    {
        return BinSerializationUtils::LoadObjectFromFile<Record>(i_path, i_manipulator, o_success);
    }
};

TEST_F(BinSerializationUtilsTest, SavesIntoAMissingFolderChainAndLoadsBack)
{
    // None of these folders exist yet, so the save has to create the whole chain.
    const std::string path = m_folder / "Service/Deep/er/record.dat";
    ASSERT_TRUE(BinSerializationUtils::SaveObjectToFile(Sample(), path));
    EXPECT_TRUE(engine::Files::Exists(path));

    bool success = false;
    EXPECT_EQ(Load(path, success), Sample());
    EXPECT_TRUE(success);

    // The same through a scrambler, and to bytes and back.
    EzEncDec scrambler(ScramblingKeys::AdvertSaveKey());
    // Overwrites the plain file, so the load below can only succeed if it reads the scrambled
    // version.
    ASSERT_TRUE(BinSerializationUtils::SaveObjectToFile(Sample(), path, &scrambler));
    EXPECT_EQ(Load(path, success, &scrambler), Sample());
    EXPECT_TRUE(success);
    const auto bytes = BinSerializationUtils::SerialiseObjectToBytes(Sample(), &scrambler, success);
    // Checked with ASSERT because the next line dereferences the optional.
    ASSERT_TRUE(bytes && success);
    EXPECT_EQ(BinSerializationUtils::DeserialiseObjectFromBytes<Record>(*bytes, &scrambler, success), Sample());
    EXPECT_TRUE(success);
    EXPECT_EQ(Errors(), 0u);
}

TEST_F(BinSerializationUtilsTest, AMissingFileIsTheDefaultWithoutALog)
{
    // Starts as true, so the false below proves that the call wrote the flag.
    bool success = true;
    EXPECT_EQ(Load(m_folder / "nothing/here.dat", success), Record{});
    EXPECT_FALSE(success);
    EXPECT_EQ(m_console.Count(), 0u);
}

TEST_F(BinSerializationUtilsTest, UnreadableFilesAnswerTheDefaultWithOneError)
{
    const std::string path = m_folder / "record.dat";
    EzEncDec scrambler(ScramblingKeys::AdvertSaveKey());
    HashObfuscator sealed(ScramblingKeys::AppSaveMasterKey());
    // One off from the sealing key: even a neighbouring key has to be rejected.
    HashObfuscator wrongKey(ScramblingKeys::AppSaveMasterKey() + 1);

    // Each case writes the file one way and reads it another. The empty flag is tested first, then
    // the other-type flag, and only the remaining cases use m_writeWith.
    const struct
    {
        const char* m_sName;
        IBytesManipulator* m_writeWith;
        IBytesManipulator* m_readWith;
        bool m_bOtherType;
        bool m_bEmpty;
    } cases[] = {
        {"scrambled, read plainly", &scrambler, nullptr, false, false},
        {"plain, read through a scrambler", nullptr, &scrambler, false, false},
        {"sealed under another key", &sealed, &wrongKey, false, false},
        {"another type's graph", nullptr, nullptr, true, false},
        {"zero-length file", nullptr, nullptr, false, true},
    };
    for (const auto& test : cases)
    {
        if (test.m_bEmpty)
        {
            // The file exists but has no bytes. Unlike a missing file, this counts as damage and
            // logs an error.
            ASSERT_TRUE(engine::Files::WriteAllBytes(path, {}));
        }
        else if (test.m_bOtherType)
        {
            ASSERT_TRUE(BinSerializationUtils::SaveObjectToFile(OtherRecord{5}, path));
        }
        else
        {
            ASSERT_TRUE(BinSerializationUtils::SaveObjectToFile(Sample(), path, test.m_writeWith));
        }
        // Cleared after the write, so the count below covers the load alone.
        m_console.Clear();
        bool success = true;
        EXPECT_EQ(Load(path, success, test.m_readWith), Record{}) << test.m_sName;
        EXPECT_FALSE(success) << test.m_sName;
        EXPECT_EQ(Errors(), 1u) << test.m_sName;
        EXPECT_TRUE(m_console.Contains("[BinarySerializationUtils]: Error during de-serialization \n "))
            << test.m_sName;
    }
}

TEST_F(BinSerializationUtilsTest, DamagedBytesFailCleanly)
{
    bool success = false;
    const Bytes good = *BinSerializationUtils::SerialiseObjectToBytes(Sample(), nullptr, success);
    // Cuts the stream after 0, 7, 14 bytes and so on. The cut stays below the full size, so each
    // piece is incomplete and must fail with a single error, the empty one included.
    for (std::size_t at = 0; at < good.size(); at += 7)
    {
        m_console.Clear();
        const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(at));
        EXPECT_EQ(BinSerializationUtils::DeserialiseObjectFromBytes<Record>(cut, nullptr, success), Record{});
        EXPECT_FALSE(success);
        EXPECT_EQ(Errors(), 1u) << "cut at " << at;
    }
}

TEST_F(BinSerializationUtilsTest, AFailedSaveKeepsThePreviousFile)
{
    const std::string path = m_folder / "record.dat";
    ASSERT_TRUE(BinSerializationUtils::SaveObjectToFile(Sample(), path));
    const auto before = engine::Files::ReadAllBytes(path);

    Refusing refusing;
    refusing.m_bRefuseEncrypt = true;
    Record changed = Sample();
    // Makes the record differ from the saved one, so a write that slipped through would show up in
    // the byte comparison.
    changed.m_iCount = 99;
    EXPECT_FALSE(BinSerializationUtils::SaveObjectToFile(changed, path, &refusing));
    EXPECT_EQ(Errors(), 1u);
    EXPECT_TRUE(m_console.Contains("Error during serialization \n "));
    // The refusal has to be noticed before the target file is opened for writing, or the old
    // content would be lost.
    EXPECT_EQ(engine::Files::ReadAllBytes(path), before);

    // The bytes form answers nothing rather than the unscrambled stream.
    bool success = true;
    EXPECT_FALSE(BinSerializationUtils::SerialiseObjectToBytes(changed, &refusing, success).has_value());
    EXPECT_FALSE(success);
}

} // namespace
