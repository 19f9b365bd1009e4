#pragma once

// The developer tools exist in debug builds only: every declaration and definition of shell/devtools
// sits inside #if SKILLET_DEV_TOOLS, so a release build holds none of their code.
#if defined(NDEBUG)
#define SKILLET_DEV_TOOLS 0
#else
#define SKILLET_DEV_TOOLS 1
#endif

namespace Quellmoor::Features::DevToolsNS
{
inline constexpr bool kDevToolsCompiledIn = SKILLET_DEV_TOOLS != 0;
} // namespace Quellmoor::Features::DevToolsNS
