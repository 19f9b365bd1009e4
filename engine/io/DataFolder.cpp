/*
 * Answers where the app's data goes: the folder given to SetPath, or else a default worked out
 * from the environment at each call. The mutex guards only the override.
 */
#include "engine/io/DataFolder.h"

#include <cstdlib>
#include <mutex>

namespace engine
{
namespace
{
std::mutex s_mutex;
std::string s_sOverride;

std::string FromEnv(const char* i_name)
{
    const char* value = std::getenv(i_name);
    return value != nullptr ? std::string(value) : std::string();
}
} // namespace

std::string DataFolder::DefaultPath()
{
    const std::string xdg = FromEnv("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is passed over, as the XDG specification asks.
    if (!xdg.empty() && xdg.front() == '/')
    {
        return xdg + "/skillet-stack";
    }
    const std::string home = FromEnv("HOME");
    if (!home.empty())
    {
        return home + "/.local/share/skillet-stack";
    }
    return "skillet-stack-data";
}

std::string DataFolder::Path()
{
    {
        std::lock_guard lock(s_mutex);
        if (!s_sOverride.empty())
        {
            return s_sOverride;
        }
    }
    return DefaultPath();
}

void DataFolder::SetPath(const std::string& i_sPath)
{
    std::string path = i_sPath;
    // Trailing slashes go but a lone one stays: "/data//" becomes "/data", and "/" is kept.
    while (path.size() > 1 && path.back() == '/')
    {
        path.pop_back();
    }
    std::lock_guard lock(s_mutex);
    s_sOverride = path;
}
} // namespace engine
