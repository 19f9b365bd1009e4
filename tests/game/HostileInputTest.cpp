// Every JSON, XML and NRBF reader of the game fed the same hostile files: each refuses them
// cleanly and leaves the other save files as they were.

#include "ads/admob/GoogleAdMobPlacementSettingsStructure.h"
#include "ads/livetuning/RulesDatabase.h"
#include "ads/service/AdEngagementStructure.h"
#include "ads/service/DefaultAdManagerSaverAndLoader.h"
#include "analytics/attribution/AppAttributionStructure.h"
#include "analytics/attribution/DefaultAppAttributionManagerSaverAndLoader.h"
#include "analytics/attribution/SingularConnSettings.h"
#include "analytics/catalogue/AnalyticsCatalogueXml.h"
#include "analytics/service/DefaultAnalyticsManagerSaverAndLoader.h"
#include "analytics/telemetry/TelemetryXml.h"
#include "core/storage/StoredObject.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/kits/firebase/FirebaseRemoteConfigKit.h"
#include "engine/object/GameObject.h"
#include "engine/xml/XmlBinding.h"
#include "game/board/ElementManager.h"
#include "game/board/TileManager.h"
#include "game/economy/AnalyticsProfile.h"
#include "game/economy/DataManager.h"
#include "game/economy/PlayerProfile.h"
#include "game/economy/SaveManager.h"
#include "game/store/StoreManager.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;
using Counts = std::map<std::int32_t, std::uint32_t>;

// The nesting depth for all three formats. The case description in the test spells the number out,
// so the two change together.
constexpr int kDeep = 200'000;

// Decides how the hostile content is built. Only XML also needs the name of the root element.
enum class EFormat
{
    Json,
    Xml,
    Nrbf,
};

enum class EHostile
{
    // Nested far too deep but otherwise complete: in JSON and XML every bracket or tag is closed,
    // so depth is the only thing wrong.
    Deep,
    // One byte larger than the file reader's limit, kMaxReadBytes.
    Oversized,
    // Starts like a real file and breaks off before its end.
    Truncated,
};

Bytes AsBytes(const std::string& i_text)
{
    return Bytes(i_text.begin(), i_text.end());
}

std::string Repeat(const std::string& i_part, int i_count)
{
    std::string text;
    // Reserving first avoids repeated reallocation while up to 200,000 parts are appended.
    text.reserve(i_part.size() * static_cast<std::size_t>(i_count));
    for (int i = 0; i < i_count; ++i)
    {
        text += i_part;
    }
    return text;
}

// A stream of object arrays, each holding the next.
Bytes DeepNrbf()
{
    Bytes bytes = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0};
    // Each pass adds nine bytes and gives its array an id of its own, counting from 1. With the 17
    // bytes before the loop and the one after it, the stream is 17 + 200,000 x 9 + 1 = 1,800,018
    // bytes long.
    for (int id = 1; id <= kDeep; ++id)
    {
        bytes.push_back(16);
        // Writes the id as four bytes, lowest first: 200,000 becomes 64, 13, 3, 0.
        for (int shift = 0; shift < 32; shift += 8)
        {
            bytes.push_back(static_cast<std::uint8_t>(id >> shift));
        }
        bytes.insert(bytes.end(), {1, 0, 0, 0});
    }
    bytes.push_back(11);
    return bytes;
}

// The first element name of an XML text.
std::string RootName(const Bytes& i_xml)
{
    const std::string text(i_xml.begin(), i_xml.end());
    // Goes from one '<' to the next until a letter follows, which passes over declarations and
    // comments: an XML declaration followed by <Rules> gives "Rules".
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1))
    {
        // The bounds check comes first because '<' may be the last character. The cast is needed
        // because isalpha is undefined for negative char values.
        if (at + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 1])) != 0)
        {
            // For "<Rules>" at position 0 the end is found at 6, so the length is 6 - 0 - 1 = 5.
            // Without any end character, substr takes the rest of the text.
            return text.substr(at + 1, text.find_first_of(" \t\r\n/>", at + 1) - at - 1);
        }
    }
    // A usable name even when the text has no element, such as the empty bytes Shipped returns for
    // a file it cannot read.
    return "a";
}

// The content of a hostile file; an oversized one is made by growing the file instead. Deep
// values sit where the readers look (under every key they read, inside their root element).
Bytes HostileContent(EFormat i_eFormat, EHostile i_eHostile, const std::string& i_root)
{
    if (i_eHostile == EHostile::Oversized)
    {
        return {};
    }
    const bool bDeep = i_eHostile == EHostile::Deep;
    switch (i_eFormat)
    {
    case EFormat::Json:
    {
        const std::string deep = Repeat("[", kDeep) + Repeat("]", kDeep);
        std::string object = "{";
        // One object serves all JSON readers, as each finds the deep value under the key it asks
        // for and skips the others.
        for (const char* key : {"levels", "store", "entries", "k", "SingularAPIKey"})
        {
            // The comma is left out only for the first key, while the object is still just "{".
            object += std::string(object.size() > 1 ? "," : "") + "\"" + key + "\":" + deep;
        }
        // Breaks off with an object, an array and the outer object still open.
        return AsBytes(bDeep ? object + "}" : R"({"levels":[{"level":1,"xp":1)");
    }
    case EFormat::Xml:
        // The deep text repeats the root element inside itself, giving 200,001 levels with the
        // outer one. The truncated text opens two elements and closes neither.
        return AsBytes(bDeep ? "<" + i_root + ">" + Repeat("<" + i_root + ">", kDeep) +
                                   Repeat("</" + i_root + ">", kDeep) + "</" + i_root + ">"
                             : "<" + i_root + "><AdGroupList>");
    case EFormat::Nrbf:
    {
        if (bDeep)
        {
            return DeepNrbf();
        }
        // A genuine stream of a two-entry map, cut to half its length.
        Bytes stream = engine::nrbf::Serialize(Counts{{1, 2}, {3, 4}}).value_or(Bytes{});
        stream.resize(stream.size() / 2);
        return stream;
    }
    }
    return {};
}

// Writes the hostile file, as the reader would find it (save files scrambled).
void WriteHostile(const std::string& i_path, EFormat i_eFormat, EHostile i_eHostile, const std::string& i_root)
{
    // A failed ASSERT leaves only this function. The calling test records the failure and carries
    // on.
    ASSERT_TRUE(engine::Files::CreateDirectories(engine::Files::DirectoryName(i_path)));
    Bytes bytes = HostileContent(i_eFormat, i_eHostile, i_root);
    // Without scrambling, the reader's own unscrambling would turn the content into noise, and the
    // file would be refused without its depth or its cut being tested.
    if (i_path.starts_with(SaveManager::FolderPath()))
    {
        SaveManager::Encryption::EzPzXOREncrypty(bytes);
    }
    ASSERT_TRUE(engine::Files::WriteAllBytes(i_path, bytes));
    // Grown on disk after the write, so that no buffer of that size is needed in memory. This has
    // to come last, since writing the file again would set its size back.
    if (i_eHostile == EHostile::Oversized)
    {
        std::filesystem::resize_file(i_path, engine::Files::kMaxReadBytes + 1);
    }
}

// The text of a resource as the game loads it; nothing when it is refused.
std::optional<std::string> ResourceText(const char* i_name)
{
    const std::shared_ptr<const engine::TextAsset> asset = engine::Resources::Load(i_name);
    return asset ? std::optional<std::string>(asset->Text()) : std::nullopt;
}

// False both when the resource does not load and when its text does not bind to T, as either
// counts as a refusal.
template <class T>
bool XmlResourceReads(const char* i_name)
{
    const std::optional<std::string> text = ResourceText(i_name);
    return text && engine::xml::FromXml<T>(*text).has_value();
}

template <class T>
bool SaveFileReads(std::string_view i_file)
{
    return SaveManager::LoadData<T>(SaveManager::FilePath(i_file)).has_value();
}

// The target is a Counts map whatever the saver, so a good file for such a reader must hold a
// serialized Counts.
template <class Saver>
bool SaverReads(const char* i_objectId)
{
    Saver saver;
    Counts value;
    Brisko::Toolbox::Serialization::StoredTarget target = Brisko::Toolbox::Serialization::StoredTarget::Of(value);
    return saver.LoadStoredObject("", i_objectId, nullptr, target);
}

// One row of the table the test runs through. Path, read and content are functions so that they
// run when a case needs them, after its data folder has been set up.
struct Reader
{
    // Only used in failure messages, to tell which row went wrong.
    const char* m_sName;
    EFormat m_eFormat;
    // Where the reader finds its file.
    std::function<std::string()> m_path;
    // Reads it; true when it took a value from it.
    std::function<bool()> m_read;
    // A file the reader takes (as it would find it), which shows the reader is wired up.
    std::function<Bytes()> m_good;
};

// An unreadable file gives empty bytes rather than an error here; the trouble then shows in the
// check that the reader takes its good file.
Bytes Shipped(const char* i_file)
{
    return engine::Files::ReadAllBytes(std::string(SKILLET_SOURCE_DIR) + "/resources/" + i_file).value_or(Bytes{});
}

// The flag has to match the reader: save files read through SaveManager are scrambled, those of
// the two savers that use this are not.
template <class T>
Bytes Stream(const T& i_value, bool i_bScrambled)
{
    Bytes bytes = engine::nrbf::Serialize(i_value).value_or(Bytes{});
    if (i_bScrambled)
    {
        SaveManager::Encryption::EzPzXOREncrypty(bytes);
    }
    return bytes;
}

// Gives the readers a resource folder of their own and holds the helpers that turn each reader's
// way of reporting into a plain true or false.
class HostileInputTest : public test::EngineFixture
{
protected:
    HostileInputTest()
    {
        // The folder is created first, since the resources are pointed at it straight afterwards.
        engine::Files::CreateDirectories(m_resources.Path());
        engine::Resources::SetFolder(m_resources.Path());
    }
    // The resource folder is shared static state, so it is reset here. The destructor body runs
    // before m_resources is destroyed, so the engine is not left pointing at a folder that is
    // gone.
    ~HostileInputTest() override { engine::Resources::SetFolder(""); }

    std::string Resource(const char* i_file) const { return m_resources / i_file; }

    // LoadData needs both tables, so the one not under test comes from the shipped files and a
    // failure can be put down to the other. With bLevels true, the level table is the one under
    // test.
    bool TableReads(bool bLevels, const std::string& i_name)
    {
        DataManager& data = engine::GameObject::Create("DataManager").AddComponent<DataManager>();
        const std::string good = engine::Files::ReadAllText(std::string(SKILLET_SOURCE_DIR) + "/resources/" +
                                                            (bLevels ? "GoldData.json" : "LevelData.json"))
                                     .value_or("");
        // A resource that was refused while loading reaches LoadData as empty text.
        const std::string hostile = ResourceText(i_name.c_str()).value_or("");
        data.LevelDataFile = bLevels ? hostile : good;
        data.GoldDataFile = bLevels ? good : hostile;
        return data.LoadData();
    }

    bool StoreTableReads()
    {
        StoreManager& store = engine::GameObject::Create("StoreManager").AddComponent<StoreManager>();
        store.StoreDataFile = ResourceText("StoreData").value_or("");
        // Whether the table was read is judged by the console message alone, so capturing must
        // begin before LoadStore. If the wording of that message changes, refused tables count as
        // read and the hostile cases fail.
        test::ConsoleCapture console(true);
        store.LoadStore();
        return !console.Contains("the store table is not readable");
    }

    bool RemoteConfigReads()
    {
        // A new kit for each call, so no values from an earlier file can be mistaken for a
        // successful read. The task is checked at once, without waiting for it.
        engine::kits::firebase::LocalFirebaseRemoteConfigKit kit;
        return !kit.FetchAsync(engine::TimeSpan::Zero()).IsFaulted();
    }

    bool PrefsRead(const std::string& i_path)
    {
        const engine::PrefsStore prefs(i_path);
        // The good file has an entry named "k". In the hostile one "k" is merely a top-level key
        // and not an entry, so finding it would mean the file was taken.
        return prefs.HasKey("k");
    }

    // The rows hold lambdas that capture this, so the table must not outlive the fixture.
    std::vector<Reader> Readers()
    {
        namespace Ads = Brisko::Services::Ads;
        namespace AdMob = Brisko::ServiceProviders::TavrikAdaptersGoogleAdMob::GoogleAdMobPlacementsFeature;
        namespace Catalogue = Quellmoor::Services::Analytics::AnalyticsWrap2;
        namespace Telemetry = Brisko::Services::Telemetry::Telemetry;
        using Attribution = Quellmoor::Services::AppAttribution::AppAttributionStructure;
        using AttributionSaver = Brisko::Services::AppAttribution::DefaultAppAttributionManagerSaverAndLoader;
        using AnalyticsSaver = Brisko::Services::Analytics::AnalyticsStorage::DefaultAnalyticsManagerSaverAndLoader;
        using Credentials = Brisko::ServiceProviders::TavrikAdaptersSingular::SingularCredentials;
        // The lambda keeps only the pointer to the name, which is fine for the string literals
        // passed here.
        const auto resource = [this](const char* i_file) { return [this, i_file] { return Resource(i_file); }; };
        // The folder is looked up when the inner function runs. Doing it while the table is built
        // would fix the path to the data folder of that moment instead of the one made for each
        // case.
        const auto data = [](const std::string& i_file)
        { return [i_file] { return engine::Files::Combine(engine::DataFolder::Path(), i_file); }; };
        // Keeps a view of the name, so it needs constants such as those of SaveManager and not
        // temporary strings.
        const auto save = [](std::string_view i_file) { return [i_file] { return SaveManager::FilePath(i_file); }; };
        // A row's reader loads the file under the name in its path. The shipped file providing the
        // good content may be named differently, as with the analytics events.
        return {
            {"level table", EFormat::Json, resource("LevelData.json"), [this] { return TableReads(true, "LevelData"); },
             [] { return Shipped("LevelData.json"); }},
            {"gold table", EFormat::Json, resource("GoldData.json"), [this] { return TableReads(false, "GoldData"); },
             [] { return Shipped("GoldData.json"); }},
            {"store table", EFormat::Json, resource("StoreData.json"), [this] { return StoreTableReads(); },
             [] { return Shipped("StoreData.json"); }},
            {"remote config", EFormat::Json, data(engine::kits::firebase::LocalFirebaseRemoteConfigKit::kFileName),
             [this] { return RemoteConfigReads(); }, [] { return AsBytes(R"({"k":"v"})"); }},
            {"preferences", EFormat::Json, data("prefs.json"),
             [this] { return PrefsRead(engine::Files::Combine(engine::DataFolder::Path(), "prefs.json")); },
             [] { return AsBytes(R"({"version":1,"entries":[{"key":"k","type":"string","value":"v"}]})"); }},
            {"attribution settings", EFormat::Json, data(Credentials::kSettingsFileName),
             [] { return !Credentials::Load().m_sApiKey.empty(); },
             [] { return AsBytes(R"({"SingularAPIKey":"k","SingularAPISecret":"s"})"); }},
            {"ad engagement", EFormat::Xml, resource("AdEngagement.xml"),
             [] { return XmlResourceReads<Ads::AdsModelLayer::AdEngagementStructure>("AdEngagement"); },
             [] { return Shipped("adengagementstructure.xml"); }},
            {"ad placements", EFormat::Xml, resource("AdPlacements.xml"),
             [] { return XmlResourceReads<AdMob::GoogleAdMobPlacementSettingsStructure>("AdPlacements"); },
             [] { return Shipped("GoogleAdMob/GoogleAdMobPlacementSettingsStructure.xml"); }},
            {"live tuning rules", EFormat::Xml, resource("Rules.xml"),
             [] { return XmlResourceReads<Brisko::Services::Rules::RulesDatabase>("Rules"); },
             [] { return Shipped("Rules.xml"); }},
            {"analytics events", EFormat::Xml, resource("Events.xml"),
             [] { return XmlResourceReads<Catalogue::AnalyticsEventStructure>("Events"); },
             [] { return Shipped("AnalyticsEventCatalogue.xml"); }},
            {"analytics parameters", EFormat::Xml, resource("Parameters.xml"),
             [] { return XmlResourceReads<Catalogue::AnalyticsParameterStructure>("Parameters"); },
             [] { return Shipped("AnalyticsParameterCatalogue.xml"); }},
            {"telemetry events", EFormat::Xml, resource("Telemetry.xml"),
             [] { return XmlResourceReads<Telemetry::AnalyticsEventStructure>("Telemetry"); },
             [] { return Shipped("AnalyticsEventStructure.xml"); }},
            {"attribution events", EFormat::Xml, resource("Attribution.xml"),
             [] { return XmlResourceReads<Attribution>("Attribution"); },
             [] { return Shipped("AppAttributionStructure.xml"); }},
            {"profile", EFormat::Nrbf, save(SaveManager::PROFILE_BIN),
             [] { return SaveFileReads<PlayerProfile::ProfileData>(SaveManager::PROFILE_BIN); },
             [] { return Stream(PlayerProfile::ProfileData{}, true); }},
            {"board", EFormat::Nrbf, save(SaveManager::GRID_BIN),
             [] { return SaveFileReads<ElementManager::GridData>(SaveManager::GRID_BIN); },
             [] { return Stream(ElementManager::GridData{}, true); }},
            {"tiles", EFormat::Nrbf, save(SaveManager::TILE_BIN),
             [] { return SaveFileReads<TileManager::TileData>(SaveManager::TILE_BIN); },
             [] { return Stream(TileManager::TileData{}, true); }},
            {"store counts", EFormat::Nrbf, save(SaveManager::STORE_BIN),
             [] { return SaveFileReads<StoreManager::PurchaseHistory>(SaveManager::STORE_BIN); },
             [] {
                 // One entry, so that the good file is not just an empty map.
                 return Stream(StoreManager::PurchaseHistory{{1, 2}}, true);
             }},
            {"analytics totals", EFormat::Nrbf, save(SaveManager::ANALYTICS_BIN),
             [] { return SaveFileReads<AnalyticsProfile::AnalyticsData>(SaveManager::ANALYTICS_BIN); },
             [] { return Stream(AnalyticsProfile::AnalyticsData{}, true); }},
            {"attribution save", EFormat::Nrbf, &AttributionSaver::GetFilePathForAppAttributionManagerSaveData,
             [] { return SaverReads<AttributionSaver>(AttributionSaver::kObjectID); },
             [] {
                 // Neither scrambled nor of the saver's own type: SaverReads asks for a Counts map
                 // and the test only needs a stream that fits it.
                 return Stream(Counts{{1, 2}}, false);
             }},
            {"analytics save", EFormat::Nrbf, &AnalyticsSaver::AnalyticsDataPath,
             [] { return SaverReads<AnalyticsSaver>(AnalyticsSaver::kAnalyticsDataID); },
             [] {
                 return Stream(Counts{{1, 2}}, false);
             }},
            {"ad save", EFormat::Nrbf, &Ads::DefaultAdManagerSaverAndLoader::GetFilePathForAdManagerSaveData,
             [] {
                 return SaverReads<Ads::DefaultAdManagerSaverAndLoader>(Ads::DefaultAdManagerSaverAndLoader::kObjectID);
             },
             nullptr},
        };
    }

    // Lives as long as the fixture, unlike the data folders made for each case, so resource files
    // written here stay until they are deleted.
    test::TempDataFolder m_resources;
};

// The bytes of a file, also when the save folder was moved aside.
std::optional<Bytes> FindSaved(const std::string& i_relative)
{
    // Pending saves have to finish first, or the search could run while files are still being
    // written.
    SaveManager::WaitForSaves();
    const std::filesystem::path data(engine::DataFolder::Path());
    if (auto bytes = engine::Files::ReadAllBytes((data / "SaveData" / i_relative).string()))
    {
        return bytes;
    }
    // With the error code, a data folder that cannot be opened gives an empty loop and not an
    // exception.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(data, ec))
    {
        // Compares only the start of the name, as the rest is not fixed here, and looks in the
        // first folder that matches.
        if (entry.path().filename().string().starts_with("SaveData.broken-"))
        {
            return engine::Files::ReadAllBytes((entry.path() / i_relative).string());
        }
    }
    return std::nullopt;
}
} // namespace

// For each reader, first shows that it accepts a good file, then feeds it the three hostile ones.
// Without the first step, a reader looking in the wrong place would pass by finding nothing.
TEST_F(HostileInputTest, EveryReaderRefusesDeepOversizedAndTruncatedFiles)
{
    const std::pair<EHostile, const char*> hostiles[] = {
        {EHostile::Deep, "200,000 levels deep"},
        {EHostile::Oversized, "oversized"},
        {EHostile::Truncated, "truncated"},
    };
    // Stands for a save file that has nothing to do with the reader; only its bytes are compared
    // afterwards.
    const Bytes other = engine::nrbf::Serialize(Counts{{7, 8}}).value_or(Bytes{});
    for (const Reader& reader : Readers())
    {
        // Taken from the good file so that hostile XML opens with the element the reader expects.
        // With another name it could be refused for that before its depth or its cut matters.
        const std::string root =
            reader.m_eFormat == EFormat::Xml && reader.m_good ? RootName(reader.m_good()) : std::string("a");
        // A row without a good file, such as the ad save, goes straight to the hostile cases and
        // uses "a" as its root name.
        if (reader.m_good)
        {
            test::TempDataFolder data;
            // Asked for only after the data folder above exists, because most paths depend on it.
            const std::string path = reader.m_path();
            ASSERT_TRUE(engine::Files::CreateDirectories(engine::Files::DirectoryName(path)));
            ASSERT_TRUE(engine::Files::WriteAllBytes(path, reader.m_good()));
            test::ConsoleCapture console(true);
            EXPECT_TRUE(reader.m_read()) << reader.m_sName << " does not take a good file";
            // Resource files lie outside the data folder, so they would survive this block and be
            // found by later reads.
            engine::Files::DeleteFile(path);
        }
        for (const auto& [eHostile, what] : hostiles)
        {
            // A fresh data folder per case, holding one other save file.
            test::TempDataFolder data;
            const std::string otherPath = SaveManager::FolderPath() + "/other.bin";
            ASSERT_TRUE(engine::Files::CreateDirectories(SaveManager::FolderPath()));
            ASSERT_TRUE(engine::Files::WriteAllBytes(otherPath, other));
            const std::string path = reader.m_path();
            WriteHostile(path, reader.m_eFormat, eHostile, root);

            test::ConsoleCapture console(true);
            EXPECT_FALSE(reader.m_read()) << reader.m_sName << ", " << what;
            // What counts is that the bytes survive, in the save folder or in one moved aside. A
            // file found in neither gives an empty optional, which does not equal the expected
            // bytes.
            EXPECT_EQ(FindSaved("other.bin"), other) << reader.m_sName << ", " << what;
            engine::Files::DeleteFile(path);
        }
    }
}
