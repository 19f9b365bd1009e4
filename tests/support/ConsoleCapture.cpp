/*
 * Registers itself as a console sink for its lifetime and stores what the console writes to it.
 * One mutex guards the entries, so a log line from another thread cannot disturb a read.
 */
#include "support/ConsoleCapture.h"

namespace test
{
ConsoleCapture::ConsoleCapture(bool i_bMuteStderr)
{
    // Notes a restore only if it was the one to switch stderr off, so a capture nested in a muted
    // one leaves it muted.
    if (i_bMuteStderr && engine::Console::IsStderrEnabled())
    {
        engine::Console::SetStderrEnabled(false);
        m_bRestoreStderr = true;
    }
    engine::Console::AddSink(this);
}

ConsoleCapture::~ConsoleCapture()
{
    // Unregisters first, while the members Write uses still exist.
    engine::Console::RemoveSink(this);
    if (m_bRestoreStderr)
    {
        engine::Console::SetStderrEnabled(true);
    }
}

std::vector<ConsoleCapture::Entry> ConsoleCapture::Entries() const
{
    std::lock_guard lock(m_mutex);
    return m_entries;
}

std::vector<std::string> ConsoleCapture::Lines(engine::ELogType i_eType) const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> lines;
    for (const Entry& entry : m_entries)
    {
        if (entry.m_eType == i_eType)
        {
            lines.push_back(entry.m_sLine);
        }
    }
    return lines;
}

std::size_t ConsoleCapture::Count() const
{
    std::lock_guard lock(m_mutex);
    return m_entries.size();
}

std::size_t ConsoleCapture::Count(engine::ELogType i_eType) const
{
    // Takes no lock here: Lines locks the mutex, which is not recursive.
    return Lines(i_eType).size();
}

bool ConsoleCapture::Contains(std::string_view i_text) const
{
    std::lock_guard lock(m_mutex);
    for (const Entry& entry : m_entries)
    {
        if (entry.m_sLine.find(i_text) != std::string::npos)
        {
            return true;
        }
    }
    return false;
}

void ConsoleCapture::Clear()
{
    std::lock_guard lock(m_mutex);
    m_entries.clear();
}

void ConsoleCapture::Write(engine::ELogType i_eType, std::string_view i_line)
{
    std::lock_guard lock(m_mutex);
    m_entries.push_back(Entry{i_eType, std::string(i_line)});
}
} // namespace test
