#pragma once

#include "core/storage/IBytesManipulator.h"
#include "core/storage/StoredObject.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Toolbox::Serialization
{

// Objects to files or bytes in the binary object-graph format (MS-NRBF), optionally through a
// reversible byte transform. Nothing here throws: failures answer false, nothing or the default
// value, and log one error under the tag "BinarySerializationUtils". A missing file is not an
// error. A file is replaced atomically (temp file, flush, rename), so a failed save keeps the
// previous file.
class BinSerializationUtils
{
public:
    static constexpr std::string_view kLogTag = "BinarySerializationUtils";

    template <class T>
    static bool SaveObjectToFile(const T& i_object, const std::string& i_sFullPath,
                                 IBytesManipulator* i_manipulator = nullptr)
    {
        return SaveToFile(StoredObject::Of(i_object), i_sFullPath, i_manipulator);
    }

    template <class T>
    static T LoadObjectFromFile(const std::string& i_sFullPath, bool& o_bSuccess)
    {
        return LoadObjectFromFile<T>(i_sFullPath, nullptr, o_bSuccess);
    }

    template <class T>
    static T LoadObjectFromFile(const std::string& i_sFullPath, IBytesManipulator* i_manipulator, bool& o_bSuccess)
    {
        T value{};
        StoredTarget target = StoredTarget::Of(value);
        o_bSuccess = LoadFromFile(i_sFullPath, target, i_manipulator);
        return o_bSuccess ? value : T{};
    }

    // The (transformed) stream, or nothing on any failure; never the untransformed bytes.
    template <class T>
    static std::optional<std::vector<std::uint8_t>>
    SerialiseObjectToBytes(const T& i_object, IBytesManipulator* i_manipulator, bool& o_bSuccess)
    {
        auto bytes = ToBytes(StoredObject::Of(i_object), i_manipulator);
        o_bSuccess = bytes.has_value();
        return bytes;
    }

    template <class T>
    static T DeserialiseObjectFromBytes(std::span<const std::uint8_t> i_bytes, IBytesManipulator* i_manipulator,
                                        bool& o_bSuccess)
    {
        T value{};
        StoredTarget target = StoredTarget::Of(value);
        o_bSuccess = FromBytes(std::vector<std::uint8_t>(i_bytes.begin(), i_bytes.end()), target, i_manipulator);
        return o_bSuccess ? value : T{};
    }

    // The type-erased forms the templates and the savers use.
    static bool SaveToFile(const StoredObject& i_object, const std::string& i_sFullPath,
                           IBytesManipulator* i_manipulator);
    static bool LoadFromFile(const std::string& i_sFullPath, StoredTarget& io_target, IBytesManipulator* i_manipulator);
    static std::optional<std::vector<std::uint8_t>> ToBytes(const StoredObject& i_object,
                                                            IBytesManipulator* i_manipulator);
    static bool FromBytes(std::vector<std::uint8_t> i_bytes, StoredTarget& io_target, IBytesManipulator* i_manipulator);

    // Files larger than this are refused unread.
    static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;
};

} // namespace Brisko::Toolbox::Serialization
