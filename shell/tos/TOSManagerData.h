/*
 * Carries the accepted terms version between the app save file and TOSManager, which reads and
 * sets the number through the accessors while the codec reaches the fields through NrbfMembers.
 */
#pragma once

#include "core/storage/ObfuscatedObject.h"
#include "engine/nrbf/NrbfCodec.h"

#include <cstdint>

namespace Quellmoor::Features::TOS
{

// The accepted terms version, kept in the app save file.
class TOSManagerData
{
public:
    static constexpr engine::nrbf::TypeName NrbfType{"Quellmoor.Features.TOS.TOSManagerData",
                                                     engine::nrbf::kGameLibrary};

    // The strings are the members' names in the saved data; changing one would stop it from
    // matching existing save files.
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_TOSManagerDataVersion", m_TOSManagerDataVersion);
        io_a.Member("m_acceptedVersion", m_acceptedVersion);
    }

    std::uint32_t VersionNumber() const { return m_TOSManagerDataVersion; }
    void SetVersionNumber(std::uint32_t i_version) { m_TOSManagerDataVersion = i_version; }
    // The obfuscated value always exists here (0 when new).
    void SafetyChecks() {}

    bool operator==(const TOSManagerData& i_other) const
    {
        return m_TOSManagerDataVersion == i_other.m_TOSManagerDataVersion &&
               m_acceptedVersion.m_objData == i_other.m_acceptedVersion.m_objData;
    }

private:
    // A new record holds 0, which differs from the default version 1 in TOSStructure, so a
    // first-time player is asked to accept.
    std::uint32_t m_TOSManagerDataVersion = 0;
    Brisko::Toolbox::Obfuscation::ObfuscatedObject<std::int32_t> m_acceptedVersion{0};
};

} // namespace Quellmoor::Features::TOS
