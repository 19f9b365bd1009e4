/*
 * Checks two small start-up components: one starts the Pangle kit and reports the outcome to a
 * listener, the other finds scene objects by name. The fake kit leaves a start open until Complete
 * is called, and the answer reaches the listener in the next frame, so a test goes through Init,
 * Complete and Step in that order. A refused Init is answered inside the call and needs no frame.
 */
#include "ads/app/PangleManager.h"
#include "ads/app/QuellmoorGoogleAdMobEngineEditorDummyAdsHandler.h"
#include "engine/kits/pangle/PangleKit.h"
#include "engine/object/GameObject.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace Quellmoor::Services::Ads;
using engine::kits::pangle::FakePangleKit;

class Listener final : public IPangleManagerListener
{
public:
    std::string GetID() const override { return "Listener"; }
    void OnPangleInitReturned(bool i_bSuccess, const std::string& i_message) override
    {
        m_answers.emplace_back(i_bSuccess, i_message);
    }
    // Kept in order of arrival with repeats, so a second refusal can be told from no answer.
    std::vector<std::pair<bool, std::string>> m_answers;
};

class PangleManagerTest : public test::EngineFixture
{
protected:
    // The body runs after the members are made, so the manager component already exists when the
    // kit is set. The kit only has to be there by the time Init is called.
    PangleManagerTest() { engine::kits::pangle::PangleKit::Set(m_kit); }
    ~PangleManagerTest() override { engine::kits::pangle::PangleKit::Set(nullptr); }

    test::ConsoleCapture m_console{true};
    std::shared_ptr<FakePangleKit> m_kit = std::make_shared<FakePangleKit>();
    PangleManager& m_manager = engine::GameObject::Create("Pangle").AddComponent<PangleManager>();
    Listener m_listener;
};

TEST_F(PangleManagerTest, StartsOnceWithTheTrimmedAppIdAndReportsTheOutcome)
{
    EXPECT_EQ(PangleManager::Get(), &m_manager);
    m_manager.PangleAppID = "  5123456 \t";
    m_manager.Init(&m_listener);
    // The trimmed value is written back to the field, not just passed to the kit.
    EXPECT_EQ(m_manager.PangleAppID, "5123456");
    EXPECT_EQ(m_kit->GetStartedAppId(), "5123456");
    EXPECT_TRUE(m_manager.IsInitialising());

    Listener second;
    // The first start is still open. The second caller is refused at once, the kit is not started
    // again, and the first listener still gets its answer later.
    m_manager.Init(&second);
    EXPECT_EQ(second.m_answers, (std::vector<std::pair<bool, std::string>>{{false, PangleManager::kReinitRefused}}));
    EXPECT_EQ(m_kit->GetStartCount(), 1);

    ASSERT_TRUE(m_kit->Complete(true, "ok"));
    EXPECT_TRUE(m_listener.m_answers.empty()) << "the answer comes from the frame loop";
    Step();
    EXPECT_EQ(m_listener.m_answers, (std::vector<std::pair<bool, std::string>>{{true, "ok"}}));
    EXPECT_TRUE(m_manager.IsInitialised());
    EXPECT_TRUE(m_console.Contains("[PangleManager]: Pangle Init: success='True', message='ok'."));
    m_manager.Init(&second);
    EXPECT_EQ(second.m_answers.size(), 2u) << "refused after success too";
}

TEST_F(PangleManagerTest, AFailureMayBeRetriedAndWorksWithoutAListener)
{
    // With no app ID set the kit is still started, with no value in place of an ID. This start
    // counts, so the retry below brings the count to 2.
    m_manager.Init(nullptr);
    EXPECT_EQ(m_kit->GetStartedAppId(), std::nullopt);
    m_kit->Complete(false, "no app id");
    Step();
    EXPECT_FALSE(m_manager.IsInitialised());
    EXPECT_FALSE(m_manager.IsInitialising());
    EXPECT_TRUE(m_console.Contains("Pangle Init: success='False', message='no app id'."));
    m_manager.Init(&m_listener);
    EXPECT_EQ(m_kit->GetStartCount(), 2);
}

TEST(EditorDummyAdsHandler, FindsTheFirstNameOrItsClone)
{
    // This test has no fixture, so it makes its own engine, which must exist before the first
    // object is created.
    engine::backend::HeadlessRunner runner;
    auto& handler =
        engine::GameObject::Create("Handler").AddComponent<QuellmoorGoogleAdMobEngineEditorDummyAdsHandler>();
    engine::GameObject& clone = engine::GameObject::Create("Banner(Clone)");
    engine::GameObject& plain = engine::GameObject::Create("Interstitial");
    // Names are tried in list order: the empty entry is passed over, "Missing" finds nothing, and
    // "Banner" matches "Banner(Clone)" before "Interstitial" is reached.
    const std::vector<std::optional<std::string>> names{std::nullopt, "Missing", "Banner", "Interstitial"};
    EXPECT_EQ(handler.FindSceneObjectWithOneOfTheseNamesOrCloneNames(&names), &clone);
    // The reversed names find the other object, so the list decides and not the order in which
    // objects were created.
    const std::vector<std::optional<std::string>> plainFirst{"Interstitial", "Banner"};
    EXPECT_EQ(handler.FindSceneObjectWithOneOfTheseNamesOrCloneNames(&plainFirst), &plain);
    EXPECT_EQ(handler.FindSceneObjectWithOneOfTheseNamesOrCloneNames(nullptr), nullptr);
    handler.OnGoogleAdMobEngineEditorAdSpawned(&clone);
}
} // namespace
