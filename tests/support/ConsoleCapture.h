#pragma once

#include "engine/log/Console.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace test
{
// Records every console entry (kind and line) while in scope.
// Entries from any thread are recorded; reads return copies.
class ConsoleCapture final : public engine::IConsoleSink
{
public:
    struct Entry
    {
        engine::ELogType m_eType;
        std::string m_sLine;

        bool operator==(const Entry&) const = default;
    };

    // i_bMuteStderr silences stderr while the capture lives.
    explicit ConsoleCapture(bool i_bMuteStderr = false);
    ~ConsoleCapture() override;
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    std::vector<Entry> Entries() const;
    // The lines of one kind, in order.
    std::vector<std::string> Lines(engine::ELogType i_eType) const;
    std::size_t Count() const;
    std::size_t Count(engine::ELogType i_eType) const;
    // Whether any entry's line contains the text.
    bool Contains(std::string_view i_text) const;
    void Clear();

    void Write(engine::ELogType i_eType, std::string_view i_line) override;

private:
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
    bool m_bRestoreStderr = false;
};
} // namespace test
