#include "engine/io/BackgroundFileWriter.h"

#include "engine/io/Files.h"
#include "support/TempDataFolder.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using engine::BackgroundFileWriter;
using engine::Files;

std::vector<std::uint8_t> Bytes(const std::string& i_text)
{
    return {i_text.begin(), i_text.end()};
}

// Each write of one path lands in order, each answers its own outcome, and a read after WaitForAll sees the
// last one; the folder is made at the first write.
TEST(BackgroundFileWriter, WritesOfOnePathLandInOrder)
{
    test::TempDataFolder folder;
    const std::string dir = folder / "saves";
    const std::string file = Files::Combine(dir, "record.bin");
    BackgroundFileWriter writer;
    std::vector<std::shared_ptr<const BackgroundFileWriter::Ticket>> tickets;
    for (int i = 0; i < 40; ++i)
    {
        tickets.push_back(writer.WriteAtomic(file, dir, Bytes("record " + std::to_string(i))));
    }
    writer.WaitForAll();
    EXPECT_EQ(Files::ReadAllText(file), "record 39");
    for (const auto& ticket : tickets)
    {
        EXPECT_TRUE(ticket->Wait());
    }
}

// A failed write answers false with the reason, and the writes after it still land.
TEST(BackgroundFileWriter, AFailureIsAnsweredWithItsReason)
{
    test::TempDataFolder folder;
    const std::string blocked = folder / "blocked";
    ASSERT_TRUE(Files::WriteAllText(blocked, "a file where the folder belongs"));
    const std::string good = folder / "good.bin";
    BackgroundFileWriter writer;
    const auto failed = writer.WriteAtomic(Files::Combine(blocked, "record.bin"), blocked, Bytes("lost"));
    const auto written = writer.WriteAtomic(good, folder.Path(), Bytes("kept"));

    std::string error;
    EXPECT_FALSE(failed->Wait(&error));
    EXPECT_NE(error.find("blocked"), std::string::npos) << error;
    EXPECT_TRUE(written->Wait(&error));
    EXPECT_EQ(Files::ReadAllText(good), "kept");
}

// A write that does not wait for the disk is done before the call returns, after the writes handed over before it.
TEST(BackgroundFileWriter, AWriteWithoutFlushesIsDoneAtOnceInItsTurn)
{
    test::TempDataFolder folder;
    const std::string file = folder / "record.bin";
    BackgroundFileWriter writer;
    for (int i = 0; i < 5; ++i)
    {
        writer.WriteAtomic(file, folder.Path(), Bytes("durable " + std::to_string(i)));
    }
    Files::SetDurableWrites(false);
    writer.WriteAtomic(file, folder.Path(), Bytes("last"));
    Files::SetDurableWrites(true);
    EXPECT_EQ(Files::ReadAllText(file), "last");
}

// The writer's end finishes every write handed over, from several threads at once.
TEST(BackgroundFileWriter, ItsEndFinishesEveryWriteHandedOver)
{
    test::TempDataFolder folder;
    std::vector<std::shared_ptr<const BackgroundFileWriter::Ticket>> tickets;
    {
        BackgroundFileWriter writer;
        std::vector<std::thread> threads;
        std::mutex mutex;
        for (int t = 0; t < 4; ++t)
        {
            threads.emplace_back(
                [&, t]
                {
                    for (int i = 0; i < 10; ++i)
                    {
                        const std::string name = std::to_string(t) + "-" + std::to_string(i);
                        auto ticket = writer.WriteAtomic(folder / name, folder.Path(), Bytes(name));
                        const std::lock_guard lock(mutex);
                        tickets.push_back(std::move(ticket));
                    }
                });
        }
        for (std::thread& thread : threads)
        {
            thread.join();
        }
    }
    ASSERT_EQ(tickets.size(), 40u);
    for (const auto& ticket : tickets)
    {
        EXPECT_TRUE(ticket->Wait());
    }
    for (int t = 0; t < 4; ++t)
    {
        for (int i = 0; i < 10; ++i)
        {
            const std::string name = std::to_string(t) + "-" + std::to_string(i);
            EXPECT_EQ(Files::ReadAllText(folder / name), name);
        }
    }
}
} // namespace
