/*
 * Maintains a typed key-value record together with its version, dates and dirty flag. The
 * constructor fills in defaults and then validates, which returns at once because the version is
 * already current. The adjusting methods find the key, check the stored type, change the value in
 * place and mark the record dirty; a failed check asserts and returns false. ValidateGameData
 * walks an older record up one version at a time, and PrepareForSave refreshes the version and
 * date stamps.
 */
#include "shell/save/SaveGameData.h"

#include "engine/device/Application.h"
#include "engine/time/DeviceClock.h"

namespace Quellmoor::Features::SaveSystem
{

using Brisko::Toolbox::Logging::BriskoLogger;

SaveGameData::SaveGameData()
{
    ResetToDefaults();
    ValidateGameData();
}

void SaveGameData::ResetToDefaults()
{
    m_saveGameVersion = CURRENT_SAVE_VERSION;
    m_appVersionString = engine::Application::Version();
    m_dateFirstPlayed = engine::DeviceClock::UtcNow();
    // Copied rather than read from the clock again, so both dates are identical in a new record.
    m_dateLastPlayed = m_dateFirstPlayed;
    m_saveContents.clear();
    m_bIsDirty = true;
}

bool SaveGameData::UtilAdjustIntElement(const std::string& i_key, std::int32_t i_delta)
{
    std::int32_t ignored = 0;
    return UtilAdjustIntElement(i_key, i_delta, ignored);
}

bool SaveGameData::UtilAdjustIntElement(const std::string& i_key, std::int32_t i_delta, std::int32_t& o_newValue)
{
    // Set before any check, so that both failure paths leave 0 in the output.
    o_newValue = 0;
    const auto it = m_saveContents.find(i_key);
    if (it == m_saveContents.end())
    {
        Assert(false, "Trying to adjust an element from the save data which doesn't exist.");
        return false;
    }
    // The pointer is null for any other stored type, a null element included, so a null element
    // cannot be adjusted.
    std::int32_t* value = std::get_if<std::int32_t>(&it->second);
    if (value == nullptr)
    {
        Assert(false, "Called UtilAdjustIntElement on something that isn't an int!");
        return false;
    }
    // Wraps as the runtime's unchecked int arithmetic does, without signed overflow.
    *value = static_cast<std::int32_t>(static_cast<std::uint32_t>(*value) + static_cast<std::uint32_t>(i_delta));
    o_newValue = *value;
    SetDirty();
    return true;
}

bool SaveGameData::UtilAdjustFloatElement(const std::string& i_key, float i_delta)
{
    const auto it = m_saveContents.find(i_key);
    if (it == m_saveContents.end())
    {
        Assert(false, "Trying to adjust an element from the save data which doesn't exist.");
        return false;
    }
    // No conversion takes place: an element stored as an int fails here even though its value
    // would fit a float.
    float* value = std::get_if<float>(&it->second);
    if (value == nullptr)
    {
        Assert(false, "Called UtilAdjustFloatElement on something that isn't a float!");
        return false;
    }
    *value += i_delta;
    SetDirty();
    return true;
}

bool SaveGameData::PurgeSaveElement(const std::string& i_key)
{
    // erase returns the number of entries removed, so one lookup both deletes the element and
    // tells whether it existed.
    if (m_saveContents.erase(i_key) == 0)
    {
        Assert(false, "Trying to purge an element in the save data which doesn't exist.");
    }
    else
    {
        SetDirty();
    }
    return true;
}

void SaveGameData::PrepareForSave()
{
    // The first played date is left out on purpose: it belongs to the record's creation, not to a
    // save.
    m_saveGameVersion = CURRENT_SAVE_VERSION;
    m_appVersionString = engine::Application::Version();
    m_dateLastPlayed = engine::DeviceClock::UtcNow();
}

void SaveGameData::ValidateGameData()
{
    if (m_saveGameVersion == CURRENT_SAVE_VERSION)
    {
        return;
    }
    BriskoLogger::LogFmt(kLogTag, "Upgrading version {0} to {1}", m_saveGameVersion, CURRENT_SAVE_VERSION);
    // Steps change nothing but the number, so a version below 0 (no build wrote one) starts at 0
    // rather than looping up from a hostile file's minimum.
    if (m_saveGameVersion < 0)
    {
        m_saveGameVersion = 0;
    }
    // The counter and the stored number rise together: a record at 25 goes through steps 25 and 26
    // and ends at 27. A newer one, say 28, skips the loop and meets the asserts below.
    for (std::int32_t version = m_saveGameVersion; version < CURRENT_SAVE_VERSION; ++version)
    {
        UpgradeFromVersion(version);
    }
    Assert(m_saveGameVersion == CURRENT_SAVE_VERSION, "Version mismatch at the end of upgrade procedure.");
    Assert(m_saveGameVersion == CURRENT_SAVE_VERSION, "Version mismatch during ValidateGameData().");
}

// No version needs a conversion step: an upgrade only raises the number.
void SaveGameData::UpgradeFromVersion(std::int32_t i_version)
{
    const bool matches = i_version == m_saveGameVersion;
    Assert(matches, "Looks like the save game isn't the same as the version we're attempting to upgrade from. Very "
                    "fishy!");
    // On a mismatch the number stays put, so a step run out of order cannot pass as an upgrade and
    // the closing check in ValidateGameData reports it.
    if (matches)
    {
        m_saveGameVersion = i_version + 1;
    }
}

} // namespace Quellmoor::Features::SaveSystem
