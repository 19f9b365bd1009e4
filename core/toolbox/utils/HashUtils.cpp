/*
 * Hashes text through the engine's MD5, turning a missing digest into an empty string.
 */
#include "core/toolbox/utils/HashUtils.h"

#include "engine/crypto/Md5.h"

namespace Brisko::Toolbox::Utils
{
std::string HashUtils::HashString_MD5(std::string_view i_text)
{
    return engine::crypto::Md5Hex(i_text, engine::crypto::EHexCase::Upper).value_or(std::string());
}
} // namespace Brisko::Toolbox::Utils
