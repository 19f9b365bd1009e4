/*
 * Feeds each file of the corpus folder to NrbfFuzzOneInput, which returns 0 or aborts the whole
 * process when a value that was read cannot be written and read again.
 */
#include "NrbfFuzzTarget.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

namespace
{

// Replays the fuzz corpus (seeds and every input the fuzzer once found interesting).
TEST(NrbfFuzzCorpus, EveryInputIsHandled)
{
    const std::filesystem::path corpus = std::filesystem::path(SKILLET_TEST_FIXTURES) / "nrbf" / "corpus";
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus))
    {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(NrbfFuzzOneInput(bytes.data(), bytes.size()), 0) << entry.path();
        ++count;
    }
    // An empty folder would otherwise pass without testing anything.
    EXPECT_GT(count, 0u);
}

} // namespace
