#pragma once

#include "engine/nrbf/Nrbf.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Brisko::Toolbox::Obfuscation
{

enum class ObfuscationCommandType : std::int32_t
{
    OBFUSCATE = 0,
    DEOBFUSCATE = 1,
};

// A value's own stream and back.
class BinaryConverterHelper
{
public:
    static BinaryConverterHelper& GetInstance();

    template <class T>
    std::optional<std::vector<std::uint8_t>> ToByteArray(const T& i_value) const
    {
        return engine::nrbf::Serialize(i_value);
    }

    template <class T>
    std::optional<T> FromByteArray(std::span<const std::uint8_t> i_bytes) const
    {
        return engine::nrbf::Deserialize<T>(i_bytes);
    }
};

// A reversible byte transform applied to a value's own stream.
class AbsObjectBinaryObfuscationMethod
{
public:
    virtual ~AbsObjectBinaryObfuscationMethod() = default;

    template <class T>
    std::optional<std::vector<std::uint8_t>> ObjToBytes(const T& i_value)
    {
        // A value that cannot be serialised leaves this empty; encoding is then skipped and the
        // empty result is returned.
        auto bytes = BinaryConverterHelper::GetInstance().ToByteArray(i_value);
        if (bytes)
        {
            Encode(*bytes);
        }
        return bytes;
    }

    // Takes the bytes by value because decoding overwrites them; a caller that still needs the
    // scrambled form keeps its own copy.
    template <class T>
    std::optional<T> BytesToObj(std::vector<std::uint8_t> i_bytes)
    {
        Decode(i_bytes);
        return BinaryConverterHelper::GetInstance().FromByteArray<T>(i_bytes);
    }

protected:
    // Encode and Decode work in place and must undo each other exactly, or BytesToObj would parse
    // a damaged stream.
    virtual void Encode(std::vector<std::uint8_t>& io_bytes) = 0;
    virtual void Decode(std::vector<std::uint8_t>& io_bytes) = 0;
};

// The repeating 8-byte XOR of EzEncDec.
class XORMethod : public AbsObjectBinaryObfuscationMethod
{
public:
    explicit XORMethod(std::int64_t i_key) : m_xorKey(i_key) {}
    std::vector<std::uint8_t>& ProcessBytes(std::vector<std::uint8_t>& io_bytes) const;

protected:
    // Both directions run the same code because XOR with one key is its own inverse: 0x5A ^ 0x3C
    // gives 0x66, and 0x66 ^ 0x3C gives 0x5A again.
    void Encode(std::vector<std::uint8_t>& io_bytes) override { ProcessBytes(io_bytes); }
    void Decode(std::vector<std::uint8_t>& io_bytes) override { ProcessBytes(io_bytes); }

private:
    std::int64_t m_xorKey;
};

// Scrambles values with the built-in key; only scheme version 1 exists.
class BasicObfuscator
{
public:
    static BasicObfuscator& GetInstance();

    template <class T>
    std::optional<std::vector<std::uint8_t>> ObfuscateObj(std::int32_t i_version, const T& i_value)
    {
        // Another version is refused before any serialising is done.
        if (i_version != 1)
        {
            return std::nullopt;
        }
        return MakeMethod().ObjToBytes(i_value);
    }

    template <class T>
    std::optional<T> DeobfuscateObj(std::int32_t i_version, std::vector<std::uint8_t> i_bytes)
    {
        if (i_version != 1)
        {
            return std::nullopt;
        }
        return MakeMethod().BytesToObj<T>(std::move(i_bytes));
    }

private:
    static XORMethod MakeMethod();
};

} // namespace Brisko::Toolbox::Obfuscation
