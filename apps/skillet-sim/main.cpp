/*
 * Command-line front end of the simulation: it reads the options, points the data folder and
 * preferences at the run's own place, plays either the plain or the pace run, and prints a text
 * report. The console is redirected for the length of the run and restored after it. An empty
 * report text stands for a run that failed. Exit codes are 0 for success, 1 for a run that could
 * not be made and 2 for a bad command line.
 */
#include "PaceRun.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"
#include "engine/io/Prefs.h"
#include "engine/log/Console.h"
#include "shell/sim/AppSimulation.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>

namespace
{
// A long span at the frame the board's clocks add up exactly (four frames a second).
constexpr double kPaceSeconds = 72.0 * 3600.0;
// A quarter is exact in binary, so four frames add up to one second without rounding; the default
// pace run is 259,200 s, or 1,036,800 frames.
constexpr float kPaceFrame = 0.25f;

constexpr std::string_view kUsage =
    "usage: skillet-sim [--pace [--trace FROM TO]] [--data DIR] [--seed N] [--seconds S] [--frame S]\n"
    "  --pace        the pace report: when each dish and tile level was first reached, the time spent\n"
    "                waiting for gold and the longest stuck board, with the offers on offer (default\n"
    "                72 hours of play at frames of 1/4 s)\n"
    "  --trace FROM TO  with --pace, the record of the play from FROM to TO seconds: each purchase, level,\n"
    "                prestige and return, with the wallet and the income\n"
    "  --data DIR    play on this data folder (made when missing, kept after); default: a fresh\n"
    "                temporary folder, removed after the run\n"
    "  --seed N      random seed (default 12345)\n"
    "  --seconds S   game time to play (default 600)\n"
    "  --frame S     fixed frame step in seconds, at most 1/3 (default 1/60)\n";

// Accepts the text only when strtod uses all of it: "1.5" passes, "1.5s" and "" do not, and
// "1e999" fails through errno. The words "nan" and "inf" do parse, so callers must check the range
// themselves.
std::optional<double> Number(const std::string& i_text)
{
    // strtod sets errno on a range error but does not clear it on success, so an older value would
    // look like a failure.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(i_text.c_str(), &end);
    if (i_text.empty() || end != i_text.c_str() + i_text.size() || errno != 0)
    {
        return std::nullopt;
    }
    return value;
}

// Stricter than Number: from_chars takes no leading space or sign here, so "-1" and "+1" fail,
// "12x" stops before the end, and 4294967296 is out of range for 32 bits.
std::optional<std::uint32_t> Seed(const std::string& i_text)
{
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(i_text.data(), i_text.data() + i_text.size(), value);
    if (i_text.empty() || error != std::errc() || end != i_text.data() + i_text.size())
    {
        return std::nullopt;
    }
    return value;
}

// A fresh folder under the system's temporary folder; empty when none could be made.
std::string MakeTemporaryFolder()
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "skillet-sim-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the six X characters, so the
    // pattern itself is the result. The error is tested first, so no folder is made from a failed
    // path.
    if (error || ::mkdtemp(pattern.data()) == nullptr)
    {
        return {};
    }
    return pattern;
}

// The console's warnings and errors go to stderr; its plain lines (one per merge) would bury them.
class QuietConsole final : public engine::IConsoleSink
{
public:
    void Write(engine::ELogType i_eType, std::string_view i_line) override
    {
        if (i_eType != engine::ELogType::Log)
        {
            std::cerr << engine::Console::TypeName(i_eType) << ": " << i_line << '\n';
        }
    }
};

int Fail(std::string_view i_message)
{
    std::cerr << "skillet-sim: " << i_message << '\n' << kUsage;
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    // The simulated player's files are thrown away: no write waits for the disk.
    engine::Files::SetDurableWrites(false);
    SimulationSettings settings;
    std::string dataFolder;
    bool pace = false;
    bool timeGiven = false;
    bool frameGiven = false;
    std::pair<double, double> trace{PaceReport::kNotReached, PaceReport::kNotReached};
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view option = argv[i];
        if (option == "--help" || option == "-h")
        {
            std::cout << kUsage;
            return 0;
        }
        if (option == "--pace")
        {
            pace = true;
            continue;
        }
        // Every option from here on needs a value, so a known option at the end and an unknown one
        // both stop here.
        if (i + 1 >= argc)
        {
            return Fail("missing or unknown option: " + std::string(option));
        }
        if (option == "--trace")
        {
            const auto from = Number(argv[++i]);
            // Each read advances i, so the two are separate statements to keep FROM before TO.
            // With nothing left, TO stays empty and the check below refuses it.
            const auto to = i + 1 < argc ? Number(argv[++i]) : std::nullopt;
            // The comparisons are negated so that NaN, for which every comparison is false, is
            // refused as well. "10 10" is refused too, as the span would be empty.
            if (!from || !to || !(*from >= 0.0) || !(*to > *from))
            {
                return Fail("the trace needs two times in seconds, the second after the first");
            }
            trace = {*from, *to};
            continue;
        }
        const std::string value = argv[++i];
        if (option == "--data")
        {
            dataFolder = value;
        }
        else if (option == "--seed")
        {
            const auto seed = Seed(value);
            if (!seed)
            {
                return Fail("the seed must be a whole number from 0 to 4294967295");
            }
            settings.m_seed = *seed;
        }
        else if (option == "--seconds")
        {
            const auto seconds = Number(value);
            // The negated test catches NaN and negative numbers, the upper limit catches infinity.
            if (!seconds || !(*seconds >= 0.0) || *seconds > 1e9)
            {
                return Fail("the game time must be a number of seconds from 0 to 1e9");
            }
            settings.m_dGameSeconds = *seconds;
            timeGiven = true;
        }
        else if (option == "--frame")
        {
            const auto frame = Number(value);
            if (!frame || !(*frame > 0.0))
            {
                return Fail("the frame step must be a positive number of seconds");
            }
            settings.m_fFrame = static_cast<float>(*frame);
            frameGiven = true;
        }
        else
        {
            return Fail("unknown option: " + std::string(option));
        }
    }

    // Done after all options are read, so their order does not matter: "--seconds 600 --pace"
    // still plays 600 s, at the pace frame.
    if (pace)
    {
        settings.m_dGameSeconds = timeGiven ? settings.m_dGameSeconds : kPaceSeconds;
        settings.m_fFrame = frameGiven ? settings.m_fFrame : kPaceFrame;
    }

    // Remembered now, because dataFolder is filled in below and could no longer tell whose folder
    // it is.
    const bool temporary = dataFolder.empty();
    if (temporary)
    {
        dataFolder = MakeTemporaryFolder();
        if (dataFolder.empty())
        {
            std::cerr << "skillet-sim: no temporary data folder could be made\n";
            return 1;
        }
    }
    QuietConsole console;
    // The console's own stderr output is off while the sink is in place; otherwise warnings and
    // errors would appear twice.
    engine::Console::SetStderrEnabled(false);
    engine::Console::AddSink(&console);
    engine::DataFolder::SetPath(dataFolder);
    // Must follow SetPath, so that the preferences come from the folder of this run.
    engine::Prefs::Reload();

    std::string text;
    if (pace)
    {
        const std::optional<PaceReport> report = RunPace(settings, trace.first, trace.second);
        text = report ? FormatPaceReport(*report) : "";
    }
    else
    {
        const std::optional<AppSimulationSummary> summary = RunAppSimulation(settings);
        text = summary ? FormatAppSummary(*summary) : "";
    }
    // The sink is a local object registered by address, so it has to be taken out before main
    // returns.
    engine::Console::RemoveSink(&console);
    engine::Console::SetStderrEnabled(true);
    // Comes before the result is checked, so a failed run cleans up its temporary folder too; a
    // folder given with --data is kept.
    if (temporary)
    {
        engine::Files::DeleteRecursive(dataFolder);
    }
    if (text.empty())
    {
        std::cerr << "skillet-sim: the simulation did not run (see the error above)\n";
        return 1;
    }
    std::cout << "seed           " << settings.m_seed << '\n'
              << "data folder    " << (temporary ? "fresh, removed" : dataFolder) << '\n'
              << text;
    return 0;
}
