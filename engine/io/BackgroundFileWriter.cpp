/*
 * Writes whole files on one background thread. WriteAtomic queues a job and returns its ticket;
 * Run pops the jobs in turn, and Perform writes each one and finishes its ticket, which wakes the
 * waiters. The writer's mutex covers starting the thread and m_last, while each ticket has a lock
 * of its own.
 */
#include "engine/io/BackgroundFileWriter.h"

#include "engine/io/Files.h"

#include <system_error>
#include <utility>

namespace engine
{
bool BackgroundFileWriter::Ticket::Wait(std::string* o_sError) const
{
    std::unique_lock lock(m_mutex);
    // The flag is tested before sleeping, so a Wait after Finish returns at once and a spurious
    // wake-up goes back to waiting.
    m_finished.wait(lock, [this] { return m_bFinished; });
    if (!m_bWritten && o_sError != nullptr)
    {
        *o_sError = m_sError;
    }
    return m_bWritten;
}

void BackgroundFileWriter::Ticket::Finish(bool i_bWritten, std::string i_sError)
{
    {
        // Flag and outcome change under one lock, so a waiter that sees the flag also sees the
        // result.
        const std::lock_guard lock(m_mutex);
        m_bFinished = true;
        m_bWritten = i_bWritten;
        m_sError = std::move(i_sError);
    }
    m_finished.notify_all();
}

BackgroundFileWriter::~BackgroundFileWriter()
{
    // Closed before the join, since Run returns only once WaitPop yields no job.
    m_jobs.Close();
    if (m_thread.joinable())
    {
        m_thread.join();
    }
}

BackgroundFileWriter& BackgroundFileWriter::Shared()
{
    static BackgroundFileWriter s_writer;
    return s_writer;
}

std::shared_ptr<const BackgroundFileWriter::Ticket>
BackgroundFileWriter::WriteAtomic(std::string i_sPath, std::string i_sFolder, std::vector<std::uint8_t> i_bytes)
{
    auto ticket = std::make_shared<Ticket>();
    // The job shares the ticket, so the write can be finished even if the caller drops its own.
    Job job{std::move(i_sPath), std::move(i_sFolder), std::move(i_bytes), ticket};
    if (!Files::DurableWrites())
    {
        // Without the flushes a write costs less than its hand-over: it is done here, after the earlier ones.
        WaitForAll();
        Perform(job);
        return ticket;
    }
    const std::lock_guard lock(m_mutex);
    if (!StartThreadLocked())
    {
        // No thread was ever started, so no earlier write is waiting.
        Perform(job);
        return ticket;
    }
    // Pushed under the lock, so that m_last is always the latest write in the queue.
    if (!m_jobs.Push(std::move(job)))
    {
        // Finished here because the job never reached the queue, and a Wait on it would not
        // return.
        ticket->Finish(false, "the file writer has stopped");
        return ticket;
    }
    m_last = ticket;
    return ticket;
}

void BackgroundFileWriter::WaitForAll()
{
    std::shared_ptr<const Ticket> last;
    {
        const std::lock_guard lock(m_mutex);
        last = m_last;
    }
    if (last)
    {
        // Waited for outside the lock, so that other threads can hand over writes meanwhile.
        last->Wait();
    }
}

bool BackgroundFileWriter::StartThreadLocked()
{
    if (m_thread.joinable())
    {
        return true;
    }
    try
    {
        m_thread = std::thread([this] { Run(); });
        return true;
    }
    catch (const std::system_error&)
    {
        // The thread member stays unjoinable, so the next durable write tries to start it again.
        return false;
    }
}

void BackgroundFileWriter::Run()
{
    while (std::optional<Job> job = m_jobs.WaitPop())
    {
        Perform(*job);
    }
}

void BackgroundFileWriter::Perform(Job& io_job)
{
    const bool bWritten =
        Files::WriteMakingFolder(io_job.m_sFolder, [&] { return Files::WriteAtomic(io_job.m_sPath, io_job.m_bytes); });
    // The error text is kept per thread, so it is fetched here, on the thread that did the write.
    io_job.m_ticket->Finish(bWritten, bWritten ? std::string() : Files::LastError());
}
} // namespace engine
