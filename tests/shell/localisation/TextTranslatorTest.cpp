/*
 * Drives TextTranslator as a component, with table adapters behind code-made hooks in place of
 * real providers. The tests fill the public provider fields, call Init or let the first frame do
 * it, and then compare the answers and the adapters' call logs. Two things are told apart
 * throughout: the adapters registered by id, which hear language changes, and the primary one,
 * which answers queries.
 */
#include "shell/localisation/TextTranslation/TextTranslator.h"

#include "LocalisationTestSupport.h"
#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{
using Brisko::Services::Localisation::LocalisationLangID;
using Brisko::Services::Localisation::TextTranslation::TextTranslator;
using Brisko::Services::ServicesFoundation::ServiceProviderID;

class TextTranslatorTest : public test::EngineFixture
{
protected:
    TextTranslator& MakeTranslator() { return engine::GameObject::Create("Translator").AddComponent<TextTranslator>(); }
    // Only "English" gets a table, so an adapter answers i_text for "Term" once that language is
    // set, and "Term" itself before.
    static std::shared_ptr<test::TableTranslationService> Adapter(const char* i_id, const char* i_text)
    {
        auto adapter = std::make_shared<test::TableTranslationService>(i_id);
        adapter->m_table["English"] = {{"Term", i_text}};
        return adapter;
    }
};

TEST_F(TextTranslatorTest, WithoutAdaptersQueriesAnswerNothing)
{
    TextTranslator& translator = MakeTranslator();
    // The static accessor finds the component as soon as it is added, before Init.
    EXPECT_EQ(TextTranslator::Get(), &translator);
    translator.ChangeLanguage(LocalisationLangID("English")); // before Init: ignored
    EXPECT_FALSE(translator.GetCurrentLanguage().has_value());
    EXPECT_EQ(translator.GetTranslationForTerm("Term", true), std::nullopt);
    EXPECT_FALSE(translator.SelectPrimaryProvider(ServiceProviderID("Any")));

    translator.Init(nullptr, false);
    EXPECT_TRUE(translator.IsInitialised());
    EXPECT_EQ(translator.GetTranslationForTerm("Term", true), std::nullopt);
    EXPECT_FALSE(translator.HasTranslationForTerm("Term"));
    EXPECT_EQ(translator.GetSupportedLanguageIDList(), std::nullopt);
}

TEST_F(TextTranslatorTest, TheFirstAdapterIsPrimaryEvenWhenALaterOneTakesItsId)
{
    TextTranslator& translator = MakeTranslator();
    auto first = Adapter("Same", "first");
    auto second = Adapter("Same", "second");
    // Both hooks keep the default provider id "Table", yet the adapters are found under "Same", so
    // registration goes by the adapter's own id. The null entry between them has to be skipped.
    translator.TextTranslationServiceProviders = {std::make_shared<test::TranslationHook>(first), nullptr,
                                                  std::make_shared<test::TranslationHook>(second)};
    translator.Init(nullptr, false);
    translator.ChangeLanguage(LocalisationLangID("English"));
    // Only the second stays registered, so only it hears the language change.
    EXPECT_EQ(second->m_calls, (std::vector<std::string>{"Init", "Language English"}));
    EXPECT_EQ(first->m_calls, (std::vector<std::string>{"Init"}));
    EXPECT_EQ(translator.GetAggregator()->GetService(ServiceProviderID("Same")), second.get());
    EXPECT_EQ(translator.GetAggregator()->GetPrimaryService(), first.get());
    // The question goes to the primary adapter, which never heard the change. Either no language
    // at all or one other than English passes.
    EXPECT_FALSE(translator.GetCurrentLanguage().has_value() &&
                 translator.GetCurrentLanguage()->EqualsString("English"));
}

TEST_F(TextTranslatorTest, PrimaryProviderChoosesAmongTheRegisteredAdapters)
{
    TextTranslator& translator = MakeTranslator();
    auto a = Adapter("A", "from A");
    auto b = Adapter("B", "from B");
    // The language is set on the adapters directly, so both tables can answer and the text alone
    // shows which adapter is primary.
    a->ChangeLanguage(LocalisationLangID("English"));
    b->ChangeLanguage(LocalisationLangID("English"));
    translator.TextTranslationServiceProviders = {std::make_shared<test::TranslationHook>(a, "A"),
                                                  std::make_shared<test::TranslationHook>(b, "B")};
    translator.PrimaryProvider = std::make_shared<test::TranslationHook>(b, "B");
    translator.Init(nullptr, false);
    EXPECT_EQ(translator.GetTranslationForTerm("Term", true), "from B");

    // The hook still carries adapter b, but its provider id matches no registered adapter. The id
    // decides, so b is not chosen.
    translator.PrimaryProvider = std::make_shared<test::TranslationHook>(b, "Missing");
    translator.Init(nullptr, true); // a reload rebuilds: the unknown id leaves the first adapter primary
    EXPECT_EQ(translator.GetTranslationForTerm("Term", true), "from A");
    EXPECT_TRUE(translator.SelectPrimaryProvider(ServiceProviderID("B")));
    EXPECT_EQ(translator.GetFmtTranslationForTerm("Term", {}), "from B");
    EXPECT_FALSE(translator.SelectPrimaryProvider(ServiceProviderID("C")));

    // Earlier Init calls have already left entries, so the count is compared with itself and not
    // with a fixed number.
    const auto initsOfA = std::count(a->m_calls.begin(), a->m_calls.end(), "Init");
    translator.Init(nullptr, false); // no reload: nothing
    EXPECT_EQ(std::count(a->m_calls.begin(), a->m_calls.end(), "Init"), initsOfA);
}

TEST_F(TextTranslatorTest, PauseResumeAndQuitReachEveryAdapterOnceInitialised)
{
    TextTranslator& translator = MakeTranslator();
    auto a = Adapter("A", "a");
    translator.TextTranslationServiceProviders = {std::make_shared<test::TranslationHook>(a, "A")};
    translator.InitialiseImmediatelyOnScriptStart = true;
    m_runner.Pause(); // before Start: not initialised, nothing forwarded
    m_runner.Resume();
    EXPECT_TRUE(a->m_calls.empty());
    // The first frame runs the component's start, where InitialiseImmediatelyOnScriptStart brings
    // about the Init that opens the expected log.
    Step();
    EXPECT_TRUE(translator.IsInitialised());
    m_runner.Pause();
    m_runner.Resume();
    m_runner.Quit();
    // The whole log is compared, so a call forwarded twice or out of order would fail as well.
    EXPECT_EQ(a->m_calls, (std::vector<std::string>{"Init", "Suspend", "Resume", "Shutdown"}));
}
} // namespace
