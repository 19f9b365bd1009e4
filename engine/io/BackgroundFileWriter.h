#pragma once

#include "engine/thread/ConcurrentQueue.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine
{
// Atomic whole-file writes (Files::WriteAtomic, the folder made when missing) done on a writer thread of its own,
// one at a time in the order they were handed over, so that the caller does not wait for the disk. Each write
// takes the caller's bytes and answers a ticket to wait on for its outcome. The thread starts at the first write;
// the destructor finishes every write handed over and joins it. A write that does not wait for the disk
// (Files::DurableWrites off) is done at once on the caller's thread, after those handed over before it, as is every
// write should the thread be unavailable.
class BackgroundFileWriter
{
public:
    // The outcome of one write, filled in by the writer thread.
    class Ticket
    {
    public:
        // Waits for the write; true when the file holds the bytes, else o_sError (when given) says why.
        bool Wait(std::string* o_sError = nullptr) const;

    private:
        friend class BackgroundFileWriter;
        void Finish(bool i_bWritten, std::string i_sError);

        mutable std::mutex m_mutex;
        mutable std::condition_variable m_finished;
        bool m_bFinished = false;
        bool m_bWritten = false;
        std::string m_sError;
    };

    BackgroundFileWriter() = default;
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;
    ~BackgroundFileWriter();

    // The process-wide writer of the game's saves.
    static BackgroundFileWriter& Shared();

    // Hands over the replace of i_sPath by i_bytes, i_sFolder (the path's folder) made when missing.
    std::shared_ptr<const Ticket> WriteAtomic(std::string i_sPath, std::string i_sFolder,
                                              std::vector<std::uint8_t> i_bytes);
    // Waits for every write handed over before the call: a read or removal of their files comes after them.
    void WaitForAll();

private:
    struct Job
    {
        std::string m_sPath;
        std::string m_sFolder;
        std::vector<std::uint8_t> m_bytes;
        std::shared_ptr<Ticket> m_ticket;
    };

    static void Perform(Job& io_job);
    void Run();
    bool StartThreadLocked();

    std::mutex m_mutex; // the thread's start and m_last
    ConcurrentQueue<Job> m_jobs;
    std::thread m_thread;
    // The latest write handed over: the writes are done in order, so all are done once it is.
    std::shared_ptr<const Ticket> m_last;
};
} // namespace engine
