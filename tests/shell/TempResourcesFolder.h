/*
 * Gives a test its own resources directory under the system's temp path, which Write and Remove
 * fill and thin out while the engine reads from it.
 */
#pragma once

#include "engine/io/Resources.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace shell_test
{
// A fresh, empty resources folder for one test; the default folder comes back on destruction.
class TempResourcesFolder
{
public:
    TempResourcesFolder()
        : m_path(std::filesystem::temp_directory_path() / ("skillet-res-" + std::to_string(std::random_device()())))
    {
        std::filesystem::create_directories(m_path);
        engine::Resources::SetFolder(m_path.string());
    }
    ~TempResourcesFolder()
    {
        engine::Resources::SetFolder("");
        // The error code overload reports a failed delete here instead of throwing, and an
        // exception leaving a destructor would end the test process.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // Two copies would share one directory, and the first to go would delete it under the other.
    TempResourcesFolder(const TempResourcesFolder&) = delete;
    TempResourcesFolder& operator=(const TempResourcesFolder&) = delete;

    void Write(const std::string& i_fileName, const std::string& i_text) const
    {
        std::ofstream(m_path / i_fileName, std::ios::binary | std::ios::trunc) << i_text;
    }
    void Remove(const std::string& i_fileName) const { std::filesystem::remove(m_path / i_fileName); }

private:
    std::filesystem::path m_path;
};
} // namespace shell_test
