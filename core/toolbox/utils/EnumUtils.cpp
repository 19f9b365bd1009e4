/*
 * Supplies the non-template helpers behind the enum parsing templates: readable type names and the
 * failure message.
 */
#include "core/toolbox/utils/EnumUtils.h"

#include "core/toolbox/logging/BriskoLogger.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Brisko::Toolbox::Utils::detail
{
std::string DemangledTypeName(const char* i_mangled)
{
    int status = 0;
    // The demangler allocates its result with malloc, so the owner releases it with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(i_mangled, nullptr, nullptr, &status),
                                                     std::free);
    // When demangling fails, the mangled name still identifies the type in the message.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(i_mangled);
}

void LogParseFailure(std::string_view i_text, const std::string& i_typeName)
{
    Logging::BriskoLogger::LogError("EnumUtils", "Failed to convert " + std::string(i_text) + " to enum " + i_typeName +
                                                     " returning default");
}
} // namespace Brisko::Toolbox::Utils::detail
