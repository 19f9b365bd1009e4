/*
 * Checks how a saved quality choice and the device's capability levels become video settings, and
 * how cameras and toggled objects react to them. A test usually starts the save system, publishes
 * a fake classifier, creates the manager and then calls SetFromPersistence, which computes the
 * settings and writes them to engine::QualitySettings. Later setter calls wait for the next Step.
 * The toggle tests skip the manager and read the published classifier directly. QualitySettings
 * and the published classifier are static, which is why setup order and resets matter.
 */
#include "engine/device/Screen.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "shell/device/CameraCullDistance.h"
#include "shell/device/DeviceCapabilityManagerBase.h"
#include "shell/device/ObjectToggleByCapability.h"
#include "shell/device/VideoSettingsManager.h"
#include "shell/save/SaveGameSystem.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"
#include "support/TempDataFolder.h"

#include <gtest/gtest.h>
#include <optional>

namespace
{
using namespace Quellmoor::Features::AutoPerformanceSetup;
using Quellmoor::Features::SaveSystem::SaveGameSystem;
using C = DeviceCapability;
using Tex = VideoSettingsManager::TextureResolution;
using engine::ShadowQuality;
using engine::ShadowResolution;

class VideoSettingsTest : public test::EngineFixture
{
protected:
    // Quality settings are static and would otherwise reach the next test.
    ~VideoSettingsTest() override { engine::QualitySettings::ResetToDefaults(); }

    SaveGameSystem& StartSaveSystem()
    {
        auto& system = engine::GameObject::Create("Save").AddComponent<SaveGameSystem>();
        system.Init();
        return system;
    }
    // Only creates the component. Nothing is written to QualitySettings until a test calls
    // SetFromPersistence or one of the Force methods.
    VideoSettingsManager& StartManager()
    {
        return engine::GameObject::Create("Video").AddComponent<VideoSettingsManager>();
    }
    // The fake levels must be set before DetermineCapabilities, which also publishes the fake as
    // the classifier in use. The arguments have the same order as the array in SettingsCase.
    void Classify(C i_gpu, C i_cpu, C i_vram, C i_ram)
    {
        auto& fake = engine::GameObject::Create("Caps").AddComponent<TestDeviceCapabilityManager>();
        fake.m_fakeGPUCapability = i_gpu;
        fake.m_fakeCPUCapability = i_cpu;
        fake.m_fakeVRAMCapability = i_vram;
        fake.m_fakeRAMCapability = i_ram;
        fake.DetermineCapabilities();
    }

    test::TempDataFolder m_folder;
    test::ConsoleCapture m_console{true};
};

// Values expected after one computation. One scale covers both the screen and the render texture,
// and the short draw distance is checked as half of m_mid, so neither needs a field of its own.
struct Expected
{
    float m_scale;
    Tex m_texture;
    bool m_fog;
    ShadowQuality m_shadows;
    float m_shadowDistance;
    ShadowResolution m_shadowResolution;
    float m_mid;
};

struct SettingsCase
{
    const char* m_label;
    // No value means the element is absent from the save data, while an empty string is a stored
    // element that selects automatic quality.
    std::optional<std::string> m_saved;
    // GPU, CPU, VRAM and RAM in that order; no value means that no classifier is created.
    std::optional<std::array<C, 4>> m_classified;
    Expected m_expected;
};

TEST_F(VideoSettingsTest, SettingsForEachChoiceAndCapabilityCombination)
{
    using SQ = ShadowQuality;
    using SR = ShadowResolution;
    const Expected high{1.0f, Tex::Full, true, SQ::All, 25.0f, SR::Medium, 200.0f};
    const Expected medium{0.75f, Tex::Full, true, SQ::HardOnly, 20.0f, SR::Low, 150.0f};
    // In the automatic rows the GPU sets the scale and the lower of GPU and CPU sets shadows and
    // draw distance: GPU High with CPU Medium gives scale 1 but hard shadows and 150. Fog goes off
    // with a Low GPU, not with a Low CPU. Textures follow memory: one Low axis gives Half and two
    // give Quarter, but a High VRAM keeps Full even with Low RAM. A saved "high" ignores the
    // classifier, and unknown text acts like automatic.
    const SettingsCase cases[] = {
        // Shadows off keep the distance and resolution they had.
        {"low", "low", std::nullopt, {0.5f, Tex::Half, false, SQ::Disable, 25.0f, SR::Medium, 100.0f}},
        {"medium", "medium", std::nullopt, medium},
        {"high", "high", std::nullopt, high},
        {"high over a low classifier", "high", std::array{C::Low, C::Low, C::Low, C::Low}, high},
        {"no element, no classifier", std::nullopt, std::nullopt, high},
        {"automatic, no classifier", "", std::nullopt, high},
        {"unknown text", "ultra", std::nullopt, high},
        {"all undetermined", "", std::array{C::Undetermined, C::Undetermined, C::Undetermined, C::Undetermined}, high},
        {"GPU High, CPU Medium",
         "",
         std::array{C::High, C::Medium, C::Medium, C::Low},
         {1.0f, Tex::Half, true, SQ::HardOnly, 20.0f, SR::Low, 150.0f}},
        {"GPU Medium, CPU High",
         "",
         std::array{C::Medium, C::High, C::Low, C::High},
         {0.75f, Tex::Half, true, SQ::HardOnly, 20.0f, SR::Low, 150.0f}},
        {"GPU Medium, CPU Low",
         "",
         std::array{C::Medium, C::Low, C::Medium, C::Medium},
         {0.75f, Tex::Full, true, SQ::Disable, 25.0f, SR::Medium, 100.0f}},
        {"GPU Low",
         "",
         std::array{C::Low, C::High, C::Low, C::Low},
         {0.5f, Tex::Quarter, false, SQ::Disable, 25.0f, SR::Medium, 100.0f}},
        {"VRAM High, RAM Low", "", std::array{C::High, C::High, C::High, C::Low}, high},
    };
    for (const SettingsCase& c : cases)
    {
        SCOPED_TRACE(c.m_label);
        // Each row gets its own runner and default quality settings. Rows without shadows expect
        // the default distance 25 and resolution Medium to remain; without the reset, "GPU Medium,
        // CPU Low" would follow a row that left 20 and Low.
        engine::backend::HeadlessRunner runner;
        engine::QualitySettings::ResetToDefaults();
        SaveGameSystem& save = StartSaveSystem();
        if (c.m_saved)
        {
            save.GetSaveData()->AddSaveElement(VideoSettingsIdConstants::ms_quality, *c.m_saved);
        }
        // The classifier has to be published before SetFromPersistence, which reads the levels.
        if (c.m_classified)
        {
            const auto& a = *c.m_classified;
            Classify(a[0], a[1], a[2], a[3]);
        }
        VideoSettingsManager& manager = StartManager();
        manager.SetFromPersistence();

        const Expected& e = c.m_expected;
        EXPECT_EQ(manager.ScreenResolution(), e.m_scale);
        EXPECT_EQ(manager.RTTResolution(), e.m_scale);
        EXPECT_EQ(manager.TextureQuality(), e.m_texture);
        EXPECT_EQ(manager.FogEnabled(), e.m_fog);
        EXPECT_EQ(manager.ShadowQuality(), e.m_shadows);
        EXPECT_EQ(manager.ShadowDistance(), e.m_shadowDistance);
        EXPECT_EQ(manager.ShadowResolution(), e.m_shadowResolution);
        EXPECT_EQ(manager.DrawDistanceMidRange(), e.m_mid);
        EXPECT_EQ(manager.DrawDistanceShortRange(), e.m_mid / 2.0f);
        EXPECT_EQ(manager.DrawDistanceLongRange(), 1500.0f);
        // The enum's numeric value is used directly as the engine's texture limit, for example 0
        // for Full and 3 for Eighth.
        EXPECT_EQ(engine::QualitySettings::masterTextureLimit(), static_cast<int>(e.m_texture));
        EXPECT_EQ(engine::QualitySettings::shadows(), e.m_shadows);
        EXPECT_EQ(engine::QualitySettings::shadowDistance(), e.m_shadowDistance);
        EXPECT_EQ(engine::QualitySettings::shadowResolution(), e.m_shadowResolution);
        EXPECT_TRUE(manager.SettingsHaveBeenSet());
    }
}

TEST_F(VideoSettingsTest, TheLogLineNamesTheChoiceCapabilitiesAndSettings)
{
    StartSaveSystem();
    StartManager().SetFromPersistence();
    // With neither a saved choice nor a classifier, the line names the choice Auto and reports
    // each axis as High.
    EXPECT_TRUE(m_console.Contains(
        "[VideoSettingsManager]: Video settings set for quality Auto with GPU: High, CPU: High, VRAM: High, RAM: "
        "High. Info:\nScreenResolution: 1\nRTTResolution: 1\nTextureQuality: Full\nFogEnabled: True\n"
        "ShadowQuality: All\nShadowResolution: Medium\nShadowDistance: 25\nDrawDistanceShortRange: 100\n"
        "DrawDistanceMidRange: 200\nDrawDistanceLongRange: 1500\n"));
}

TEST_F(VideoSettingsTest, AForcedChoiceIsAddedSavedAndReadAfterARestart)
{
    {
        StartSaveSystem();
        VideoSettingsManager& manager = StartManager();
        // Forcing a choice computes the settings at once, with no SetFromPersistence or Step in
        // between.
        manager.ForceToLow();
        EXPECT_EQ(manager.TextureQuality(), Tex::Half);
        // The low choice keeps RAM at Medium, which fits the Half textures above: Low on both
        // memory axes would give Quarter.
        EXPECT_EQ(manager.RAMCapability(), C::Medium);
    }
    // Stands for a new start of the program. The temporary folder belongs to the fixture and
    // outlives this change, so the saved choice can be read again.
    engine::backend::HeadlessRunner restarted;
    StartSaveSystem();
    VideoSettingsManager& manager = StartManager();
    // The saved choice can be read before the new manager has computed anything.
    EXPECT_EQ(VideoSettingsManager::SavedQuality(), "low");
    manager.SetFromPersistence();
    Quellmoor::Analytics::AnalyticsWrap1::AnalyticsXMLEvent spec;
    spec.m_bDynamicParameters = true;
    Quellmoor::Analytics::AEvent event(spec);
    manager.AddAnalyticsEventData(event);
    EXPECT_EQ(std::get<std::string>(*event.Find("quality")), "low");
    EXPECT_EQ(std::get<std::int32_t>(*event.Find("screen_height")), engine::Screen::Height());
    EXPECT_EQ(manager.GPUCapability(), C::Low);

    // Automatic is stored as an empty string. No classifier exists in this test, so the GPU level
    // goes back to High.
    manager.ForceToAuto();
    EXPECT_EQ(VideoSettingsManager::SavedQuality(), "");
    EXPECT_EQ(manager.GPUCapability(), C::High);
}

TEST_F(VideoSettingsTest, LaterChangesApplyInTheNextFrameAndOnlyWhenTheyDiffer)
{
    VideoSettingsManager& manager = StartManager();
    int raised = 0;
    engine::Subscription subscription = manager.OnSettingsUpdated.Subscribe([&raised] { ++raised; });

    manager.SetTextureQuality(Tex::Eighth);
    Step();
    EXPECT_EQ(engine::QualitySettings::masterTextureLimit(), 0) << "nothing applies before the first computation";

    // The count of 1 shows that the earlier setter raised nothing and that this call raises the
    // event without a Step. It also replaces the earlier Eighth with the computed Full, which is
    // why the limit is still 0 further down.
    manager.SetFromPersistence();
    EXPECT_EQ(raised, 1);
    manager.SetShadowDistance(manager.ShadowDistance());
    EXPECT_FALSE(manager.CheckDirty()) << "the same value does not mark the manager";

    manager.SetTextureQuality(Tex::Eighth);
    manager.SetShadowQuality(ShadowQuality::Disable);
    // Both setters have run, but the engine value changes only in the Step that follows.
    EXPECT_EQ(engine::QualitySettings::masterTextureLimit(), 0);
    Step();
    EXPECT_EQ(engine::QualitySettings::masterTextureLimit(), 3);
    EXPECT_EQ(engine::QualitySettings::shadows(), ShadowQuality::Disable);
    EXPECT_EQ(raised, 2) << "both writes applied together";
    // A frame without new changes must not raise the event again.
    Step();
    EXPECT_EQ(raised, 2);
}

TEST_F(VideoSettingsTest, CameraCullDistancesFollowTheSettings)
{
    VideoSettingsManager& manager = StartManager();
    auto& cameraObject = engine::GameObject::Create("Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    auto& cull = cameraObject.AddComponent<CameraCullDistance>();
    cull.m_camera = &camera;
    // The manager has not computed anything yet, so these distances are its starting values, equal
    // to the high settings. By default layer 14 takes the short range and layer 13 the long one,
    // while ordinary layers such as 0 take the middle range.
    cull.OnVideoSettingsManagerSettingsUpdated();
    EXPECT_EQ(camera.layerCullDistances()[0], 200.0f);
    EXPECT_EQ(camera.layerCullDistances()[14], 100.0f);
    EXPECT_EQ(camera.layerCullDistances()[13], 1500.0f);

    // The component is not called again here: the camera follows because the manager announces its
    // new settings.
    manager.ForceToMedium();
    EXPECT_EQ(camera.layerCullDistances()[31], 150.0f);
    EXPECT_EQ(camera.layerCullDistances()[14], 75.0f);

    // Both special ranges now share layer 5, so layer 14 becomes an ordinary layer and takes the
    // middle distance of 150.
    cull.m_shortRangeLayer = 5;
    cull.m_longRangeLayer = 5;
    cull.OnVideoSettingsManagerSettingsUpdated();
    EXPECT_EQ(camera.layerCullDistances()[5], 1500.0f) << "the long range wins on a shared layer";
    EXPECT_EQ(camera.layerCullDistances()[14], 150.0f);

    auto& lonely = engine::GameObject::Create("Other").AddComponent<engine::Camera>();
    // The manager has to be gone before the second CameraCullDistance is added, so that this one
    // finds none.
    engine::Destroy(manager.gameObject());
    Step();
    auto& orphan = lonely.gameObject().AddComponent<CameraCullDistance>();
    orphan.m_camera = &lonely;
    orphan.OnVideoSettingsManagerSettingsUpdated();
    EXPECT_EQ(lonely.layerCullDistances()[0], 0.0f) << "no manager, nothing set";
}

class CapabilityToggleTest : public VideoSettingsTest
{
protected:
    ObjectToggleByCapability& MakeToggle(engine::GameObject& i_target)
    {
        auto& holder = engine::GameObject::Create("Toggle");
        // The toggle acts when its object becomes active, so the holder stays inactive until the
        // test has filled in the conditions and calls SetActive(true).
        holder.SetActive(false);
        auto& toggle = holder.AddComponent<ObjectToggleByCapability>();
        toggle.m_targets = {&i_target};
        toggle.m_ifMet = ObjectToggleByCapability::ActionToTake::Enable;
        toggle.m_ifNotMet = ObjectToggleByCapability::ActionToTake::Disable;
        return toggle;
    }
    static ObjectToggleByCapabilityCondition Condition(ObjectToggleByCapabilityCondition::Target i_target,
                                                       ObjectToggleByCapabilityCondition::Operator i_op,
                                                       DeterminedDeviceCapability i_capability)
    {
        return {i_target, i_op, i_capability};
    }
};

TEST_F(CapabilityToggleTest, OperatorsCompareTheAxisWithUndeterminedAsHigh)
{
    using Op = ObjectToggleByCapabilityCondition::Operator;
    using D = DeterminedDeviceCapability;
    // Each operator has one row that is met and one that is not. Undetermined counts as High, so
    // it satisfies IsExactly High and fails IsExactlyNot High. An operator value outside the enum
    // is not met, even with equal levels.
    const struct
    {
        C m_axis;
        Op m_op;
        D m_wanted;
        bool m_met;
    } cases[] = {
        {C::Medium, Op::IsBetterThanOrExactly, D::Medium, true},
        {C::Low, Op::IsBetterThanOrExactly, D::Medium, false},
        {C::High, Op::IsBetterThan, D::Medium, true},
        {C::Medium, Op::IsBetterThan, D::Medium, false},
        {C::Low, Op::IsWorseThanOrExactly, D::Low, true},
        {C::Medium, Op::IsWorseThanOrExactly, D::Low, false},
        {C::Low, Op::IsWorseThan, D::Medium, true},
        {C::Medium, Op::IsWorseThan, D::Medium, false},
        {C::Undetermined, Op::IsExactly, D::High, true},
        {C::Medium, Op::IsExactly, D::High, false},
        {C::Undetermined, Op::IsExactlyNot, D::High, false},
        {C::Low, Op::IsExactlyNot, D::High, true},
        {C::High, static_cast<Op>(9), D::High, false},
    };
    for (const auto& c : cases)
    {
        // The level is passed in directly, so no classifier is needed and the GPU target plays no
        // part in the result.
        const auto condition = Condition(ObjectToggleByCapabilityCondition::Target::GPU, c.m_op, c.m_wanted);
        EXPECT_EQ(condition.ConditionIsMetByCapability(c.m_axis), c.m_met)
            << static_cast<int>(c.m_axis) << " op " << static_cast<int>(c.m_op);
    }
}

TEST_F(CapabilityToggleTest, WithoutAClassifierTheNotMetActionIsTakenWithAWarning)
{
    using T = ObjectToggleByCapabilityCondition::Target;
    using Op = ObjectToggleByCapabilityCondition::Operator;
    auto& target = engine::GameObject::Create("Target");
    auto& toggle = MakeToggle(target);
    // Low or better would be met by any level, so the disabled target can only come from the
    // missing classifier.
    toggle.m_conditions = {Condition(T::GPU, Op::IsBetterThanOrExactly, DeterminedDeviceCapability::Low)};
    toggle.gameObject().SetActive(true);
    EXPECT_FALSE(target.activeSelf());
    EXPECT_TRUE(m_console.Contains("[ObjectToggleByCapabilityCondition]: Unable to determine condition as no "
                                   "capability manager could be found"));

    // The GPU level Low meets the condition exactly. Switching the holder off and on makes the
    // toggle evaluate again, now with a classifier published.
    Classify(C::Low, C::High, C::High, C::High);
    toggle.gameObject().SetActive(false);
    toggle.gameObject().SetActive(true);
    EXPECT_TRUE(target.activeSelf()) << "acts again each time it is enabled";

    // An empty list is not treated as trivially satisfied, so the target is disabled again.
    toggle.m_conditions.clear();
    toggle.gameObject().SetActive(false);
    toggle.gameObject().SetActive(true);
    EXPECT_FALSE(target.activeSelf()) << "no condition: not met";
}

TEST_F(CapabilityToggleTest, AtLeastOneStopsAtTheFirstMetConditionAndDestroyRemovesTargets)
{
    using T = ObjectToggleByCapabilityCondition::Target;
    using Op = ObjectToggleByCapabilityCondition::Operator;
    Classify(C::Low, C::Medium, C::High, C::High);
    auto& target = engine::GameObject::Create("Target");
    // This reference turns false once the object is destroyed, so it can be tested after the Step,
    // when the plain reference may no longer be used.
    engine::ObjectRef<engine::GameObject> targetRef = &target;
    auto& toggle = MakeToggle(target);
    toggle.m_requirement = ObjectToggleByCapability::Requirement::AtLeastOneConditionMustBeMet;
    toggle.m_ifMet = ObjectToggleByCapability::ActionToTake::Destroy;
    // The CPU level Medium meets the first condition, which is enough for this requirement. The
    // second has a target outside the enum and must stay behind it, so that evaluation ends before
    // reaching it.
    toggle.m_conditions = {Condition(T::CPU, Op::IsExactly, DeterminedDeviceCapability::Medium),
                           Condition(static_cast<T>(7), Op::IsExactly, DeterminedDeviceCapability::Low)};
    toggle.gameObject().SetActive(true);
    Step();
    EXPECT_FALSE(targetRef) << "destroyed";
}

} // namespace
