/*
 * Tests how the localisation manager picks, saves and switches the language, and how labels and
 * fonts follow it. Each test writes a structure file if it needs one, builds a manager,
 * initialises it from the resources directory, and then reads the manager, the stored preference
 * or the texts. Translations come from a table adapter that the fixture shares with the
 * translator, so a test can change the table while the manager runs. Saved preference, device
 * language and forced language must be set before initialisation, since that is when the language
 * is chosen. Labels translate as soon as they get their term, so the language they should start in
 * has to be active before they are made.
 */
#include "shell/localisation/LocalisationManager.h"

#include "LocalisationTestSupport.h"
#include "core/toolbox/messaging/InstantMessageSystem.h"
#include "engine/device/Application.h"
#include "engine/io/Prefs.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Widgets.h"
#include "shell/localisation/LocaliseText.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::GameFeatures::InstantMessagingSystem::InstantMessageSystem;
using Brisko::Services::Localisation::LocalisationLangID;
using Brisko::Services::Localisation::LocalisationManager;
using Brisko::Services::Localisation::TextTranslation::PreventFontChanges;
using Brisko::Services::Localisation::TextTranslation::TextTranslator;
using Brisko::Services::ServicesFoundation::ServiceInitSettings;
using Quellmoor::Services::Localisation::LocaliseText;
using Quellmoor::Services::Localisation::QuellmoorLocalisationManager;

// The slots are listed out of order, so places must come from PositionIndex: English 0, French 1,
// Arabic 2, traditional Chinese 3. Arabic carries a rooted flag name and a font path with "..",
// both of which the manager has to refuse. German, Turkish and simplified Chinese are absent,
// which the language cases rely on.
constexpr const char* kStructure = R"xml(<LocalisationStructure>
  <LanguageList>
    <LanguageInfo LangID="English" EngineSystemLangID="English" FlagIconName="Flags/English" />
    <LanguageInfo LangID="French" EngineSystemLangID="French" FlagIconName="Flags/French" />
    <LanguageInfo LangID="Arabic" EngineSystemLangID="Arabic" FlagIconName="/etc/passwd">
      <FontList><Font FontID="ArabicMain" ResourcePath="Fonts/Arabic" /><Font FontID="Escape" ResourcePath="../Fonts/Main" /></FontList>
    </LanguageInfo>
    <LanguageInfo LangID="Chinese (traditional)" EngineSystemLangID="ChineseTraditional" />
  </LanguageList>
  <LocalisationConfigList>
    <LocalisationConfig ID="RELEASE">
      <SupportedLanguages>
        <LanguageSlot LangID="French" PositionIndex="1" />
        <LanguageSlot LangID="English" PositionIndex="0" />
        <LanguageSlot LangID="Chinese (traditional)" PositionIndex="3" />
        <LanguageSlot LangID="Arabic" PositionIndex="2" />
      </SupportedLanguages>
    </LocalisationConfig>
  </LocalisationConfigList>
  <DefaultFontList><Font FontID="Main" ResourcePath="Fonts/Main" /></DefaultFontList>
</LocalisationStructure>)xml";

// Base for the tests below: it resets the static engine and message state, registers a small set
// of assets, and offers helpers to build managers and labels.
class LocalisationTest : public test::EngineFixture
{
protected:
    // Listeners and system info are static, so they are cleared before as well as after a test.
    // The debug flag decides which configuration is used; setting it here makes the release one
    // the starting point for each test.
    LocalisationTest()
    {
        InstantMessageSystem::ClearAllListeners();
        engine::SystemInfo::ResetToDefaults();
        engine::Application::SetDebugBuild(false);
        engine::Resources::SetSettingsAsset<engine::Font>(
            "Fonts/Main", std::make_shared<engine::Font>(engine::Font{"Main", "MainMat"}));
        engine::Resources::SetSettingsAsset<engine::Font>(
            "Fonts/Arabic", std::make_shared<engine::Font>(engine::Font{"Arabic", "ArabicMat"}));
        // English is the one language given a sprite, so a flag lookup for French finds nothing
        // although its name is well formed.
        engine::Resources::SetSettingsAsset<engine::Sprite>(
            "Flags/English", std::make_shared<engine::Sprite>(engine::Sprite{"EnglishFlag"}));
    }
    ~LocalisationTest() override
    {
        InstantMessageSystem::ClearAllListeners();
        engine::SystemInfo::ResetToDefaults();
    }

    // Builds a manager without initialising it, so that a test can still set a forced language or
    // subscribe to changes. The translator must be attached before Init. Without one, language
    // selection still works, but labels have no source of text.
    LocalisationManager& MakeManager(bool i_bWithTranslator)
    {
        engine::GameObject& object = engine::GameObject::Create("Localisation");
        auto& manager = object.AddComponent<QuellmoorLocalisationManager>();
        if (i_bWithTranslator)
        {
            auto& translator = object.AddComponent<TextTranslator>();
            translator.TextTranslationServiceProviders.emplace_back(std::make_shared<test::TranslationHook>(m_adapter));
            manager.TextTranslatorInstance = &translator;
        }
        return manager;
    }

    static void InitFromResources(LocalisationManager& io_manager)
    {
        // The false marks a first initialisation; passing true asks for a re-initialisation, which
        // applies the language again even if it is unchanged.
        io_manager.Init(ServiceInitSettings::NewFromEngineResourcesDir(), false);
    }

    // The text component has to exist before LocaliseText is added, because SetTerm translates at
    // once. "scene text" is a marker that shows whether the label was touched, and the width is
    // the box that Arabic line breaking measures against.
    LocaliseText& MakeLabel(const std::string& i_term, float i_fWidth = 200.0f)
    {
        engine::GameObject& object = engine::GameObject::Create("Label " + i_term);
        object.AddComponent<engine::RectTransform>().SetSizeDelta({i_fWidth, 100.0f});
        object.AddComponent<engine::Text>().SetText("scene text");
        auto& label = object.AddComponent<LocaliseText>();
        label.SetTerm(i_term);
        return label;
    }

    test::TempResources m_resources;
    // Shared with the translator's hook, so edits to the table after Init are seen by the next
    // translation, and the recorded calls can be inspected.
    std::shared_ptr<test::TableTranslationService> m_adapter = std::make_shared<test::TableTranslationService>();
};

// One row of the language selection table: the inputs present before Init and the language that
// must result.
struct LanguageCase
{
    const char* m_name;
    bool m_bWithStructure;
    const char* m_saved;  // null: no saved choice
    const char* m_forced; // null: none
    engine::SystemLanguage m_eDevice;
    const char* m_expected;
};

class LanguageRuleTest : public LocalisationTest, public ::testing::WithParamInterface<LanguageCase>
{
};

// Everything that influences the choice is put in place before Init. Each row checks the result
// twice, in the manager and in the stored preference, so a fallback is saved just like an explicit
// choice.
TEST_P(LanguageRuleTest, ChoosesTheLanguageAndSavesIt)
{
    const LanguageCase& c = GetParam();
    if (c.m_bWithStructure)
    {
        m_resources.Write("localisationstructure.xml", kStructure);
    }
    if (c.m_saved != nullptr)
    {
        engine::Prefs::SetString("Option:Language", c.m_saved);
    }
    engine::SystemInfo::SetLanguage(c.m_eDevice);
    LocalisationManager& manager = MakeManager(false);
    if (c.m_forced != nullptr)
    {
        manager.SetForceToLanguage(LocalisationLangID(c.m_forced));
    }
    InitFromResources(manager);

    EXPECT_EQ(manager.GetCurrentLanguage().GetIDValue(), c.m_expected);
    engine::Prefs::Reload(); // the choice was flushed to storage
    EXPECT_EQ(engine::Prefs::GetString("Option:Language"), c.m_expected);
}

// The order of precedence is forced, saved, device, then English. A saved "StringIds" counts as no
// choice, so the French device decides. A saved "German", which has no slot, goes to English and
// not to the French device. Turkish is taken from the device although the structure does not list
// it, while Thai has no conversion and ends at English. Plain Chinese settles on the traditional
// entry when there is one, and on English without a structure; explicit simplified Chinese needs
// no entry. The trailing lambda turns each row's name into the test name.
INSTANTIATE_TEST_SUITE_P(
    Chain, LanguageRuleTest,
    ::testing::Values(
        LanguageCase{"Saved", true, "French", nullptr, engine::SystemLanguage::English, "French"},
        LanguageCase{"SavedStringIdsIsNoChoice", true, "StringIds", nullptr, engine::SystemLanguage::French, "French"},
        LanguageCase{"SavedButDropped", true, "German", nullptr, engine::SystemLanguage::French, "English"},
        LanguageCase{"Device", true, nullptr, nullptr, engine::SystemLanguage::French, "French"},
        LanguageCase{"DeviceConverted", true, nullptr, nullptr, engine::SystemLanguage::Turkish, "Turkish"},
        LanguageCase{"DeviceUnknown", true, nullptr, nullptr, engine::SystemLanguage::Thai, "English"},
        LanguageCase{"ChineseFallsToTraditional", true, nullptr, nullptr, engine::SystemLanguage::Chinese,
                     "Chinese (traditional)"},
        LanguageCase{"ChineseWithoutAnyChinese", false, nullptr, nullptr, engine::SystemLanguage::Chinese, "English"},
        LanguageCase{"SimplifiedConvertedWithoutEntry", false, nullptr, nullptr,
                     engine::SystemLanguage::ChineseSimplified, "Chinese (simplified)"},
        LanguageCase{"Forced", true, "French", "Arabic", engine::SystemLanguage::English, "Arabic"}),
    [](const ::testing::TestParamInfo<LanguageCase>& i_info) { return std::string(i_info.param.m_name); });

TEST_F(LocalisationTest, TheSavedChoiceOutlivesARestartAndEveryChangeRewritesIt)
{
    m_resources.Write("localisationstructure.xml", kStructure);
    // The device says French, so Arabic in the second manager can come only from the saved choice.
    engine::SystemInfo::SetLanguage(engine::SystemLanguage::French);
    {
        LocalisationManager& first = MakeManager(false);
        InitFromResources(first);
        first.ChangeLanguage(LocalisationLangID("Arabic"));
        // Destruction is completed by the following Step, so the first manager is gone before the
        // second one is made.
        engine::Destroy(first.gameObject());
        Step();
    }
    // Rereads storage, so the check does not pass on a value held merely in memory.
    engine::Prefs::Reload();
    EXPECT_EQ(engine::Prefs::GetString("Option:Language"), "Arabic");

    LocalisationManager& second = MakeManager(false);
    InitFromResources(second);
    EXPECT_EQ(second.GetCurrentLanguage().GetIDValue(), "Arabic");
    EXPECT_EQ(second.GetPositionIndexForCurrentLanguage(), 2);
    // Arabic is at place 2, so this moves to 3, the last slot.
    second.GoToNextLanguage();
    EXPECT_EQ(second.GetCurrentLanguage().GetIDValue(), "Chinese (traditional)");
    second.GoToNextLanguage(); // wraps to the first slot
    EXPECT_EQ(second.GetCurrentLanguage().GetIDValue(), "English");
    // This overload takes a place, not an ID. With four slots 99 is out of range, and neither the
    // language nor the saved value changes.
    second.ChangeLanguage(99); // no such place: ignored
    EXPECT_EQ(engine::Prefs::GetString("Option:Language"), "English");
}

TEST_F(LocalisationTest, AForcedLanguageSurvivesInitAndTheCurrentLanguageIsNotChangedTwice)
{
    m_resources.Write("localisationstructure.xml", kStructure);
    // An empty table is enough to give the adapter a French entry; no term is translated here.
    m_adapter->m_table["French"] = {};
    LocalisationManager& manager = MakeManager(true);
    int changes = 0;
    // The subscription is kept in a local so that it lasts for the whole test. It is declared
    // after the counter, hence destroyed before the counter its handler refers to.
    const engine::Subscription counting = manager.OnLanguageChangedViaGame().Subscribe([&] { ++changes; });
    manager.InitLanguageDuringEarlyAppStartup(); // picks a language, saves nothing
    EXPECT_EQ(manager.GetCurrentLanguage().GetIDValue(), "English");
    EXPECT_FALSE(engine::Prefs::HasKey("Option:Language"));
    EXPECT_EQ(changes, 1);

    manager.SetForceToLanguage(LocalisationLangID("French"));
    InitFromResources(manager);
    // The second call shows that the forced language is not used up by the first Init.
    InitFromResources(manager);
    EXPECT_EQ(manager.GetCurrentLanguage().GetIDValue(), "French");
    // The count is taken here, not fixed as a number, so the checks below depend only on what
    // happens after both initialisations.
    const int afterInit = changes;
    manager.ChangeLanguage(LocalisationLangID("French")); // the translator knows its language: nothing
    EXPECT_EQ(changes, afterInit);
    manager.Init(ServiceInitSettings::NewFromEngineResourcesDir(), true); // a re-initialisation changes again
    EXPECT_EQ(changes, afterInit + 1);
    EXPECT_EQ(m_adapter->m_calls.back(), "Language French");
}

// The file does contain a DEFAULT-RELEASE configuration, but an empty one with no languages. The
// supported list must still come from the built-in configuration of that name, in release and in
// debug builds.
TEST_F(LocalisationTest, WithoutAStructureTheBuiltInEnglishConfigurationsServe)
{
    m_resources.Write("localisationstructure.xml",
                      R"(<LocalisationStructure><LocalisationConfigList><LocalisationConfig ID="DEFAULT-RELEASE" />)"
                      R"(</LocalisationConfigList></LocalisationStructure>)");
    for (const bool debug : {false, true})
    {
        // Must be set before Init, which picks the configuration by it.
        engine::Application::SetDebugBuild(debug);
        LocalisationManager& manager = MakeManager(false);
        InitFromResources(manager);
        ASSERT_NE(manager.GetConfig(), nullptr);
        EXPECT_EQ(manager.GetConfig()->GetID(), debug ? "DEFAULT-DEV" : "DEFAULT-RELEASE");
        std::vector<std::string> ids;
        for (const LocalisationLangID& id : manager.GetSupportedLanguageIDList())
        {
            ids.push_back(id.GetIDValue());
        }
        EXPECT_EQ(ids,
                  debug ? std::vector<std::string>({"StringIds", "English"}) : std::vector<std::string>({"English"}));
        // In the debug pass "StringIds" comes first in the list, yet English is chosen, so the
        // first slot is not simply taken as the default.
        EXPECT_EQ(manager.GetCurrentLanguage().GetIDValue(), "English");
    }
}

TEST_F(LocalisationTest, AStructureWithADoctypeIsRefusedForTheBuiltInDefaults)
{
    // The rest of the file is the valid structure, and the entity is never referenced. The doctype
    // alone makes the manager drop the whole file, so the RELEASE configuration does not appear.
    m_resources.Write("localisationstructure.xml",
                      std::string(R"(<!DOCTYPE LocalisationStructure [<!ENTITY e "French">]>)") + kStructure);
    engine::SystemInfo::SetLanguage(engine::SystemLanguage::French);
    LocalisationManager& manager = MakeManager(false);
    InitFromResources(manager);
    ASSERT_NE(manager.GetConfig(), nullptr);
    EXPECT_EQ(manager.GetConfig()->GetID(), "DEFAULT-RELEASE");
    EXPECT_EQ(manager.GetCurrentLanguage().GetIDValue(), "French"); // converted, not listed
    // The current language can therefore be one that the structure has no information about; code
    // that looks up the current language's info has to expect that.
    EXPECT_FALSE(manager.GetStructure()->LanguageInfoExists("French"));
}

TEST_F(LocalisationTest, FlagsAndFontsStayInsideTheirAssetSource)
{
    m_resources.Write("localisationstructure.xml", kStructure);
    LocalisationManager& manager = MakeManager(false);
    InitFromResources(manager);
    // Fatal, since the next line dereferences the result.
    ASSERT_NE(manager.GetLocFlagForLanguage(LocalisationLangID("English")), nullptr);
    EXPECT_EQ(manager.GetLocFlagForLanguage(LocalisationLangID("English"))->m_sName, "EnglishFlag");
    EXPECT_EQ(manager.GetLocFlagForLanguage(LocalisationLangID("Arabic")), nullptr); // rooted name refused
    EXPECT_EQ(manager.GetLocFlagForLanguage(LocalisationLangID("French")), nullptr); // not found

    // Changing to Arabic loads that language's own font list. The loaded fonts are keyed by FontID
    // ("ArabicMain"), while the main font is checked by its asset name ("Arabic").
    manager.ChangeLanguage(LocalisationLangID("Arabic"));
    EXPECT_TRUE(manager.GetLoadedFonts().contains("ArabicMain"));
    EXPECT_FALSE(manager.GetLoadedFonts().contains("Escape")); // ".." refused
    EXPECT_EQ(manager.GetMainFontForCurrentLanguage()->m_sName, "Arabic");
}

TEST_F(LocalisationTest, WithoutATranslatorLabelsShowAQuestionMark)
{
    MakeManager(false); // placed but never initialised, as in the live start-up
    LocaliseText& label = MakeLabel("Greeting");
    // Read without a Step: the label asked for its translation inside SetTerm. The question mark
    // means a manager exists but has no translator.
    EXPECT_EQ(label.GetUnderlyingTextComponent()->text(), "?");

    // A translator with no adapters answers nothing: the label goes empty.
    engine::GameObject& object = engine::GameObject::Create("Other");
    // A second manager, placed later, is the one the label reaches from now on: its text changes
    // from "?" to empty.
    auto& manager = object.AddComponent<LocalisationManager>();
    auto& translator = object.AddComponent<TextTranslator>();
    translator.Init(nullptr, false);
    manager.TextTranslatorInstance = &translator;
    label.Translate();
    EXPECT_EQ(label.GetUnderlyingTextComponent()->text(), "");
}

TEST_F(LocalisationTest, NoManagerLeavesTheLabelAsTheSceneSetIt)
{
    // With no manager at all the label does nothing, unlike the case of a manager without a
    // translator, which overwrites the text with "?".
    LocaliseText& label = MakeLabel("Greeting");
    EXPECT_EQ(label.GetUnderlyingTextComponent()->text(), "scene text");
}

TEST_F(LocalisationTest, LabelsTranslateInCapitalsWithArgumentsAndRetranslateOnTheMessage)
{
    m_resources.Write("localisationstructure.xml", kStructure);
    m_adapter->m_table["English"] = {{"Greeting", "Hello"}, {"Score", "Score {0}"}};
    // The accented letter checks that capitals work beyond ASCII: "é" must become "É" in the
    // second half of the test.
    m_adapter->m_table["French"] = {{"Greeting", "Bonjour"}, {"Score", "Résultat {0}"}};
    LocalisationManager& manager = MakeManager(true);
    InitFromResources(manager);
    LocaliseText& greeting = MakeLabel("Greeting");
    LocaliseText& shout = MakeLabel("Score");
    shout.SetAllCaps(true);
    // The argument replaces {0}, giving "Score 7", and the result is then shown as "SCORE 7".
    shout.SetParameters({std::int64_t{7}});
    LocaliseText& empty = MakeLabel("Greeting");
    empty.SetParameters({}); // no arguments: the plain translation
    Step();
    EXPECT_EQ(greeting.GetUnderlyingTextComponent()->text(), "Hello");
    EXPECT_EQ(shout.GetUnderlyingTextComponent()->text(), "SCORE 7");
    EXPECT_EQ(empty.GetUnderlyingTextComponent()->text(), "Hello");

    // A language change does not rewrite labels by itself. Whoever changes the language has to
    // send the message as well, or the old text stays on screen.
    manager.ChangeLanguage(LocalisationLangID("French"));
    EXPECT_EQ(greeting.GetUnderlyingTextComponent()->text(), "Hello"); // until told
    // Listeners run inside SendMessage, so the new texts can be checked without stepping a frame.
    // The label's argument and capitals setting are kept for the new translation.
    InstantMessageSystem::SendMessage("RetranslateStrings", nullptr);
    EXPECT_EQ(greeting.GetUnderlyingTextComponent()->text(), "Bonjour");
    EXPECT_EQ(shout.GetUnderlyingTextComponent()->text(), "RÉSULTAT 7");
    EXPECT_EQ(manager.GetLanguageNameInNativeTongue(LocalisationLangID("French")), "native French");
    EXPECT_TRUE(manager.HasTranslationForTerm("Greeting"));
}

TEST_F(LocalisationTest, FontsFollowTheLanguageOnEverySceneLoad)
{
    m_resources.Write("localisationstructure.xml", kStructure);
    // Registers one object per rule: a plain text, a text marked to keep its font, a mesh text
    // with its renderer, and an inactive text. The objects are built anew on each load and start
    // without a font.
    engine::SceneManager::RegisterScene("Next",
                                        [](engine::Scene)
                                        {
                                            engine::GameObject::Create("Plain").AddComponent<engine::Text>();
                                            engine::GameObject& kept = engine::GameObject::Create("Kept");
                                            kept.AddComponent<engine::Text>();
                                            kept.AddComponent<PreventFontChanges>();
                                            engine::GameObject& mesh = engine::GameObject::Create("Mesh");
                                            mesh.AddComponent<engine::TextMesh>();
                                            mesh.AddComponent<engine::MeshRenderer>();
                                            engine::GameObject& hidden = engine::GameObject::Create("Hidden");
                                            hidden.AddComponent<engine::Text>();
                                            hidden.SetActive(false);
                                        });
    LocalisationManager& manager = MakeManager(false);
    // Loading "Next" replaces the current scene, and the manager has to survive that to set the
    // new scene's fonts.
    engine::DontDestroyOnLoad(manager.gameObject());
    InitFromResources(manager);
    // Finds a text by object name; the true includes inactive objects, without which "Hidden"
    // would be reported as "missing". "none" means the text exists but has no font.
    const auto fontOf = [](const char* i_name)
    {
        for (engine::Text* text : engine::FindObjectsOfType<engine::Text>(true))
        {
            if (text->name() == i_name)
            {
                return text->font() ? text->font()->m_sName : std::string("none");
            }
        }
        return std::string("missing");
    };

    engine::SceneManager::LoadScene("Next");
    Step();
    EXPECT_EQ(fontOf("Plain"), "Main");
    EXPECT_EQ(fontOf("Hidden"), "Main");
    EXPECT_EQ(fontOf("Kept"), "none");
    engine::TextMesh* mesh = engine::FindObjectOfType<engine::TextMesh>();
    ASSERT_NE(mesh, nullptr);
    // A mesh text draws through its renderer, so the font's material has to be applied there too.
    EXPECT_EQ(mesh->GetComponent<engine::MeshRenderer>()->materialName(), "MainMat");

    manager.ChangeLanguage(LocalisationLangID("Arabic")); // the change refreshes the loaded texts at once
    EXPECT_EQ(fontOf("Plain"), "Arabic");
    // The reload creates a new "Plain" with no font, so Arabic here is the work of the scene load
    // and not left over from the change above.
    engine::SceneManager::LoadScene("Next");
    Step();
    EXPECT_EQ(fontOf("Plain"), "Arabic");
    EXPECT_EQ(fontOf("Kept"), "none");

    // The block goes by scene name and covers later changes: the text keeps the Arabic font it
    // already has.
    manager.PreventFontChangesOnThisScene("Next");
    manager.ChangeLanguage(LocalisationLangID("English")); // the fonts map drops the defaults
    EXPECT_EQ(fontOf("Plain"), "Arabic");
}

// Starts each test with Arabic active and a translator in place, so labels made in the test body
// are handled as Arabic from the moment they get their term.
class ArabicTest : public LocalisationTest
{
protected:
    ArabicTest()
    {
        m_resources.Write("localisationstructure.xml", kStructure);
        // The table is filled before Init and before the switch, so both already find an Arabic
        // entry. Latin letters stand in for words; what matters here is their width and the spaces
        // and line breaks between them.
        m_adapter->m_table["Arabic"] = {
            {"Four", "A B C D"}, {"Long", "A BBBBB C\nXY\nnospace\nA BBBBB"}, {"One", "A B"}};
        m_manager = &MakeManager(true);
        InitFromResources(*m_manager);
        m_manager->ChangeLanguage(LocalisationLangID("Arabic"));
    }
    LocalisationManager* m_manager = nullptr;
};

TEST_F(ArabicTest, MultiLineTextIsReBrokenFromTheParagraphEndAndTheAnchorFlips)
{
    // 14 px glyphs are 7 wide, measured at 16 they are 8: a 30 px box holds two one-letter words.
    LocaliseText& label = MakeLabel("Four", 30.0f);
    // The alignment flips as soon as the term is set, but the text is still one line at that
    // point; the breaks appear after frames have run.
    engine::Text& text = *label.GetUnderlyingTextComponent();
    EXPECT_EQ(text.alignment(), engine::TextAnchor::UpperRight);
    EXPECT_EQ(text.text(), "A B C D");
    StepFrames(2);
    // Words are taken from the end. "C D" is three glyphs, 24 px; adding "B" would make five, 40
    // px, so a line is closed there and "A B" forms the next.
    EXPECT_EQ(text.text(), "C D\nA B");
    EXPECT_EQ(text.fontSize(), 14);
    // The breaks are now in the text itself, so the component's own wrapping is turned off to keep
    // it from breaking the lines again.
    EXPECT_EQ(text.horizontalOverflow(), engine::text::EHorizontalWrapMode::Overflow);
    EXPECT_EQ(text.verticalOverflow(), engine::text::EVerticalWrapMode::Overflow);

    // Back in English the text and font change; the flip and the overflow modes stay.
    m_adapter->m_table["English"] = {{"Four", "four"}};
    m_manager->ChangeLanguage(LocalisationLangID("English"));
    // Needed because the language change leaves label texts alone.
    label.Translate();
    EXPECT_EQ(text.text(), "four");
    EXPECT_EQ(text.alignment(), engine::TextAnchor::UpperRight);
    EXPECT_EQ(text.horizontalOverflow(), engine::text::EHorizontalWrapMode::Overflow);
}

TEST_F(ArabicTest, WideWordsOneLinersAndSpacelessParagraphs)
{
    // "BBBBB" measures 40 px in a 30 px box. The first paragraph, taken from its end, gives "C",
    // "BBBBB", "A". In the last paragraph the wide word comes first, so the still empty line is
    // written before it. "nospace" is 56 px wide but has no space to break at.
    LocaliseText& wide = MakeLabel("Long", 30.0f);
    // "A B" needs 24 of 30 px, so nothing is broken and the wrap mode stays as it was.
    LocaliseText& fits = MakeLabel("One", 30.0f);
    // Built by hand because MakeLabel creates a plain Text. Size and alignment are set before
    // LocaliseText is added, so the flip acts on a known starting value.
    LocaliseText& rich = [&]() -> LocaliseText&
    {
        engine::GameObject& object = engine::GameObject::Create("Rich");
        object.AddComponent<engine::RectTransform>().SetSizeDelta({30.0f, 100.0f});
        auto& label = object.AddComponent<engine::RichText>();
        label.SetFontSize(14.0f);
        label.SetAlignment(engine::RichText::EAlignment::BaselineLeft);
        auto& localise = object.AddComponent<LocaliseText>();
        localise.SetTerm("Four");
        return localise;
    }();
    StepFrames(2);
    // A word wider than the box gets a line of its own; when the paragraph's last word is, its block
    // begins with an empty line. Paragraphs without a space stay as they are.
    EXPECT_EQ(wide.GetUnderlyingTextComponent()->text(), "C\nBBBBB\nA\nXY\nnospace\n\nBBBBB\nA");
    EXPECT_EQ(fits.GetUnderlyingTextComponent()->text(), "A B");
    EXPECT_EQ(fits.GetUnderlyingTextComponent()->horizontalOverflow(), engine::text::EHorizontalWrapMode::Wrap);
    engine::RichText& richText = *rich.GetUnderlyingRichTextComponent();
    EXPECT_EQ(richText.text(), "C D\nA B");
    // The flip changes only the horizontal side; the baseline part is kept.
    EXPECT_EQ(richText.alignment(), engine::RichText::EAlignment::BaselineRight);
    EXPECT_FALSE(richText.enableWordWrapping());
}

TEST_F(ArabicTest, TheSizeOverrideTurnsBestFitOff)
{
    engine::GameObject& object = engine::GameObject::Create("Sized");
    auto& text = object.AddComponent<engine::Text>();
    // Best fit would pick its own size and hide the override, so the label has to switch it off
    // for the 20 to take effect.
    text.SetResizeTextForBestFit(true);
    auto& label = object.AddComponent<LocaliseText>();
    // Both options come before SetTerm, which applies them immediately; the checks below run
    // without a Step.
    label.SetOverrideArabicFontSize(20);
    label.SetAutomaticArabicLineBreaks(false);
    label.SetTerm("One");
    EXPECT_FALSE(text.resizeTextForBestFit());
    EXPECT_EQ(text.fontSize(), 20);
    // Overflow is set here although automatic breaks are off, whereas the same term with breaks on
    // and room to spare keeps Wrap in the test above.
    EXPECT_EQ(text.horizontalOverflow(), engine::text::EHorizontalWrapMode::Overflow);
}
} // namespace
