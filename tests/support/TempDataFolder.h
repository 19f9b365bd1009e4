#pragma once

#include <string>

namespace test
{
// Makes a fresh, empty temp folder, points engine::DataFolder at it and
// reloads the preferences from it; on destruction restores the previous
// folder (and its preferences) and removes the temp folder.
class TempDataFolder
{
public:
    TempDataFolder();
    ~TempDataFolder();
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::string& Path() const { return m_sPath; }
    // Path() joined with a relative part.
    std::string operator/(const std::string& i_sRelative) const;

private:
    std::string m_sPath;
    std::string m_sPrevious;
};
} // namespace test
