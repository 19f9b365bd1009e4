/*
 * Checks that an object can be kept as a text element inside the app save record. Saving turns the
 * object into an NRBF stream, scrambles it with the text saver key and stores it as Base64 under
 * the given key; loading goes the other way. Both depend on SaveGameSystem having loaded its
 * record first.
 */
#include "core/storage/EzEncDec.h"
#include "core/storage/ScramblingKeys.h"
#include "core/storage/SlotStorageIndex.h"
#include "core/toolbox/messaging/InstantMessageSystem.h"
#include "engine/crypto/Base64.h"
#include "engine/nrbf/Nrbf.h"
#include "engine/object/GameObject.h"
#include "shell/save/SaveGameSystem.h"
#include "shell/save/TextBasedSaverAndLoaderForLegacyServiceBinSerTypes.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::GameFeatures::InstantMessagingSystem::InstantMessageSystem;
using Brisko::Toolbox::Serialization::EzEncDec;
using Brisko::Toolbox::Serialization::ScramblingKeys;
using Brisko::Toolbox::SlotStorage::SlotStorageIndex;
using Quellmoor::Features::SaveSystem::SaveGameSystem;
using Quellmoor::Features::SaveSystem::TextBasedSaverAndLoaderForLegacyServiceBinSerTypes;

class TextBasedSaverTest : public test::EngineFixture
{
protected:
    ~TextBasedSaverTest() override { InstantMessageSystem::ClearAllListeners(); }

    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
    // Only added, not initialised, so a test can check the saver before a record is loaded.
    SaveGameSystem* m_system = &engine::GameObject::Create("Global").AddComponent<SaveGameSystem>();
    TextBasedSaverAndLoaderForLegacyServiceBinSerTypes m_saver{[this] { return m_system; }};
};

TEST_F(TextBasedSaverTest, KeepsAnObjectAsScrambledBase64TextInTheLoadedRecord)
{
    SlotStorageIndex index;
    index.SetIndex(1);
    EXPECT_FALSE(m_saver.IsValid()) << "not loaded yet";
    EXPECT_FALSE(m_saver.SaveObject("Owner", "Service/Index", index));

    m_system->Init();
    ASSERT_TRUE(m_saver.IsValid());
    ASSERT_TRUE(m_saver.SaveObject("Owner", "Service/Index", index));

    // Takes the layers off in reverse order: Base64, then the scrambling, which Apply undoes in
    // place, then the NRBF stream.
    auto bytes = engine::crypto::Base64Decode(m_system->GetSaveData()->GetSaveElement<std::string>("Service/Index"));
    ASSERT_TRUE(bytes);
    EzEncDec::Apply(*bytes, ScramblingKeys::TextSaverKey());
    const auto plain = engine::nrbf::Deserialize<SlotStorageIndex>(*bytes);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->Index(), 1);

    bool bOk = false;
    // The owner differs from the one that saved, yet the object is found: the element key alone
    // selects it.
    EXPECT_EQ(m_saver.LoadObject<SlotStorageIndex>("Other", "Service/Index", nullptr, bOk).Index(), 1);
    EXPECT_TRUE(bOk);
    (void)m_saver.LoadObject<SlotStorageIndex>("Owner", "Service/Missing", nullptr, bOk);
    EXPECT_FALSE(bOk);
    // Replaces the text with an integer under the same key. The load has to report failure through
    // bOk, since it returns an object either way.
    m_system->GetSaveData()->SetSaveElement<std::int32_t>("Service/Index", 3);
    (void)m_saver.LoadObject<SlotStorageIndex>("Owner", "Service/Index", nullptr, bOk);
    EXPECT_FALSE(bOk) << "an element that is not text";
}
} // namespace
