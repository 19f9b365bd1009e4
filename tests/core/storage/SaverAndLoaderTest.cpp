/*
 * Checks that the typed save and load calls of the saver interface end up in a saver's own virtual
 * hooks. RecordSaver takes a single object id and keeps one file below the data folder. The test
 * saves a sample, loads it back and sees both directions refuse another id.
 */
#include "StorageTestTypes.h"
#include "core/storage/BinSerializationUtils.h"
#include "core/storage/ISaverAndLoader.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{

using namespace Brisko::Toolbox::SaverAndLoaderWrapper;
using Brisko::Toolbox::Serialization::BinSerializationUtils;
using Brisko::Toolbox::Serialization::StoredObject;
using Brisko::Toolbox::Serialization::StoredTarget;

// A default saver in the usual shape: its own object id only, one file in its own folder.
class RecordSaver : public AbstractSaverAndLoader
{
public:
    bool SaveStoredObject(const std::string&, const std::string& i_objectId, const StoredObject& i_object,
                          const SaveContext*) override
    {
        // The id is tested first, so a request for another object never touches the file.
        return i_objectId == "Record" && BinSerializationUtils::SaveToFile(i_object, Path(), nullptr);
    }
    bool LoadStoredObject(const std::string&, const std::string& i_objectId, const SaveContext*,
                          StoredTarget& io_target) override
    {
        return i_objectId == "Record" && BinSerializationUtils::LoadFromFile(Path(), io_target, nullptr);
    }
    void SavePush() override {}
    bool IsValid() override { return true; }
    bool PenDown() const { return m_bSavePenDown; }

private:
    // Built anew on each call, so it follows the data folder in force at that moment.
    static std::string Path() { return engine::Files::Combine(engine::DataFolder::Path(), "Records", "record.dat"); }
};

TEST(SaverAndLoader, TypedCallsReachTheSaversHooks)
{
    test::TempDataFolder folder;
    RecordSaver saver;
    ISaverAndLoader& io = saver;
    io.SavePenDown();
    EXPECT_TRUE(saver.PenDown());
    EXPECT_TRUE(io.SaveObject("Owner", "Record", storage_test::Sample()));
    EXPECT_FALSE(io.SaveObject("Owner", "Other", storage_test::Sample()));
    io.SavePush();

    bool success = false;
    EXPECT_EQ(io.LoadObject<storage_test::Record>("Owner", "Record", nullptr, success), storage_test::Sample());
    EXPECT_TRUE(success);
    // A failed load returns a default-built record and overwrites the success flag, which still
    // holds true from the load above.
    EXPECT_EQ(io.LoadObject<storage_test::Record>("Owner", "Other", nullptr, success), storage_test::Record{});
    EXPECT_FALSE(success);
}

} // namespace
