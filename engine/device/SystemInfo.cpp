/*
 * Holds the device's facts in one process-wide record that starts with headless defaults, two of
 * them asked of MachineInfo. Getters copy a field out under the Guarded lock and setters replace
 * it, so a caller never holds a reference into the record. Each call locks on its own, so reading
 * two facts may mix values from before and after a change. The language name table stands apart:
 * it is constant and needs no lock.
 */
#include "engine/device/SystemInfo.h"

#include "engine/device/DeviceState.h"
#include "engine/device/MachineInfo.h"

namespace engine
{
namespace
{
// Guarded builds this record on first use and again on each Reset, so the initializers serve as
// both the starting and the restored values.
struct SystemInfoState
{
    std::string m_sDeviceModel = "Headless Device";
    std::string m_sDeviceName = "headless";
    std::string m_sDeviceUniqueIdentifier = "00000000000000000000000000000000";
    std::string m_sOperatingSystem = "Linux (headless)";
    // No graphics device until a renderer with a window reports one.
    std::string m_sGraphicsDeviceName;
    // Runs whenever a record is built, so it reads /proc/cpuinfo on the first State() call and
    // again in ResetToDefaults. It is empty when no model name is found.
    std::string m_sProcessorType = MachineInfo::ProcessorName();
    int m_iGraphicsMemorySize = 0;
    // Asked together with the processor name; 0 when the system does not tell.
    int m_iSystemMemorySize = MachineInfo::SystemMemoryMegabytes();
    SystemLanguage m_eLanguage = SystemLanguage::English;
    std::string m_sRegionIso3 = "USA";
};

// Built on the first call, so the machine queries wait until some fact is first read or set.
device_detail::Guarded<SystemInfoState>& State()
{
    static device_detail::Guarded<SystemInfoState> s_state;
    return s_state;
}
} // namespace

// The argument's value is unused; its type selects this overload among the GetEnumTable functions.
const text::EnumTable<SystemLanguage>& GetEnumTable(SystemLanguage)
{
    using L = SystemLanguage;
    // Holds one row for each of the 43 enumerators in the header, so a new language needs a row
    // here as well. The table is built once and returned by reference.
    static const text::EnumTable<SystemLanguage> s_table = {
        {"Afrikaans", L::Afrikaans},
        {"Arabic", L::Arabic},
        {"Basque", L::Basque},
        {"Belarusian", L::Belarusian},
        {"Bulgarian", L::Bulgarian},
        {"Catalan", L::Catalan},
        {"Chinese", L::Chinese},
        {"Czech", L::Czech},
        {"Danish", L::Danish},
        {"Dutch", L::Dutch},
        {"English", L::English},
        {"Estonian", L::Estonian},
        {"Faroese", L::Faroese},
        {"Finnish", L::Finnish},
        {"French", L::French},
        {"German", L::German},
        {"Greek", L::Greek},
        {"Hebrew", L::Hebrew},
        {"Hungarian", L::Hungarian},
        {"Icelandic", L::Icelandic},
        {"Indonesian", L::Indonesian},
        {"Italian", L::Italian},
        {"Japanese", L::Japanese},
        {"Korean", L::Korean},
        {"Latvian", L::Latvian},
        {"Lithuanian", L::Lithuanian},
        {"Norwegian", L::Norwegian},
        {"Polish", L::Polish},
        {"Portuguese", L::Portuguese},
        {"Romanian", L::Romanian},
        {"Russian", L::Russian},
        {"SerboCroatian", L::SerboCroatian},
        {"Slovak", L::Slovak},
        {"Slovenian", L::Slovenian},
        {"Spanish", L::Spanish},
        {"Swedish", L::Swedish},
        {"Thai", L::Thai},
        {"Turkish", L::Turkish},
        {"Ukrainian", L::Ukrainian},
        {"Vietnamese", L::Vietnamese},
        {"ChineseSimplified", L::ChineseSimplified},
        {"ChineseTraditional", L::ChineseTraditional},
        {"Unknown", L::Unknown},
    };
    return s_table;
}

using S = SystemInfoState;

std::string SystemInfo::DeviceModel()
{
    return State().Read(&S::m_sDeviceModel);
}
// The string is taken by value and moved into the record, so a caller that passes a temporary pays
// for no extra copy.
void SystemInfo::SetDeviceModel(std::string i_s)
{
    State().Write(&S::m_sDeviceModel, std::move(i_s));
}
std::string SystemInfo::DeviceName()
{
    return State().Read(&S::m_sDeviceName);
}
void SystemInfo::SetDeviceName(std::string i_s)
{
    State().Write(&S::m_sDeviceName, std::move(i_s));
}
std::string SystemInfo::DeviceUniqueIdentifier()
{
    return State().Read(&S::m_sDeviceUniqueIdentifier);
}
void SystemInfo::SetDeviceUniqueIdentifier(std::string i_s)
{
    State().Write(&S::m_sDeviceUniqueIdentifier, std::move(i_s));
}
std::string SystemInfo::OperatingSystem()
{
    return State().Read(&S::m_sOperatingSystem);
}
void SystemInfo::SetOperatingSystem(std::string i_s)
{
    State().Write(&S::m_sOperatingSystem, std::move(i_s));
}
// Empty until a name is set, so callers must be ready for an empty string.
std::string SystemInfo::GraphicsDeviceName()
{
    return State().Read(&S::m_sGraphicsDeviceName);
}
void SystemInfo::SetGraphicsDeviceName(std::string i_s)
{
    State().Write(&S::m_sGraphicsDeviceName, std::move(i_s));
}
std::string SystemInfo::ProcessorType()
{
    return State().Read(&S::m_sProcessorType);
}
// Replaces the name found on the machine until ResetToDefaults asks for it again.
void SystemInfo::SetProcessorType(std::string i_s)
{
    State().Write(&S::m_sProcessorType, std::move(i_s));
}
int SystemInfo::GraphicsMemorySize()
{
    return State().Read(&S::m_iGraphicsMemorySize);
}
void SystemInfo::SetGraphicsMemorySize(int i_iMegabytes)
{
    State().Write(&S::m_iGraphicsMemorySize, i_iMegabytes);
}
int SystemInfo::SystemMemorySize()
{
    return State().Read(&S::m_iSystemMemorySize);
}
// Stored as given, with no range check; a later ResetToDefaults goes back to the machine's own
// figure.
void SystemInfo::SetSystemMemorySize(int i_iMegabytes)
{
    State().Write(&S::m_iSystemMemorySize, i_iMegabytes);
}

SystemLanguage SystemInfo::Language()
{
    return State().Read(&S::m_eLanguage);
}
void SystemInfo::SetLanguage(SystemLanguage i_eLanguage)
{
    State().Write(&S::m_eLanguage, i_eLanguage);
}
std::string SystemInfo::RegionIso3()
{
    return State().Read(&S::m_sRegionIso3);
}
// The text is not checked for length or letter case, so the caller must supply the three-letter
// code.
void SystemInfo::SetRegionIso3(std::string i_s)
{
    State().Write(&S::m_sRegionIso3, std::move(i_s));
}

// Builds the new record while the lock is held, machine queries included, so other threads'
// getters wait until it is done.
void SystemInfo::ResetToDefaults()
{
    State().Reset();
}
} // namespace engine
