#pragma once

#include <string>

namespace engine
{
// What the operating system tells about the machine the process runs on. Empty or 0 when it does not
// say.
class MachineInfo
{
public:
    // The first "model name" of /proc/cpuinfo.
    static std::string ProcessorName();
    // Physical memory in megabytes.
    static int SystemMemoryMegabytes();
};
} // namespace engine
