/*
 * Compiles a C# source with Mono into a temporary folder and runs the result through the shell,
 * handing back exit status and output. The constructor does all the building; Run needs a program
 * that was built.
 */
#include "support/MonoPeer.h"

#include <array>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace test
{

CommandResult RunShell(const std::string& i_command)
{
    CommandResult run;
    FILE* pipe = popen((i_command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
    {
        return run;
    }
    std::array<char, 512> buffer{};
    // A line longer than 511 characters arrives in pieces, which the appending joins again.
    while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe) != nullptr)
    {
        run.m_sOutput += buffer.data();
    }
    const int status = pclose(pipe);
    // A command ended by a signal has no exit code and gives -1, as does a pipe that could not be
    // opened.
    run.m_iStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

namespace
{
// The runtime resolves the stored library name "Assembly-CSharp" to the program itself.
constexpr const char* kProgram = "Assembly-CSharp.exe";
} // namespace

MonoPeer::MonoPeer(const std::string& i_sName, const std::string& i_sSourcePath)
{
    if (RunShell("command -v mcs && command -v mono").m_iStatus != 0)
    {
        // Leaves m_folder empty, which is how IsAvailable tells missing tools from a failed build.
        return;
    }
    m_folder = std::filesystem::temp_directory_path() / ("skillet-" + i_sName + "-" + std::to_string(getpid()));
    std::filesystem::create_directories(m_folder);
    const CommandResult build = RunShell("mcs -nologo -out:" + (m_folder / kProgram).string() + " " + i_sSourcePath);
    m_sBuildLog = build.m_sOutput;
    m_bBuilt = build.m_iStatus == 0;
}

MonoPeer::~MonoPeer()
{
    if (!m_folder.empty())
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
}

CommandResult MonoPeer::Run(const std::string& i_args) const
{
    return RunShell("mono " + (m_folder / kProgram).string() + " " + i_args);
}

} // namespace test
