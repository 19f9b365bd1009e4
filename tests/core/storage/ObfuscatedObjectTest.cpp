#include "core/storage/ObfuscatedObject.h"

#include "core/storage/BinSerializationUtils.h"
#include "core/storage/EzEncDec.h"
#include "core/storage/ScramblingKeys.h"
#include "support/ConsoleCapture.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace
{

using Brisko::Toolbox::Obfuscation::ObfuscatedObject;
using Brisko::Toolbox::Serialization::BinSerializationUtils;
using Bytes = std::vector<std::uint8_t>;

// An owner of an obfuscated value, like the terms-of-service data.
struct Owner
{
    static constexpr engine::nrbf::TypeName NrbfType{"Test.Storage.TermsOwner", engine::nrbf::kGameLibrary};
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_version", m_version);
        io_a.Member("m_iOther", m_iOther);
    }
    ObfuscatedObject<std::int32_t> m_version;
    std::int32_t m_iOther = 0;
};

// The same owner as its stream stores it, to write damaged forms.
struct RawObfuscated
{
    // Taken from the real type, so that the stream names the type Owner expects at m_version.
    static std::string NrbfName() { return ObfuscatedObject<std::int32_t>::NrbfName(); }
    static constexpr std::string_view NrbfLibrary = engine::nrbf::kGameLibrary;
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_obfusVersion", m_iVersion);
        io_a.Member("m_objData", m_data);
    }
    std::int32_t m_iVersion = 1;
    Bytes m_data;
};

struct RawOwner
{
    static constexpr engine::nrbf::TypeName NrbfType = Owner::NrbfType;
    template <class A>
    void NrbfMembers(A& io_a)
    {
        io_a.Member("m_version", m_version);
        io_a.Member("m_iOther", m_iOther);
    }
    RawObfuscated m_version;
    // Differs from Owner's default of 0, so reading back 5 proves that the member after the
    // unreadable value was still read.
    std::int32_t m_iOther = 5;
};

bool Contains(const Bytes& i_haystack, const Bytes& i_needle)
{
    return std::search(i_haystack.begin(), i_haystack.end(), i_needle.begin(), i_needle.end()) != i_haystack.end();
}

Owner ReadOwner(const Bytes& i_bytes, bool& o_success)
{
    return BinSerializationUtils::DeserialiseObjectFromBytes<Owner>(i_bytes, nullptr, o_success);
}

TEST(ObfuscatedObject, StoresItsValueScrambledInsideTheOwner)
{
    Owner owner;
    owner.m_version = ObfuscatedObject<std::int32_t>(7);
    owner.m_iOther = 3;
    bool success = false;
    const Bytes bytes = *BinSerializationUtils::SerialiseObjectToBytes(owner, nullptr, success);

    const Bytes plain = *engine::nrbf::Serialize(std::int32_t{7});
    EXPECT_FALSE(Contains(bytes, plain));
    Bytes scrambled = plain;
    Brisko::Toolbox::Serialization::EzEncDec::Apply(
        scrambled, Brisko::Toolbox::Serialization::ScramblingKeys::BasicObfuscatorKey());
    // The scrambling restarts at the value's own first byte, so scrambling the standalone stream
    // of 7 gives the exact run of bytes found inside the owner.
    EXPECT_TRUE(Contains(bytes, scrambled));

    const Owner back = ReadOwner(bytes, success);
    ASSERT_TRUE(success);
    EXPECT_EQ(back.m_version.m_objData, 7);
    EXPECT_EQ(back.m_version.GetObfusVersion(), 1);
    EXPECT_EQ(back.m_iOther, 3);
}

TEST(ObfuscatedObject, UnreadableValuesBecomeTheDefaultWithoutFailingTheOwner)
{
    test::ConsoleCapture console(true);
    RawOwner unknownVersion;
    unknownVersion.m_version.m_iVersion = 2;
    unknownVersion.m_version.m_data = *Brisko::Toolbox::Obfuscation::BasicObfuscator::GetInstance().ObfuscateObj(1, 7);

    RawOwner damaged;
    damaged.m_version.m_data = {1, 2, 3, 4};

    for (const RawOwner& raw : {unknownVersion, damaged})
    {
        bool success = false;
        const Owner back = ReadOwner(*engine::nrbf::Serialize(raw), success);
        EXPECT_TRUE(success);
        EXPECT_EQ(back.m_version.m_objData, 0);
        // The version is kept as it was stored, 2 and then 1, although the value itself was
        // replaced by 0.
        EXPECT_EQ(back.m_version.GetObfusVersion(), raw.m_version.m_iVersion);
        EXPECT_EQ(back.m_iOther, 5);
    }
    EXPECT_EQ(console.Count(), 0u);
}

} // namespace
