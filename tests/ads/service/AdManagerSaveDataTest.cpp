/*
 * Pins the stored form of the advert history and the bookkeeping of its records. One test
 * serialises a fixed object, compares the bytes with a stored fixture and reads that fixture back
 * through the same scrambler, so writing and reading are held to the same bytes. The other takes a
 * single record through lookup, creation, shows and a new session without touching a file.
 */
#include "ads/service/AdManagerSaveData.h"

#include "core/storage/BinSerializationUtils.h"
#include "core/storage/EzEncDec.h"
#include "core/storage/ScramblingKeys.h"
#include "engine/io/Files.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace
{
using namespace Brisko::Services::Ads::AdsModelLayer;
using Brisko::Toolbox::Serialization::BinSerializationUtils;
using Brisko::Toolbox::Serialization::EzEncDec;
using Brisko::Toolbox::Serialization::ScramblingKeys;

std::string GoldenPath()
{
    return std::string(SKILLET_TEST_FIXTURES) + "/ads/admanagersavedata.golden.dat";
}

// One record has a show and the other was merely created, so the stream covers a real timestamp as
// well as the MinValue default. The date is a constant because a clock reading would change the
// bytes on each run.
AdManagerSaveData GoldenData()
{
    AdManagerSaveData data;
    data.GetAdInfoSaveData("WatchAdToPrestige", true)
        ->OnAdWatched(*engine::DateTime::FromComponents(2024, 1, 2, 3, 4, 5, 0, engine::DateTimeKind::Utc));
    data.CreateAdInfoSaveData("WatchAdToDoubleCoinProduction");
    return data;
}

// The file format is the stream scrambled with the advert save key: pinned byte for byte.
TEST(AdManagerSaveData, FileFormatMatchesTheGoldenFile)
{
    EzEncDec scrambler(ScramblingKeys::AdvertSaveKey());
    bool bOk = false;
    auto bytes = BinSerializationUtils::SerialiseObjectToBytes(GoldenData(), &scrambler, bOk);
    ASSERT_TRUE(bOk);
    // With the variable set, the fixture is rewritten before it is read, so the comparison below
    // sees the same bytes twice. Only a run without it checks the format.
    if (std::getenv("SKILLET_WRITE_GOLDEN") != nullptr)
    {
        ASSERT_TRUE(engine::Files::WriteAllBytes(GoldenPath(), *bytes));
    }
    auto golden = engine::Files::ReadAllBytes(GoldenPath());
    ASSERT_TRUE(golden);
    EXPECT_EQ(*bytes, *golden);

    AdManagerSaveData read =
        BinSerializationUtils::DeserialiseObjectFromBytes<AdManagerSaveData>(*golden, &scrambler, bOk);
    ASSERT_TRUE(bOk);
    const AdInfoSaveData* record = read.GetAdInfoSaveData("WatchAdToPrestige");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetNumShownThisSession(), 1);
    EXPECT_EQ(record->GetLastShownTimestampUTC(),
              *engine::DateTime::FromComponents(2024, 1, 2, 3, 4, 5, 0, engine::DateTimeKind::Utc));
    EXPECT_EQ(read.GetAdInfoSaveData("WatchAdToDoubleCoinProduction")->GetLastShownTimestampUTC(),
              engine::DateTime::MinValue());

    // XOR with 1 flips just the lowest bit, so even a neighbouring key must fail to read.
    EzEncDec otherKey(ScramblingKeys::AdvertSaveKey() ^ 1);
    (void)BinSerializationUtils::DeserialiseObjectFromBytes<AdManagerSaveData>(*golden, &otherKey, bOk);
    EXPECT_FALSE(bOk) << "another key reads as foreign";
}

TEST(AdManagerSaveData, RecordsCountShowsAndResetPerSession)
{
    AdManagerSaveData data;
    EXPECT_EQ(data.GetAdInfoSaveData("A"), nullptr);
    EXPECT_TRUE(data.GetAllRecords().empty()) << "a lookup without creation adds nothing";
    AdInfoSaveData* record = data.GetAdInfoSaveData("A", true);
    EXPECT_EQ(record->GetLastShownTimestampUTC(), engine::DateTime::MinValue());
    const engine::DateTime now = *engine::DateTime::FromComponents(2025, 6, 1);
    record->OnAdWatched(now);
    record->OnAdOfferExpired(now);
    EXPECT_EQ(record->GetNumShownThisSession(), 2);
    // Creating an id that already exists returns the existing record, not a fresh one.
    EXPECT_EQ(data.CreateAdInfoSaveData("A"), record);
    // The count drops from 2 to 0 while the last shown time stays, because pacing has to work
    // across sessions.
    data.OnNewSessionStart();
    EXPECT_EQ(record->GetNumShownThisSession(), 0);
    EXPECT_EQ(record->GetLastShownTimestampUTC(), now);
}
} // namespace
