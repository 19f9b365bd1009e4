/*
 * Asks Linux for the processor name and memory size, reading afresh on each call.
 */
#include "engine/device/MachineInfo.h"

#include "engine/text/Invariant.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <unistd.h>

namespace engine
{

std::string MachineInfo::ProcessorName()
{
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    // If the file cannot be opened, the first getline fails and the result is empty.
    while (std::getline(cpuinfo, line))
    {
        const auto colon = line.find(':');
        if (colon == std::string::npos || text::TrimWhiteSpace(line.substr(0, colon)) != "model name")
        {
            continue;
        }
        return std::string(text::TrimWhiteSpace(std::string_view(line).substr(colon + 1)));
    }
    return {};
}

int MachineInfo::SystemMemoryMegabytes()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 when it cannot tell.
    if (pages <= 0 || pageSize <= 0)
    {
        return 0;
    }
    // With 4096-byte pages, 4194304 pages make 16384 megabytes.
    const long long megabytes = static_cast<long long>(pages) * pageSize / (1024LL * 1024LL);
    return static_cast<int>(std::min<long long>(megabytes, INT_MAX));
}

} // namespace engine
