/*
 * Derives a log tag from an object's runtime type: the compiler's type name is demangled, then cut
 * down to the bare class name.
 */
#include "core/toolbox/logging/IBriskoLoggerUser.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string_view>
#include <typeinfo>

namespace Brisko::Toolbox::Logging
{
namespace
{
std::string Demangle(const char* i_mangled)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence the free deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(i_mangled, nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the raw name is used, so there is still a tag.
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(i_mangled);
}

// "A::B::Name<X::Y, Z>" -> "Name`2"; "A::Name" -> "Name".
std::string ShortName(std::string_view i_full)
{
    int depth = 0;
    std::size_t start = 0;
    std::size_t templateStart = std::string_view::npos;
    int argCount = 0;
    for (std::size_t i = 0; i < i_full.size(); ++i)
    {
        const char c = i_full[i];
        if (c == '<')
        {
            // Only an outermost bracket opens the argument list. Commas count at depth 1 alone, so
            // "Name<Pair<A, B>>" gives "Name`1".
            if (depth == 0)
            {
                templateStart = i;
                argCount = 1;
            }
            ++depth;
        }
        else if (c == '>')
        {
            --depth;
        }
        else if (c == ',' && depth == 1)
        {
            ++argCount;
        }
        else if (c == ':' && depth == 0 && i + 1 < i_full.size() && i_full[i + 1] == ':')
        {
            // A later name part replaces the earlier one, along with its template arguments:
            // "Outer<int>::Inner" moves the start to 12 and yields "Inner". Separators inside
            // brackets are ignored.
            start = i + 2;
            templateStart = std::string_view::npos;
            ++i;
        }
    }
    if (templateStart == std::string_view::npos || templateStart < start)
    {
        return std::string(i_full.substr(start));
    }
    return std::string(i_full.substr(start, templateStart - start)) + "`" + std::to_string(argCount);
}
} // namespace

std::string IBriskoLoggerUser::GetLoggerUserTypeName() const
{
    // The dereferenced object is polymorphic, so typeid gives the dynamic class; during a base
    // constructor it would give that base.
    return ShortName(Demangle(typeid(*this).name()));
}
} // namespace Brisko::Toolbox::Logging
