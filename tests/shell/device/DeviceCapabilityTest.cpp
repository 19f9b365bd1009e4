/*
 * Checks how hardware names and memory sizes turn into capability levels, first through the static
 * classifiers and then through a live component. The table tests call the Classify functions
 * directly and need no engine objects. The fixture test puts values into engine::SystemInfo, calls
 * DetermineCapabilities and reads the outcome back from the accessors, the console, an analytics
 * event and DeterminedByInstance. SystemInfo and the published instance are static state, so the
 * order of calls inside that test matters.
 */
#include "engine/device/SystemInfo.h"
#include "engine/object/GameObject.h"
#include "shell/device/DeviceCapabilityManagerBase.h"
#include "shell/device/HardCodedDeviceCapabilityManager.h"
#include "support/ConsoleCapture.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

namespace
{
using namespace Quellmoor::Features::AutoPerformanceSetup;
using C = DeviceCapability;
using M = HardCodedDeviceCapabilityManager;

struct NameCase
{
    const char* m_name;
    C m_expected;
};

TEST(HardCodedDeviceCapability, GraphicsDeviceNames)
{
    // Model and core count decide together: a G71 is Low with MP2 but Medium with MP8, and a G52
    // goes from Medium with MP2 to High with MP6. Matching is case sensitive, so "mali-g72 mp3" is
    // Undetermined. A known family is not enough for a level either, as Adreno 610 shows.
    const NameCase cases[] = {
        {"Mali-G72 MP3", C::Medium},
        {"Mali-G71 MP2", C::Low},
        {"Mali-G71 MP8", C::Medium},
        {"Mali-G52 MP2", C::Medium},
        {"Mali-G52 MP6", C::High},
        {"Mali-G76 MP4", C::High},
        {"Mali-G31 MP2", C::High},
        {"Mali-G51 MP4", C::Medium},
        {"Mali-G57 MC2", C::High},
        {"Mali-G31 MP12", C::High},
        {"Mali-T830 MP2", C::Low},
        {"Mali-T880 MP4", C::Medium},
        {"Mali-T760 MP8", C::Medium},
        {"Mali-T760 MP4", C::Low},
        {"Mali-T628 MP6", C::Low},
        {"Mali-T720", C::Low},
        {"Mali-400 MP", C::Low},
        {"Adreno (TM) 506", C::Low},
        {"Adreno (TM) 512", C::Medium},
        {"Adreno (TM) 540", C::High},
        {"Adreno (TM) 618", C::High},
        {"Adreno (TM) 610", C::Undetermined},
        {"Adreno (TM) 308", C::Low},
        {"Adreno (TM) 530", C::Low},
        {"PowerVR Rogue GE8320", C::Low},
        {"PowerVR Rogue GM9446", C::Medium},
        {"PowerVR Rogue GX6250", C::Medium},
        {"PowerVR Rogue GT7600", C::High},
        {"PowerVR Rogue G6200", C::Low},
        {"PowerVR SGX", C::High},
        {"Apple A12 Bionic GPU", C::High},
        {"Apple M1", C::High},
        {"", C::Undetermined},
        {"llvmpipe (LLVM 15.0.7, 256 bits)", C::Undetermined},
        {"mali-g72 mp3", C::Undetermined},
        // A model number too long for 32 bits fails its rule; the next rules decide.
        {"Mali-G99999999999 MP2", C::Low},
        {"Adreno (TM) 99999999999", C::Undetermined},
    };
    for (const NameCase& c : cases)
    {
        // The name is streamed so that a failure shows its row, and EXPECT lets the remaining rows
        // run.
        EXPECT_EQ(M::ClassifyGPU(c.m_name), c.m_expected) << c.m_name;
    }
}

TEST(HardCodedDeviceCapability, ProcessorNames)
{
    // Numbers inside a known family can still fall between the rules: Kirin 935 is Low, while
    // Kirin 940 is Undetermined.
    const NameCase cases[] = {
        {"Kirin 970", C::High},
        {"Kirin 659", C::Low},
        {"Kirin 710", C::Medium},
        {"Kirin 935", C::Low},
        {"Kirin 940", C::Undetermined},
        {"Helio P22", C::Low},
        {"Helio P60", C::Medium},
        {"Helio G90T", C::High},
        {"Helio X27", C::Medium},
        {"Helio X30", C::High},
        {"Helio A22", C::Low},
        {"Exynos 7884", C::Medium},
        {"Exynos 9810", C::High},
        {"Exynos 7870", C::Low},
        {"Exynos 1234", C::Undetermined},
        {"Qualcomm Snapdragon 835", C::High},
        {"Snapdragon 636", C::Medium},
        {"Snapdragon 425", C::Low},
        {"Qualcomm 8998", C::Low},
        {"Apple A8", C::Low},
        {"Apple A13", C::High},
        {"MT6765", C::Low},
        {"Intel(R) Core(TM) i7-8650U CPU @ 1.90GHz", C::Undetermined},
        // An unlisted Snapdragon number passes on; "Qualcomm" without a number does not match.
        {"Qualcomm Snapdragon 999", C::Undetermined},
        {"Kirin 99999999999", C::Undetermined},
    };
    for (const NameCase& c : cases)
    {
        EXPECT_EQ(M::ClassifyCPU(c.m_name), c.m_expected) << c.m_name;
    }
}

TEST(HardCodedDeviceCapability, MemoryLimits)
{
    // Upper limits are inclusive: 256 is still Low and 512 still Medium, and one more moves each
    // to the next level.
    const std::pair<int, C> vram[] = {{0, C::Low}, {256, C::Low}, {257, C::Medium}, {512, C::Medium}, {513, C::High}};
    for (const auto& [size, expected] : vram)
    {
        EXPECT_EQ(M::ClassifyVRAM(size), expected) << size;
    }
    // The same inclusive limits apply here at 1024 and 2048.
    const std::pair<int, C> ram[] = {{1024, C::Low}, {1025, C::Medium}, {2048, C::Medium}, {2049, C::High}};
    for (const auto& [size, expected] : ram)
    {
        EXPECT_EQ(M::ClassifyRAM(size), expected) << size;
    }
}

class DeviceCapabilityManagerTest : public test::EngineFixture
{
protected:
    // The names and sizes set by a test are static and would otherwise carry over into later
    // tests.
    ~DeviceCapabilityManagerTest() override { engine::SystemInfo::ResetToDefaults(); }
    test::ConsoleCapture m_console{true};
};

TEST_F(DeviceCapabilityManagerTest, ClassifiesTheDeviceAndPublishesTheLastClassifier)
{
    // These inputs give Low, Medium, Medium and High in the order GPU, CPU, VRAM, RAM, so none of
    // them relies on the level an axis has before classification except RAM.
    engine::SystemInfo::SetGraphicsDeviceName("Mali-G71 MP2");
    engine::SystemInfo::SetProcessorType("Helio P60");
    engine::SystemInfo::SetGraphicsMemorySize(512);
    engine::SystemInfo::SetSystemMemorySize(3000);
    auto& manager = engine::GameObject::Create("Caps").AddComponent<HardCodedDeviceCapabilityManager>();

    // An unclassified axis already reads High, so only CapabilitiesDetermined tells a default from
    // a real result. Adding the component does not publish it; DetermineCapabilities does.
    EXPECT_EQ(manager.GPUCapability(), C::High) << "High until classified";
    EXPECT_FALSE(manager.CapabilitiesDetermined());
    EXPECT_EQ(DeviceCapabilityManagerBase::DeterminedByInstance(), nullptr);

    manager.DetermineCapabilities();
    EXPECT_EQ(manager.GPUCapability(), C::Low);
    EXPECT_EQ(manager.CPUCapability(), C::Medium);
    EXPECT_EQ(manager.VRAMCapability(), C::Medium);
    EXPECT_EQ(manager.RAMCapability(), C::High);
    EXPECT_TRUE(manager.CapabilitiesDetermined());
    EXPECT_EQ(DeviceCapabilityManagerBase::DeterminedByInstance(), &manager);
    EXPECT_TRUE(m_console.Contains("[HardCodedDeviceCapabilityManager]: Device capabilities determined as GPU: Low, "
                                   "CPU: Medium, VRAM: Medium, RAM High from: \ngpu_name: Mali-G71 MP2\n"
                                   "cpu_name: Helio P60\nvram: 512\nram: 3000\n"));

    Quellmoor::Analytics::AnalyticsWrap1::AnalyticsXMLEvent spec;
    spec.m_name = "device";
    spec.m_bDynamicParameters = true;
    Quellmoor::Analytics::AEvent event(spec);
    manager.AddAnalyticsEventData(event);
    // The type given to std::get is part of the check: names and capability levels are stored as
    // text, sizes as 32-bit integers.
    EXPECT_EQ(std::get<std::string>(*event.Find("gpu_name")), "Mali-G71 MP2");
    EXPECT_EQ(std::get<std::int32_t>(*event.Find("vram")), 512);
    EXPECT_EQ(std::get<std::string>(*event.Find("gpu_capability")), "Low");
    EXPECT_EQ(std::get<std::string>(*event.Find("ram_capability")), "High");

    // Only the CPU level is set, so the GPU axis shows the fake's default of High. Running its
    // classification replaces the first manager as the published one.
    auto& fake = engine::GameObject::Create("Fake").AddComponent<TestDeviceCapabilityManager>();
    fake.m_fakeCPUCapability = C::Low;
    fake.DetermineCapabilities();
    EXPECT_EQ(fake.CPUCapability(), C::Low);
    EXPECT_EQ(fake.GPUCapability(), C::High);
    EXPECT_EQ(DeviceCapabilityManagerBase::DeterminedByInstance(), &fake);

    // The first manager is still alive here, yet the published instance becomes null: there is no
    // return to an earlier classifier.
    engine::Destroy(fake.gameObject());
    Step();
    EXPECT_EQ(DeviceCapabilityManagerBase::DeterminedByInstance(), nullptr) << "a destroyed classifier is gone";
}

} // namespace
