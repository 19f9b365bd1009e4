/*
 * Swaps the shared data folder for an object's lifetime; nested objects must end in reverse order,
 * since each restores the path it found.
 */
#include "support/TempDataFolder.h"

#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace test
{
TempDataFolder::TempDataFolder()
{
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty())
    {
        base = "/tmp";
    }
    std::string pattern = base + "/skillet-data-XXXXXX";
    // mkdtemp replaces the six X's in place, so pattern then names the created folder.
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        throw std::runtime_error("cannot create temp data folder");
    }
    m_sPath = pattern;
    m_sPrevious = engine::DataFolder::Path();
    engine::DataFolder::SetPath(m_sPath);
    engine::Prefs::Reload();
}

TempDataFolder::~TempDataFolder()
{
    // The path goes back before Reload, so the preferences come from the previous folder, not the
    // one deleted next.
    engine::DataFolder::SetPath(m_sPrevious);
    engine::Prefs::Reload();
    engine::Files::DeleteRecursive(m_sPath);
}

std::string TempDataFolder::operator/(const std::string& i_sRelative) const
{
    return engine::Files::Combine(m_sPath, i_sRelative);
}
} // namespace test
