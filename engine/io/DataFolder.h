#pragma once

#include <string>

namespace engine
{
// The app's persistent data folder (a setting). Defaults to
// $XDG_DATA_HOME/skillet-stack, else ~/.local/share/skillet-stack, else
// ./skillet-stack-data. The folder is not created here: writers create
// what they need. Safe to call from any thread.
class DataFolder
{
public:
    static std::string Path();
    // An empty path restores the default.
    static void SetPath(const std::string& i_sPath);
    static std::string DefaultPath();
};
} // namespace engine
