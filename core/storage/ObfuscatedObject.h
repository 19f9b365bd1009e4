#pragma once

#include "core/storage/BasicObfuscator.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brisko::Toolbox::Obfuscation
{

// A value kept plainly in memory and stored scrambled inside its owner's stream: the members
// "m_obfusVersion" and "m_objData" (the value's own stream XOR the built-in key).
class ObfuscatedType
{
public:
    ObfuscatedType() = default;
    explicit ObfuscatedType(std::int32_t i_version) : m_obfusVersion(i_version) {}
    virtual ~ObfuscatedType() = default;

    std::int32_t GetObfusVersion() const { return m_obfusVersion; }

protected:
    std::int32_t m_obfusVersion = 0;
};

template <class T>
class ObfuscatedObject : public ObfuscatedType
{
public:
    static constexpr std::int32_t OBFUSOBJECT_OBFUSVERSION = 1;

    static std::string NrbfName()
    {
        return "Brisko.Toolbox.Obfuscation.ObfuscatedObject`1[[" + engine::nrbf::QualifiedName<T>() + "]]";
    }
    static constexpr std::string_view NrbfLibrary = engine::nrbf::kGameLibrary;

    ObfuscatedObject() : ObfuscatedType(OBFUSOBJECT_OBFUSVERSION) {}
    explicit ObfuscatedObject(T i_value) : ObfuscatedType(OBFUSOBJECT_OBFUSVERSION), m_objData(std::move(i_value)) {}

    // The stored form is custom: written from, and read into, the plain value.
    template <class A>
    void NrbfMembers(A& io_a)
    {
        DoObfusCommand(A::IsReading() ? ObfuscationCommandType::DEOBFUSCATE : ObfuscationCommandType::OBFUSCATE, io_a);
    }

    // The plain value.
    T m_objData{};

private:
    template <class A>
    void DoObfusCommand(ObfuscationCommandType i_command, A& io_a)
    {
        if (i_command == ObfuscationCommandType::OBFUSCATE)
        {
            if constexpr (!A::IsReading())
            {
                io_a.Member("m_obfusVersion", m_obfusVersion);
                // A version without a scheme stores no bytes.
                io_a.Member("m_objData", BasicObfuscator::GetInstance()
                                             .ObfuscateObj(m_obfusVersion, m_objData)
                                             .value_or(std::vector<std::uint8_t>()));
            }
            return;
        }
        if constexpr (A::IsReading())
        {
            // Any failure leaves the value at its default, unreported.
            m_objData = T{};
            std::int32_t version = 0;
            std::vector<std::uint8_t> data;
            const bool hasVersion = io_a.TryMember("m_obfusVersion", version);
            const bool hasData = io_a.TryMember("m_objData", data);
            if (hasVersion)
            {
                m_obfusVersion = version;
            }
            if (hasVersion && hasData)
            {
                if (auto value = BasicObfuscator::GetInstance().DeobfuscateObj<T>(version, std::move(data)))
                {
                    m_objData = std::move(*value);
                }
            }
        }
    }
};

} // namespace Brisko::Toolbox::Obfuscation
