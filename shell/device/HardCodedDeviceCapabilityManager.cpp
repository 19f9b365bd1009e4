/*
 * Rates a device by matching its GPU and CPU names against ordered rule lists and comparing its
 * memory sizes with fixed limits. The Determine overrides read the system information and pass it
 * to the static Classify functions, which need no instance. In a rule list the first rule that
 * gives an outcome wins, so specific patterns stand before general ones, and a name no rule
 * settles stays Undetermined. Once the base class has stored all four ratings, its hook logs them
 * with the raw values they came from.
 */
#include "shell/device/HardCodedDeviceCapabilityManager.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/device/SystemInfo.h"
#include "engine/text/Format.h"
#include "engine/text/Invariant.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <regex>

namespace Quellmoor::Features::AutoPerformanceSetup
{
namespace
{
using Numbers = std::vector<std::int32_t>;
using Outcome = std::optional<DeviceCapability>;

// A name pattern and the capability its captured numbers give; no outcome passes on to the next rule.
struct Rule
{
    std::regex m_pattern;
    // Receives the captured groups in pattern order, so an outcome may index only as many numbers
    // as its pattern has groups.
    std::function<Outcome(const Numbers&)> m_outcome;
};

constexpr DeviceCapability kLow = DeviceCapability::Low;
constexpr DeviceCapability kMedium = DeviceCapability::Medium;
constexpr DeviceCapability kHigh = DeviceCapability::High;

// Builds a rule that ignores the captured numbers. The capability is captured by copy because the
// lambda outlives this call. A group in the pattern is still parsed, so a number too large for
// int32 makes even a fixed rule fail.
Rule Fixed(const char* i_pattern, DeviceCapability i_capability)
{
    return {std::regex(i_pattern), [i_capability](const Numbers&) -> Outcome { return i_capability; }};
}

bool IsOneOf(std::int32_t i_value, std::initializer_list<std::int32_t> i_list)
{
    return std::find(i_list.begin(), i_list.end(), i_value) != i_list.end();
}

// Every captured group read as a decimal int32; a number that does not fit fails the match.
std::optional<Numbers> MatchNumbers(const std::regex& i_pattern, const std::string& i_name)
{
    std::smatch match;
    // Searches anywhere in the name, case-sensitively, and uses only the first match found.
    if (!std::regex_search(i_name, match, i_pattern))
    {
        return std::nullopt;
    }
    Numbers numbers;
    // Group 0 is the whole match, so the numbers start at 1; a pattern without groups gives an
    // empty list, which still counts as a match.
    for (std::size_t i = 1; i < match.size(); ++i)
    {
        const std::string group = match[i].str();
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(group.data(), group.data() + group.size(), value);
        // The patterns capture digits only, so this rejects numbers beyond int32, such as
        // 9999999999.
        if (error != std::errc() || end != group.data() + group.size())
        {
            return std::nullopt;
        }
        numbers.push_back(value);
    }
    return numbers;
}

// Tries the rules in order. A rule is passed over both when its pattern does not match and when
// its outcome is empty, so a later, broader rule can still decide.
DeviceCapability Classify(const std::vector<Rule>& i_rules, const std::string& i_name)
{
    for (const Rule& rule : i_rules)
    {
        if (const std::optional<Numbers> numbers = MatchNumbers(rule.m_pattern, i_name))
        {
            if (const Outcome outcome = rule.m_outcome(*numbers))
            {
                return *outcome;
            }
        }
    }
    return DeviceCapability::Undetermined;
}

// The order of this list is part of its logic: moving the bare "Mali" or "PowerVR" rule up would
// hide the detailed ones. The static list compiles its expressions once, on the first call.
const std::vector<Rule>& GpuRules()
{
    static const std::vector<Rule> s_rules = {
        {std::regex("Mali[- ]G([0-9]+).?MP([0-9]+)"),
         [](const Numbers& n) -> Outcome
         {
             const std::int32_t model = n[0];
             const std::int32_t cores = n[1];
             // Tested before the switch, so a high core count outranks the model: "Mali-G71 MP20"
             // is High here, although the switch would give Medium.
             if (model > 72 || cores > 9 || model == 57)
             {
                 return kHigh;
             }
             switch (model)
             {
             case 72:
             case 51:
                 return kMedium;
             case 71:
                 // Seven cores give Low, eight or nine give Medium; ten or more were already High
                 // above.
                 return cores < 8 ? kLow : kMedium;
             case 52:
                 return cores < 6 ? kMedium : kHigh;
             default:
                 // Leaves other models to the next rule, which needs no core count and gives High:
                 // "Mali-G68 MP4" ends there.
                 return std::nullopt;
             }
         }},
        Fixed("Mali[- ]G([0-9]+)", kHigh),
        {std::regex("Mali[- ]T([0-9]+).?MP([0-9]+)"),
         [](const Numbers& n) -> Outcome
         {
             const std::int32_t model = n[0];
             const std::int32_t cores = n[1];
             // The order of these tests matters: a model below 720 is Low whatever its core count,
             // and the model counts again only for three to six cores. So "Mali-T760 MP8" is
             // Medium, "Mali-T760 MP6" Low and "Mali-T880 MP4" Medium. A T name without a core
             // count falls through to the plain "Mali" rule and is Low.
             if (model < 720)
             {
                 return kLow;
             }
             if (cores > 6)
             {
                 return kMedium;
             }
             if (cores < 3)
             {
                 return kLow;
             }
             return model >= 800 ? kMedium : kLow;
         }},
        Fixed("Mali", kLow),
        {std::regex("Adreno[^0-9]*([0-9]+)"),
         [](const Numbers& n) -> Outcome
         {
             const std::int32_t model = n[0];
             // The pattern skips non-digits after the name, so "Adreno (TM) 530" gives 530. That
             // number is listed here because the range test alone would not make it Low.
             if (model < 418 || IsOneOf(model, {504, 505, 506, 530}))
             {
                 return kLow;
             }
             if (model >= 616 || model == 540)
             {
                 return kHigh;
             }
             if (model == 512)
             {
                 return kMedium;
             }
             // Reached by unlisted models from 418 to 615, such as 420. No later pattern fits such
             // a name, so it stays Undetermined.
             return std::nullopt;
         }},
        Fixed("PowerVR.+G ?([0-9]+)", kLow),
        Fixed("PowerVR.+GE ?([0-9]+)", kLow),
        Fixed("PowerVR.+GM ?([0-9]+)", kMedium),
        Fixed("PowerVR.+GX ?([0-9]+)", kMedium),
        Fixed("PowerVR.+GT ?([0-9]+)", kHigh),
        Fixed("PowerVR", kHigh),
        Fixed("Bionic", kHigh),
        Fixed("Apple", kHigh),
    };
    return s_rules;
}

// Low below 35, Medium to 69, High from 70.
Outcome HelioPOrG(const Numbers& n)
{
    return n[0] < 35 ? kLow : (n[0] < 70 ? kMedium : kHigh);
}

// Follows the same first-outcome rule as the GPU list. The "MT" rule comes last so that a name
// holding both a Helio model and an MT number is rated by the Helio model: "Helio G85 MT6769" is
// High, while "MT6769" alone is Low.
const std::vector<Rule>& CpuRules()
{
    static const std::vector<Rule> s_rules = {
        {std::regex("Snapdragon *([0-9]+)"),
         [](const Numbers& n) -> Outcome
         {
             // Model numbers are looked up rather than compared, because their order does not
             // follow the rating: 480 is High while 810 is Low.
             if (IsOneOf(n[0], {410, 412, 415, 425, 427, 429, 430, 435, 439, 450,
                                615, 616, 617, 625, 626, 650, 652, 653, 808, 810}))
             {
                 return kLow;
             }
             if (IsOneOf(n[0], {460, 630, 632, 636}))
             {
                 return kMedium;
             }
             if (IsOneOf(n[0], {480, 660, 662, 665, 670, 675, 678, 690, 710, 712, 720, 730, 732,
                                750, 765, 768, 780, 820, 821, 835, 845, 855, 860, 865, 870, 888}))
             {
                 return kHigh;
             }
             // An unlisted number moves on to the "Qualcomm" rule, which needs digits directly
             // after that word; "Qualcomm Snapdragon 778" has none there and stays Undetermined.
             return std::nullopt;
         }},
        Fixed("Qualcomm *([0-9]+)", kLow),
        {std::regex("Kirin *([0-9]+)"),
         [](const Numbers& n) -> Outcome
         {
             const std::int32_t model = n[0];
             // The single numbers are exceptions to the ranges: 930 and 935 are Low although 810,
             // below them, is High.
             if (model < 710 || model == 930 || model == 935)
             {
                 return kLow;
             }
             if (model >= 956 || model == 810)
             {
                 return kHigh;
             }
             if (model == 710 || model == 950 || model == 955)
             {
                 return kMedium;
             }
             // Reached by numbers between the named ones, such as 820, which no later rule picks
             // up.
             return std::nullopt;
         }},
        {std::regex("Helio *X([0-9]+)"),
         [](const Numbers& n) -> Outcome { return n[0] < 27 ? kLow : (n[0] < 30 ? kMedium : kHigh); }},
        {std::regex("Helio *P([0-9]+)"), HelioPOrG},
        {std::regex("Helio *G([0-9]+)"), HelioPOrG},
        Fixed("Helio *A([0-9]+)", kLow),
        {std::regex("Exynos *([0-9]+)"),
         [](const Numbers& n) -> Outcome
         {
             if (IsOneOf(n[0], {5433, 7570, 7580, 7870, 7880}))
             {
                 return kLow;
             }
             if (IsOneOf(n[0], {850, 7420, 7872, 7884, 7885, 7904}))
             {
                 return kMedium;
             }
             if (IsOneOf(n[0], {880, 980, 990, 1080, 2100, 8890, 8895, 9609, 9610, 9611, 9810, 9820, 9825}))
             {
                 return kHigh;
             }
             return std::nullopt;
         }},
        {std::regex("Apple *A([0-9]+)"), [](const Numbers& n) -> Outcome { return n[0] <= 8 ? kLow : kHigh; }},
        Fixed("MT([0-9]+)", kLow),
    };
    return s_rules;
}

// Both limits are inclusive, and i_iLowLimit must not exceed i_iMediumLimit or Medium cannot
// occur. Zero or a negative size counts as Low, so a memory axis is never Undetermined.
DeviceCapability BySize(int i_iMegabytes, int i_iLowLimit, int i_iMediumLimit)
{
    if (i_iMegabytes <= i_iLowLimit)
    {
        return kLow;
    }
    return i_iMegabytes <= i_iMediumLimit ? kMedium : kHigh;
}
} // namespace

DeviceCapability HardCodedDeviceCapabilityManager::ClassifyGPU(const std::string& i_graphicsDeviceName)
{
    return Classify(GpuRules(), i_graphicsDeviceName);
}

DeviceCapability HardCodedDeviceCapabilityManager::ClassifyCPU(const std::string& i_processorName)
{
    return Classify(CpuRules(), i_processorName);
}

// 256 MB is Low, 257 to 512 MB Medium and 513 MB High.
DeviceCapability HardCodedDeviceCapabilityManager::ClassifyVRAM(int i_iMegabytes)
{
    return BySize(i_iMegabytes, 256, 512);
}

// 1024 MB is Low, 2048 MB still Medium and 2049 MB High.
DeviceCapability HardCodedDeviceCapabilityManager::ClassifyRAM(int i_iMegabytes)
{
    return BySize(i_iMegabytes, 1024, 2048);
}

// Reads the system information anew on each call and turns the sizes into text, giving raw inputs
// without ratings.
std::vector<std::pair<std::string, std::string>> HardCodedDeviceCapabilityManager::GetCapabilityData()
{
    using engine::SystemInfo;
    return {
        {"gpu_name", SystemInfo::GraphicsDeviceName()},
        {"cpu_name", SystemInfo::ProcessorType()},
        {"vram", engine::text::ToString(SystemInfo::GraphicsMemorySize())},
        {"ram", engine::text::ToString(SystemInfo::SystemMemorySize())},
    };
}

// Adds the sizes as numbers, unlike the text pairs above, together with the stored ratings. Before
// DetermineCapabilities has run, those ratings are the base class's initial High, not a
// measurement.
void HardCodedDeviceCapabilityManager::AddAnalyticsEventData(Analytics::AEvent& io_event) const
{
    using engine::SystemInfo;
    using engine::text::EnumToString;
    io_event.Add("gpu_name", SystemInfo::GraphicsDeviceName())
        .Add("cpu_name", SystemInfo::ProcessorType())
        .Add("vram", SystemInfo::GraphicsMemorySize())
        .Add("ram", SystemInfo::SystemMemorySize())
        .Add("gpu_capability", EnumToString(GPUCapability()))
        .Add("cpu_capability", EnumToString(CPUCapability()))
        .Add("vram_capability", EnumToString(VRAMCapability()))
        .Add("ram_capability", EnumToString(RAMCapability()));
}

DeviceCapability HardCodedDeviceCapabilityManager::DetermineGPUCapability()
{
    return ClassifyGPU(engine::SystemInfo::GraphicsDeviceName());
}

DeviceCapability HardCodedDeviceCapabilityManager::DetermineCPUCapability()
{
    return ClassifyCPU(engine::SystemInfo::ProcessorType());
}

DeviceCapability HardCodedDeviceCapabilityManager::DetermineVRAMCapability()
{
    return ClassifyVRAM(engine::SystemInfo::GraphicsMemorySize());
}

DeviceCapability HardCodedDeviceCapabilityManager::DetermineRAMCapability()
{
    return ClassifyRAM(engine::SystemInfo::SystemMemorySize());
}

// Runs as the last step of DetermineCapabilities, so the getters below already return the new
// ratings.
void HardCodedDeviceCapabilityManager::OnCapabilitiesDetermined()
{
    std::string data;
    for (const auto& [name, value] : GetCapabilityData())
    {
        data += engine::text::Format("{0}: {1}\n", name, value);
    }
    Brisko::Toolbox::Logging::BriskoLogger::LogFmt(
        kLogTag, "Device capabilities determined as GPU: {0}, CPU: {1}, VRAM: {2}, RAM {3} from: \n{4}",
        GPUCapability(), CPUCapability(), VRAMCapability(), RAMCapability(), data);
}

} // namespace Quellmoor::Features::AutoPerformanceSetup
