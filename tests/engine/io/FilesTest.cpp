/*
 * Exercises the file helpers against a real file system. Tests that touch the disk make a
 * TempDataFolder, build paths under it and judge a write both by its returned bool and by reading
 * the file back. Several atomic-write tests also list the folder afterwards, so a stray temp file
 * fails them even when the contents are right. Failures are provoked with real conditions: a size
 * limit, a folder in the target's place, a missing parent. The last test covers the process-wide
 * data folder path, which TempDataFolder overrides while it lives.
 */
#include "engine/io/Files.h"

#include "engine/io/DataFolder.h"
#include "support/FileSizeLimit.h"
#include "support/TempDataFolder.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{
using engine::Files;

// Copies the characters without a terminating zero, so Bytes("second") is six bytes. A literal
// passed here ends at its first embedded zero, because it becomes a std::string first.
std::vector<std::uint8_t> Bytes(const std::string& i_text)
{
    return {i_text.begin(), i_text.end()};
}

// Names in the folder other than the given ones (temp files left behind).
std::vector<std::string> Leftovers(const std::string& i_dir, const std::vector<std::string>& i_expected)
{
    // Compares direct children by bare name, since directory_iterator does not descend into
    // subfolders, and returns them in no fixed order. An expected name that is absent is not
    // reported, so a caller that needs the file to be there must check that separately.
    std::vector<std::string> extra;
    for (const auto& entry : std::filesystem::directory_iterator(i_dir))
    {
        const std::string name = entry.path().filename().string();
        if (std::find(i_expected.begin(), i_expected.end(), name) == i_expected.end())
        {
            extra.push_back(name);
        }
    }
    return extra;
}

using test::FileSizeLimit;
} // namespace

TEST(Files, WriteReadAndDelete)
{
    test::TempDataFolder folder;
    const std::string dir = folder / "a/b/c";
    const std::string file = Files::Combine(dir, "data.bin");

    // Both calls must run before CreateDirectories below: they show that a missing folder makes a
    // read give no value and a write return false.
    EXPECT_FALSE(Files::ReadAllBytes(file).has_value());
    EXPECT_FALSE(Files::WriteAllText(file, "x")) << "parent folders are not created by plain writes";
    ASSERT_TRUE(Files::CreateDirectories(dir));
    EXPECT_TRUE(Files::DirectoryExists(dir));
    // Exists answers for files; a folder that is there gives false, and DirectoryExists is the one
    // to ask.
    EXPECT_FALSE(Files::Exists(dir));

    // The zeros at both ends would be lost by code that treats the data as a C string, and 255
    // shows that a byte above 127 comes back unchanged.
    const std::vector<std::uint8_t> bytes = {0, 1, 2, 255, 0};
    ASSERT_TRUE(Files::WriteAllBytes(file, bytes));
    EXPECT_TRUE(Files::Exists(file));
    EXPECT_EQ(Files::ReadAllBytes(file), bytes);

    ASSERT_TRUE(Files::WriteAllText(file, "short"));
    EXPECT_EQ(Files::ReadAllText(file), "short") << "writes truncate";

    // Writing nothing over five bytes must leave a file of length zero. It reads back as an
    // optional holding an empty vector, whereas the missing file at the start gave no value at
    // all.
    ASSERT_TRUE(Files::WriteAllText(file, ""));
    const auto empty = Files::ReadAllBytes(file);
    ASSERT_TRUE(empty.has_value()) << "an empty file is not a missing one";
    EXPECT_TRUE(empty->empty());

    EXPECT_TRUE(Files::DeleteFile(file));
    EXPECT_FALSE(Files::Exists(file));
    EXPECT_TRUE(Files::DeleteFile(file)) << "deleting a missing file is fine";
    EXPECT_FALSE(Files::DeleteFile(dir)) << "DeleteFile leaves folders alone";

    // A file at the bottom makes the tree non-empty, so DeleteRecursive has to clear f, c and b
    // before a itself can go.
    ASSERT_TRUE(Files::WriteAllText(Files::Combine(dir, "f"), "x"));
    EXPECT_TRUE(Files::DeleteRecursive(folder / "a"));
    EXPECT_FALSE(Files::DirectoryExists(folder / "a"));
    // The tree is gone by now, and deleting it again still counts as success, the rule DeleteFile
    // follows for a missing file.
    EXPECT_TRUE(Files::DeleteRecursive(folder / "a"));
}

TEST(Files, AppendTextCreatesThenAdds)
{
    test::TempDataFolder folder;
    const std::string file = folder / "log.txt";
    // The first append creates the file and the second keeps what is there. AppendText adds no
    // line break of its own, so the callers pass one.
    ASSERT_TRUE(Files::AppendText(file, "one\n"));
    ASSERT_TRUE(Files::AppendText(file, "two\n"));
    EXPECT_EQ(Files::ReadAllText(file), "one\ntwo\n");
    EXPECT_FALSE(Files::AppendText(folder / "missing/log.txt", "x")) << "parent folders are not created";
    EXPECT_FALSE(Files::LastError().empty());
    // The fast path for an existing folder must still refuse a file in its place.
    EXPECT_FALSE(Files::CreateDirectories(file));
}

TEST(Files, Combine)
{
    EXPECT_EQ(Files::Combine("/data", "Save"), "/data/Save");
    // A slash already at the end of the first part is not doubled.
    EXPECT_EQ(Files::Combine("/data/", "Save"), "/data/Save");
    EXPECT_EQ(Files::Combine("/data", "Save", "SaveGame0.dat"), "/data/Save/SaveGame0.dat");
    // An empty part on either side adds no separator, so the result neither starts nor ends with a
    // stray slash.
    EXPECT_EQ(Files::Combine("", "Save"), "Save");
    EXPECT_EQ(Files::Combine("/data", ""), "/data");
    // An absolute second part replaces the first, as operator/ of std::filesystem::path does, so
    // the result need not lie under the first part.
    EXPECT_EQ(Files::Combine("/data", "/abs"), "/abs");
    EXPECT_EQ(Files::DirectoryName("/data/Save/x.dat"), "/data/Save");
    // A bare file name has no folder part, which comes back as an empty string and not as a dot.
    EXPECT_EQ(Files::DirectoryName("x.dat"), "");
}

TEST(Files, AtomicWriteReplacesWholeFile)
{
    test::TempDataFolder folder;
    const std::string file = folder / "record.dat";
    ASSERT_TRUE(Files::WriteAtomic(file, Bytes("first version, long")));
    // The second content is shorter than the first, so writing over the old bytes in place without
    // truncating would leave a tail and fail the read below.
    ASSERT_TRUE(Files::WriteAtomic(file, Bytes("second")));
    EXPECT_EQ(Files::ReadAllText(file), "second");
    EXPECT_TRUE(Leftovers(folder.Path(), {"record.dat"}).empty());
}

TEST(Files, AtomicWriteKeepsOldFileWhenWriteFails)
{
    test::TempDataFolder folder;
    const std::string file = folder / "record.dat";
    ASSERT_TRUE(Files::WriteAllText(file, "old"));
    // 64 KiB is far above the 1024 bytes allowed below, so the write cannot finish.
    const std::vector<std::uint8_t> big(64 * 1024, 'n');
    {
        // The inner block ends the life of the limit right after the one write that has to fail.
        FileSizeLimit limit(1024);
        EXPECT_FALSE(Files::WriteAtomic(file, big));
    }
    EXPECT_FALSE(Files::LastError().empty());
    // The old content survives because the new bytes go to a temp file, which takes the target's
    // name when it is complete. Truncating the target first would have lost "old" here.
    EXPECT_EQ(Files::ReadAllText(file), "old");
    EXPECT_TRUE(Leftovers(folder.Path(), {"record.dat"}).empty()) << "the temp file is removed";
}

TEST(Files, AtomicWriteKeepsTargetWhenRenameFails)
{
    test::TempDataFolder folder;
    // A non-empty folder in the target's place cannot be renamed over.
    const std::string target = folder / "record.dat";
    ASSERT_TRUE(Files::CreateDirectories(target));
    ASSERT_TRUE(Files::WriteAllText(Files::Combine(target, "inside"), "keep"));

    // The bytes themselves can be written this time and the final rename is what fails, so this
    // covers the clean-up after a later step than the size limit does.
    EXPECT_FALSE(Files::WriteAtomic(target, Bytes("new")));
    EXPECT_EQ(Files::ReadAllText(Files::Combine(target, "inside")), "keep");
    EXPECT_TRUE(Leftovers(folder.Path(), {"record.dat"}).empty());
}

TEST(Files, ReadsRefuseAFileLongerThanTheLimit)
{
    test::TempDataFolder folder;
    const std::string path = folder / "big.bin";
    ASSERT_TRUE(Files::WriteAllText(path, std::string(1000, 'x')));
    // The limit is inclusive: 1000 bytes pass with a limit of 1000 and are refused with 999.
    EXPECT_EQ(Files::ReadAllText(path, 1000), std::string(1000, 'x'));
    EXPECT_FALSE(Files::ReadAllText(path, 999));
    EXPECT_NE(Files::LastError().find("too large"), std::string::npos) << Files::LastError();
    // A limit of 0 refuses this file; it does not mean unlimited.
    EXPECT_FALSE(Files::ReadAllBytes(path, 0));

    // The default limit holds for every whole-file read.
    std::filesystem::resize_file(path, Files::kMaxReadBytes + 1);
    // One byte above the default is refused, and exactly the default is read below, the same
    // inclusive edge as before. Resizing the file spares the test from building a string of that
    // size.
    EXPECT_FALSE(Files::ReadAllBytes(path));
    std::filesystem::resize_file(path, Files::kMaxReadBytes);
    EXPECT_TRUE(Files::ReadAllBytes(path));
}

TEST(Files, AtomicWriteRemovesTempFilesLeftByAKilledWrite)
{
    test::TempDataFolder folder;
    const std::string path = folder / "save.bin";
    // What mkstemp leaves for this target, next to look-alikes that are not its temp files.
    const std::vector<std::string> stale = {"save.bin.tmp-a1B2c3", "save.bin.tmp-XXXXXX"};
    // Each name misses the pattern of target name, ".tmp-" and six characters in one way: another
    // target's name, five characters after the dash, seven after the dash.
    const std::vector<std::string> kept = {"other.bin.tmp-a1B2c3", "save.bin.tmp-short", "save.bin.tmp-a1B2c3d"};
    for (const std::string& name : stale)
    {
        ASSERT_TRUE(Files::WriteAllText(folder / name, "half"));
    }
    for (const std::string& name : kept)
    {
        ASSERT_TRUE(Files::WriteAllText(folder / name, "keep"));
    }
    // Stale files go as part of an ordinary write to the same target; no separate clean-up call is
    // made.
    ASSERT_TRUE(Files::WriteAtomicText(path, "whole"));
    // Leftovers reports just the unexpected names, so it proves that the stale files went, while
    // the loop after it proves that the look-alikes stayed.
    std::vector<std::string> expected = kept;
    expected.push_back("save.bin");
    EXPECT_TRUE(Leftovers(folder.Path(), expected).empty());
    for (const std::string& name : kept)
    {
        EXPECT_TRUE(Files::Exists(folder / name)) << name;
    }
    EXPECT_EQ(Files::ReadAllText(path), "whole");
}

TEST(Files, AtomicWriteLeavesAFileThatHoldsTheBytes)
{
    test::TempDataFolder folder;
    const std::string path = folder / "record.dat";
    // m_bReplaced tells whether the write should put a new file in the old one's place, which
    // shows as a changed inode number.
    struct Case
    {
        const char* m_what;
        std::string m_bytes;
        bool m_bReplaced;
    };
    ASSERT_TRUE(Files::WriteAtomicText(path, "same"));
    // The steps build on each other, each write meeting what the one before left. "sane" has the
    // length of "same" but another byte, so comparing sizes is not enough; "sane!" and "san"
    // differ from their forerunners in length alone, so comparing the shared part is not enough
    // either.
    for (const Case& step : {Case{"the same bytes", "same", false}, Case{"as many other bytes", "sane", true},
                             Case{"more bytes", "sane!", true}, Case{"fewer bytes", "san", true}})
    {
        struct stat before
        {
        };
        ASSERT_EQ(::stat(path.c_str(), &before), 0);
        ASSERT_TRUE(Files::WriteAtomicText(path, step.m_bytes)) << step.m_what;
        struct stat after
        {
        };
        ASSERT_EQ(::stat(path.c_str(), &after), 0);
        // Renaming a temp file over the target brings a new inode, while a skipped write keeps the
        // old one. The old file still exists while the temp file is made, so the two numbers
        // cannot coincide by reuse.
        EXPECT_EQ(before.st_ino != after.st_ino, step.m_bReplaced) << step.m_what;
        EXPECT_EQ(Files::ReadAllText(path), step.m_bytes) << step.m_what;
    }

    // A file of another mode gets the record's own.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The file already holds "san" from the last step, so its mode, now 0600, is the one
    // difference; equal bytes alone must not skip this write.
    ASSERT_TRUE(Files::WriteAtomicText(path, "san"));
    // The mask drops the set-uid, set-gid and sticky bits, and what remains has to be 0644.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read | std::filesystem::perms::others_read);
}

TEST(Files, AtomicWriteFailsWithoutFolder)
{
    test::TempDataFolder folder;
    // The write must fail without making the folder as a side effect; that is left to
    // WriteMakingFolder.
    EXPECT_FALSE(Files::WriteAtomic(folder / "missing/record.dat", Bytes("x")));
    EXPECT_FALSE(Files::DirectoryExists(folder / "missing"));
}

TEST(Files, WriteMakingFolderMakesAMissingFolderOnlyAfterAFailedWrite)
{
    test::TempDataFolder folder;
    const std::string dir = folder / "a/b";
    const std::string file = Files::Combine(dir, "log.txt");
    // Counts how often the callback runs, since a repeated append would add its line twice.
    int writes = 0;
    const auto append = [&]
    {
        ++writes;
        return Files::AppendText(file, "line\n");
    };
    // The first append fails, a/b is made and the append runs again, so writes is 2. In the next
    // call the append succeeds at once, so writes becomes 3 while the file holds two lines.
    ASSERT_TRUE(Files::WriteMakingFolder(dir, append));
    EXPECT_EQ(writes, 2) << "the first write found no folder";
    ASSERT_TRUE(Files::WriteMakingFolder(dir, append));
    EXPECT_EQ(writes, 3) << "a folder that is there costs no second write";
    EXPECT_EQ(Files::ReadAllText(file), "line\nline\n");

    // A write that fails in a folder that is there is not repeated (an append may have half happened).
    writes = 0;
    // The callback fails although dir exists, so making a folder could not help and the count has
    // to stay at 1.
    EXPECT_FALSE(Files::WriteMakingFolder(dir,
                                          [&]
                                          {
                                              ++writes;
                                              return false;
                                          }));
    EXPECT_EQ(writes, 1);
    // A file where the folder should be: no folder is made and the write fails.
    const std::string blocked = Files::Combine(file, "inner.txt");
    // The folder argument is log.txt itself, a regular file. The attempt must leave it alone,
    // which the last read checks by its two lines.
    EXPECT_FALSE(Files::WriteMakingFolder(file, [&] { return Files::AppendText(blocked, "x"); }));
    EXPECT_FALSE(Files::LastError().empty());
    EXPECT_EQ(Files::ReadAllText(file), "line\nline\n");
}

TEST(DataFolder, SettableWithDefaultFromEnvironment)
{
    // The path in force before the override, which has to be back once the inner block ends.
    const std::string before = engine::DataFolder::Path();
    {
        test::TempDataFolder folder;
        EXPECT_EQ(engine::DataFolder::Path(), folder.Path());
        EXPECT_TRUE(Files::DirectoryExists(folder.Path()));
    }
    EXPECT_EQ(engine::DataFolder::Path(), before);

    const std::string def = engine::DataFolder::DefaultPath();
    EXPECT_NE(def.find("skillet-stack"), std::string::npos);
    engine::DataFolder::SetPath("/tmp/somewhere/");
    // The trailing slash given to SetPath does not come back from Path.
    EXPECT_EQ(engine::DataFolder::Path(), "/tmp/somewhere");
    // An empty path means a return to the default, and it also keeps the setting above from
    // reaching later tests in this process.
    engine::DataFolder::SetPath("");
    EXPECT_EQ(engine::DataFolder::Path(), def);
}
