#pragma once

#include "core/toolbox/singletons/SingletonAwakeBehaviour.h"
#include "engine/xml/XmlBinding.h"
#include "shell/tos/TOSManagerData.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Quellmoor::Features::TOS
{

// The current terms version, from the resource "TOSData.bytes" (1 when the element or file is missing).
struct TOSStructure
{
    std::uint32_t m_TOSVersion = 1;

    std::uint32_t TOSVersion() const { return m_TOSVersion; }

    static void DescribeXml(engine::xml::Schema<TOSStructure>& io_s)
    {
        io_s.Root("TOSStructure").Element("TOSVersion", &TOSStructure::m_TOSVersion);
    }
};

// Decides whether the player must accept the terms again: the resource's version against the accepted
// one in the app save file. An acceptance is stored in the app save file the next frame and the file
// is saved then and on pause and quit; without a loaded app save file it is kept in memory (and stored
// once one is there).
class TOSManager : public Brisko::Toolbox::Singletons::SingletonAwakeBehaviour<TOSManager>
{
    ENGINE_COMPONENT(TOSManager, "Quellmoor.Features.TOS.TOSManager")

public:
    static constexpr std::string_view ASSETBUNDLE_RESOURCENAME_TOSSTRUCTURE_CONFIG_FILE = "TOSData.bytes";
    static constexpr const char* SAVEGAMESYSTEM_ELEMENTKEY_TOSMANAGERSAVEDATA = "TOS/TOSManagerData";

    bool Init() { return LoadTOSData(); }
    bool LoadTOSData();
    // False while not ready or without a loaded app save file.
    bool SaveTOSData();
    bool IsInitialised() const;

    std::uint32_t GetTOSVersion() const { return m_tosStructureData.TOSVersion(); }
    bool DoWeRequireTOSAcceptance() const;
    void OnUserAcceptedTOS();
    void SafetyChecks() { m_tosSaveData.SafetyChecks(); }
    std::string GetID() const { return "TOSManager"; }

    void Update() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override { Flush(); }

private:
    // Stores a pending acceptance and writes the app save file.
    void Flush();

    TOSStructure m_tosStructureData;
    TOSManagerData m_tosSaveData;
    bool m_bIsDirty = false;
    bool m_bIsReady = false;
};

} // namespace Quellmoor::Features::TOS
