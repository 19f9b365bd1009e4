/*
 * Checks how the sharing manager turns a placement into a share specification and passes it to its
 * providers. A test scripts a builder, wraps it in a placement, and hands placements and provider
 * hooks to the manager before Init. PerformNativeShare then looks up the placement, asks its
 * builder for content per destination and sends the result to the recording service. The tests
 * read the recorded specifications or the false answer that stands for a refused share.
 */
#include "platform/nativesharing/NativeSharingManager.h"

#include "engine/device/Application.h"
#include "engine/object/GameObject.h"
#include "support/EngineFixture.h"
#include "tests/platform/nativesharing/SharingTestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace sharingtest;
using Sharing::ENativeShareDestination;
using Destinations = std::set<ENativeShareDestination>;

// Gives content a name that can be compared, so a test can tell which builder entry ended up at a
// destination.
struct NamedContent : Sharing::NativeShareContent
{
    explicit NamedContent(std::string i_name) : m_name(std::move(i_name)) {}
    std::string m_name;
};

// Answers what the test sets: a title, an optional strict list and content per destination.
class ScriptedBuilder : public Sharing::INativeShareSpecBuilder
{
public:
    std::string GetSharingActionTitle() override { return m_title; }
    bool IsStrictDestinationListRequired() override { return m_bStrict; }
    // The set is returned even when m_bStrict is false, so it is left to the manager to ignore it
    // in that case.
    std::optional<Destinations> BuildStrictDestinationSet() override { return m_strictSet; }
    // Null stands for a destination the test gave no content, which is what makes the manager fall
    // back on the generic content. Each call creates a new object.
    std::shared_ptr<Sharing::NativeShareContent>
    BuildNativeShareContentForDestination(ENativeShareDestination i_eDestination) override
    {
        const auto found = m_content.find(i_eDestination);
        return found != m_content.end() ? std::make_shared<NamedContent>(found->second) : nullptr;
    }

    std::string m_title = "Share your board";
    bool m_bStrict = false;
    std::optional<Destinations> m_strictSet;
    std::map<ENativeShareDestination, std::string> m_content;
};

// The builder may be null, which is how a test describes a placement that cannot be shared.
class Placement : public Sharing::INativeSharePlacement
{
public:
    Placement(std::string i_id, std::shared_ptr<Sharing::INativeShareSpecBuilder> i_builder)
        : m_id(std::move(i_id)), m_builder(std::move(i_builder))
    {
    }
    std::string GetNativeSharePlacementID() override { return m_id; }
    std::shared_ptr<Sharing::INativeShareSpecBuilder> GetNativeShareSpecBuilder() override { return m_builder; }

private:
    std::string m_id;
    std::shared_ptr<Sharing::INativeShareSpecBuilder> m_builder;
};

// A game's manager: its placements are set by the test before Init.
class GameSharingManager : public Sharing::NativeSharingManager
{
public:
    std::vector<PlacementPtr> m_placements;

protected:
    // Returns a copy of the list, so changing m_placements after the manager has asked for it has
    // no effect on what it received.
    std::vector<PlacementPtr> CreateNativeSharingPlacements() override { return m_placements; }
};

// The content name per destination of a NativeShareSpec.
std::map<ENativeShareDestination, std::string> ContentNames(const Sharing::NativeShareSpec& i_spec)
{
    std::map<ENativeShareDestination, std::string> names;
    for (const auto& [destination, content] : i_spec.GetContentByDestination())
    {
        // The cast is to a reference, so content of another type throws std::bad_cast and fails
        // the test instead of yielding a null pointer.
        names[destination] = dynamic_cast<const NamedContent&>(*content).m_name;
    }
    return names;
}

// Walks the list of default destinations itself, so the expected maps follow when that list
// changes.
std::map<ENativeShareDestination, std::string> AllDefaultsAre(const std::string& i_name)
{
    std::map<ENativeShareDestination, std::string> names;
    for (const ENativeShareDestination destination : Sharing::kDefaultShareDestinations)
    {
        names[destination] = i_name;
    }
    return names;
}

class NativeSharingManagerTest : public test::EngineFixture
{
protected:
    std::shared_ptr<RecordingSharingService> m_service = std::make_shared<RecordingSharingService>("Share");
    GameSharingManager* m_manager = nullptr;

    void SetUp() override
    {
        m_manager = &engine::GameObject::Create("Sharing").AddComponent<GameSharingManager>();
        Step();
    }

    // Hooks and placements have to be in place before Init, so both are set here first. The
    // standard hook is appended after hooks the test has already added, which makes it the last in
    // the list.
    void InitWith(std::vector<Sharing::NativeSharingManager::PlacementPtr> i_placements, bool i_bWithProvider = true)
    {
        if (i_bWithProvider)
        {
            m_manager->NativeSharingServiceProviders.push_back(std::make_shared<CodeHook>("Share", m_service));
        }
        m_manager->m_placements = std::move(i_placements);
        m_manager->Init(nullptr);
    }
};

TEST_F(NativeSharingManagerTest, PlacedManagerIsPublishedAndWaitsForItsInit)
{
    // The manager can be found as soon as it has been placed and a frame has passed, but it has no
    // aggregator until Init.
    EXPECT_EQ(Sharing::NativeSharingManager::Get(), m_manager);
    EXPECT_FALSE(m_manager->IsInitialised());
    EXPECT_EQ(m_manager->GetAggregator(), nullptr);

    InitWith({});

    EXPECT_TRUE(m_manager->IsInitialised());
    // Init was given nullptr, so this name can only come from the settings object of the hook,
    // which shows that the adapter receives its own hook's settings. The single entry also shows
    // that it was initialised once.
    EXPECT_EQ(m_service->m_initSettings, std::vector<std::string>{"Share"});
}

TEST_F(NativeSharingManagerTest, InitRunsOnce)
{
    InitWith({});
    // This hook arrives after the first Init. The registry must still hold one adapter, so the
    // second Init may not read the list again.
    m_manager->NativeSharingServiceProviders.push_back(
        std::make_shared<CodeHook>("Late", std::make_shared<RecordingSharingService>("Late")));
    m_manager->Init(nullptr);

    EXPECT_EQ(m_manager->GetAggregator()->GetServices().GetRegistry().GetAdapterMap().Size(), 1U);
}

TEST_F(NativeSharingManagerTest, EditorOnlyHookIsDroppedFromTheSceneListOnTheDeviceOnly)
{
    // The editor flag belongs to the whole process, so it is saved here and put back after the
    // loop for the tests that follow. The checks inside are non-fatal, so a failed one does not
    // skip the restore.
    const bool bWasEditor = engine::Application::IsEditor();
    for (const bool bEditor : {false, true})
    {
        // Each pass needs a manager of its own because Init takes effect only once per manager.
        auto& manager = engine::GameObject::Create("Sharing").AddComponent<GameSharingManager>();
        Step();
        auto editorOnly = std::make_shared<RecordingSharingService>("EditorOnly");
        manager.NativeSharingServiceProviders = {std::make_shared<CodeHook>("EditorOnly", editorOnly, true),
                                                 std::make_shared<CodeHook>("Share", m_service)};
        engine::Application::SetEditor(bEditor);
        manager.Init(nullptr);

        // On the device the hook is removed from the list itself, leaving 1 of 2, and its adapter
        // is not initialised. In the editor both hooks stay and the adapter is initialised.
        EXPECT_EQ(manager.NativeSharingServiceProviders.size(), bEditor ? 2U : 1U) << bEditor;
        EXPECT_EQ(editorOnly->m_bInitialised, bEditor) << bEditor;
    }
    engine::Application::SetEditor(bWasEditor);
}

// One row of the table: what the builder answers, followed by the strict set and the content the
// specification should have.
struct ShareCase
{
    // Becomes part of the generated test name, so it must be unique and consist of letters, digits
    // or underscores.
    const char* m_name;
    bool m_bStrict;
    // No value and an empty set are different inputs here; both have a case, and both lead to the
    // default destinations.
    std::optional<Destinations> m_strictSet;
    std::map<ENativeShareDestination, std::string> m_builderContent;
    Destinations m_expectedStrictSet;
    std::map<ENativeShareDestination, std::string> m_expectedContent;
};

// Adds the parameter through WithParamInterface because the fixture it extends is already a
// complete test fixture.
class NativeShareSpecTest : public NativeSharingManagerTest, public ::testing::WithParamInterface<ShareCase>
{
};

TEST_P(NativeShareSpecTest, BuildsTheSpecFromThePlacementsBuilder)
{
    const ShareCase& shareCase = GetParam();
    auto builder = std::make_shared<ScriptedBuilder>();
    builder->m_bStrict = shareCase.m_bStrict;
    builder->m_strictSet = shareCase.m_strictSet;
    builder->m_content = shareCase.m_builderContent;
    InitWith({std::make_shared<Placement>("Board", builder)});

    EXPECT_TRUE(m_manager->PerformNativeShare("Board"));

    // Stops the test here if nothing was shared, since the next line reads the first element.
    ASSERT_EQ(m_service->m_shares.size(), 1U);
    const Sharing::NativeShareSpec& spec = m_service->m_shares[0];
    EXPECT_EQ(spec.GetSharingActionTitle(), "Share your board");
    EXPECT_EQ(spec.GetStrictDestinationSet(), shareCase.m_expectedStrictSet);
    EXPECT_EQ(ContentNames(spec), shareCase.m_expectedContent);
}

const auto kGenericAndEmail = std::map<ENativeShareDestination, std::string>{
    {ENativeShareDestination::GENERIC, "generic"}, {ENativeShareDestination::EMAIL, "mail"}};

// The expected result when no strict set applies: each default destination gets the generic
// content, except that email keeps what the builder made for it.
std::map<ENativeShareDestination, std::string> DefaultsWithOwnEmail()
{
    auto names = AllDefaultsAre("generic");
    names[ENativeShareDestination::EMAIL] = "mail";
    return names;
}

// With a usable strict set, the content covers that set plus the generic entry, and a strict
// destination without content of its own takes the generic one: email becomes "generic" in the
// second case. When strict is asked for but the set is empty or absent, the manager acts as if it
// were not strict, reports an empty set and fills the defaults. The last case names SMS in a set
// that is not required, and the set is ignored.
INSTANTIATE_TEST_SUITE_P(
    Cases, NativeShareSpecTest,
    ::testing::Values(ShareCase{"StrictEmailOnly", true, Destinations{ENativeShareDestination::EMAIL}, kGenericAndEmail,
                                Destinations{ENativeShareDestination::EMAIL}, kGenericAndEmail},
                      ShareCase{
                          "StrictEmailTakesGeneric",
                          true,
                          Destinations{ENativeShareDestination::EMAIL},
                          {{ENativeShareDestination::GENERIC, "generic"}},
                          Destinations{ENativeShareDestination::EMAIL},
                          {{ENativeShareDestination::GENERIC, "generic"}, {ENativeShareDestination::EMAIL, "generic"}}},
                      ShareCase{"StrictButEmptyFillsDefaults", true, Destinations{}, kGenericAndEmail, Destinations{},
                                DefaultsWithOwnEmail()},
                      ShareCase{"StrictWithoutSetFillsDefaults", true, std::nullopt, kGenericAndEmail, Destinations{},
                                DefaultsWithOwnEmail()},
                      ShareCase{"NotStrictIgnoresTheSet", false, Destinations{ENativeShareDestination::SMS},
                                kGenericAndEmail, Destinations{}, DefaultsWithOwnEmail()}),
    [](const ::testing::TestParamInfo<ShareCase>& i_info) { return i_info.param.m_name; });

TEST_F(NativeSharingManagerTest, SharingAnswersFalseForASpecWithoutAProviderOrContent)
{
    auto twitterOnly = std::make_shared<ScriptedBuilder>();
    // There is content for one destination but no generic content to fall back on. That is not
    // enough for a share, so the answer is false and the service receives nothing.
    twitterOnly->m_content = {{ENativeShareDestination::TWITTER, "tweet"}};
    auto complete = std::make_shared<ScriptedBuilder>();
    complete->m_content = {{ENativeShareDestination::GENERIC, "generic"}};
    InitWith({std::make_shared<Placement>("TwitterOnly", twitterOnly)});

    EXPECT_FALSE(m_manager->PerformNativeShare("TwitterOnly"));
    EXPECT_TRUE(m_service->m_shares.empty());

    auto& noProvider = engine::GameObject::Create("Bare").AddComponent<GameSharingManager>();
    Step();
    // This placement has generic content and would be accepted with a provider, so the false
    // answer comes from the missing provider alone.
    noProvider.m_placements = {std::make_shared<Placement>("Complete", complete)};
    noProvider.Init(nullptr);
    EXPECT_FALSE(noProvider.PerformNativeShare("Complete"));
}

TEST_F(NativeSharingManagerTest, EveryProviderReceivesTheShare)
{
    auto second = std::make_shared<RecordingSharingService>("Second");
    // Added before InitWith, so the list holds this hook first and the standard one second.
    // Sharing does not stop at the first provider, unlike single notification requests.
    m_manager->NativeSharingServiceProviders.push_back(std::make_shared<CodeHook>("Second", second));
    auto builder = std::make_shared<ScriptedBuilder>();
    builder->m_content = {{ENativeShareDestination::GENERIC, "generic"}};
    InitWith({std::make_shared<Placement>("Board", builder)});

    EXPECT_TRUE(m_manager->PerformNativeShare("Board"));

    EXPECT_EQ(m_service->m_shares.size(), 1U);
    EXPECT_EQ(second->m_shares.size(), 1U);
}

TEST_F(NativeSharingManagerTest, RefusesWhatItCannotShare)
{
    auto builder = std::make_shared<ScriptedBuilder>();
    builder->m_content = {{ENativeShareDestination::GENERIC, "generic"}};
    const auto placement = std::make_shared<Placement>("Board", builder);
    // The lookup by ID and the overload taking a placement both have to refuse while the manager
    // is not initialised.
    EXPECT_FALSE(m_manager->PerformNativeShare("Board")) << "before Init";
    EXPECT_FALSE(m_manager->PerformNativeShare(placement)) << "before Init";

    // The null entry in the middle must be passed over without losing the placements around it.
    InitWith({placement, nullptr, std::make_shared<Placement>("NoBuilder", nullptr)});

    EXPECT_FALSE(m_manager->PerformNativeShare(""));
    EXPECT_FALSE(m_manager->PerformNativeShare("Unknown"));
    EXPECT_FALSE(m_manager->PerformNativeShare("NoBuilder"));
    EXPECT_FALSE(m_manager->PerformNativeShare(Sharing::NativeSharingManager::PlacementPtr()));
    EXPECT_TRUE(m_service->m_shares.empty());
    // The same manager still shares a valid placement, so the refusals above were due to their
    // arguments and left no lasting effect.
    EXPECT_TRUE(m_manager->PerformNativeShare("Board"));
}

TEST_F(NativeSharingManagerTest, LaterPlacementWithTheSameIDIsUsed)
{
    auto earlier = std::make_shared<ScriptedBuilder>();
    earlier->m_content = {{ENativeShareDestination::GENERIC, "earlier"}};
    auto later = std::make_shared<ScriptedBuilder>();
    later->m_content = {{ENativeShareDestination::GENERIC, "later"}};
    // Both placements use the ID Board. The second replaces the first in the lookup, and the
    // content name shows which builder was asked.
    InitWith({std::make_shared<Placement>("Board", earlier), std::make_shared<Placement>("Board", later)});

    ASSERT_TRUE(m_manager->PerformNativeShare("Board"));
    ASSERT_EQ(m_service->m_shares.size(), 1U);
    EXPECT_EQ(ContentNames(m_service->m_shares[0]).at(ENativeShareDestination::GENERIC), "later");
}
} // namespace
