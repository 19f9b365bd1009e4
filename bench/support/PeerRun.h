#pragma once

// What the benchmarks that time a peer program share: running a shell command for its output, quoting a path for
// it, and a console reporter for benchmarks run more than once in a process.

#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace bench
{

// The command's standard output (add " 2>&1" for its errors too); o_status is its exit status, -1 when it could not
// run or did not exit.
inline std::string Shell(const std::string& i_command, int& o_status)
{
    std::string output;
    FILE* pipe = popen(i_command.c_str(), "r");
    if (pipe == nullptr)
    {
        o_status = -1;
        return output;
    }
    std::array<char, 4096> buffer{};
    std::size_t read = 0;
    while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    {
        output.append(buffer.data(), read);
    }
    const int status = pclose(pipe);
    o_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return output;
}

// The path as one single-quoted shell word.
inline std::string Quoted(const std::filesystem::path& i_path)
{
    std::string quoted = "'";
    for (const char c : i_path.string())
    {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// Prints the machine's description once, though the benchmarks are run several times.
class OnceContextReporter : public benchmark::ConsoleReporter
{
public:
    bool ReportContext(const Context& i_context) override
    {
        if (m_bContextReported)
        {
            return true;
        }
        m_bContextReported = true;
        return ConsoleReporter::ReportContext(i_context);
    }

private:
    bool m_bContextReported = false;
};

} // namespace bench
