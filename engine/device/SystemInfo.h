#pragma once

#include "engine/text/EnumTable.h"

#include <string>

namespace engine
{
// The device's system language, with the engine's names and values.
enum class SystemLanguage
{
    Afrikaans = 0,
    Arabic = 1,
    Basque = 2,
    Belarusian = 3,
    Bulgarian = 4,
    Catalan = 5,
    Chinese = 6,
    Czech = 7,
    Danish = 8,
    Dutch = 9,
    English = 10,
    Estonian = 11,
    Faroese = 12,
    Finnish = 13,
    French = 14,
    German = 15,
    Greek = 16,
    Hebrew = 17,
    Hungarian = 18,
    Icelandic = 19,
    Indonesian = 20,
    Italian = 21,
    Japanese = 22,
    Korean = 23,
    Latvian = 24,
    Lithuanian = 25,
    Norwegian = 26,
    Polish = 27,
    Portuguese = 28,
    Romanian = 29,
    Russian = 30,
    SerboCroatian = 31,
    Slovak = 32,
    Slovenian = 33,
    Spanish = 34,
    Swedish = 35,
    Thai = 36,
    Turkish = 37,
    Ukrainian = 38,
    Vietnamese = 39,
    ChineseSimplified = 40,
    ChineseTraditional = 41,
    Unknown = 42,
};

const text::EnumTable<SystemLanguage>& GetEnumTable(SystemLanguage);

// Facts about the device. Data only, with headless defaults until the
// backend or a test sets them; ResetToDefaults restores them. The
// processor name and system memory come from the machine, the graphics
// device is empty (0 MB) until a renderer reports one; the rest are fixed.
// Memory sizes are in megabytes.
class SystemInfo
{
public:
    static std::string DeviceModel();
    static void SetDeviceModel(std::string i_s);
    static std::string DeviceName();
    static void SetDeviceName(std::string i_s);
    static std::string DeviceUniqueIdentifier();
    static void SetDeviceUniqueIdentifier(std::string i_s);
    static std::string OperatingSystem();
    static void SetOperatingSystem(std::string i_s);
    static std::string GraphicsDeviceName();
    static void SetGraphicsDeviceName(std::string i_s);
    static std::string ProcessorType();
    static void SetProcessorType(std::string i_s);
    static int GraphicsMemorySize();
    static void SetGraphicsMemorySize(int i_iMegabytes);
    static int SystemMemorySize();
    static void SetSystemMemorySize(int i_iMegabytes);

    static SystemLanguage Language();
    static void SetLanguage(SystemLanguage i_eLanguage);
    // The current region's three-letter ISO code ("USA").
    static std::string RegionIso3();
    static void SetRegionIso3(std::string i_s);

    static void ResetToDefaults();
};
} // namespace engine
