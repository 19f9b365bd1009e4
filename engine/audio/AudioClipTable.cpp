/*
 * Builds a clip list from JSON text, one result per entry in table order. Problems are logged
 * rather than thrown: an unusable table ends the read with no clips, an unusable entry only leaves
 * a gap.
 */
#include "engine/audio/AudioClipTable.h"

#include "engine/json/Json.h"
#include "engine/object/Private/Log.h"

#include <cmath>
#include <string>

namespace engine
{

std::vector<AudioClipRef> ReadAudioClipList(std::string_view i_json, std::string_view i_list)
{
    std::vector<AudioClipRef> clips;
    std::string error;
    const std::optional<nlohmann::json> table = json::Parse(i_json, &error);
    if (!table || json::Find(*table, i_list) == nullptr)
    {
        // The parser's error is added only when there is one; a valid table lacking the list has
        // none.
        detail::LogWarning("Audio clip table: no list \"" + std::string(i_list) + "\"" +
                           (error.empty() ? std::string() : " (" + error + ")"));
        return clips;
    }
    for (const nlohmann::json& entry : json::GetArray(*table, i_list))
    {
        // An entry that is not an object gets an empty name and so fails the check below.
        const std::string name = entry.is_object() ? json::GetString(entry, "name", "") : std::string();
        const float length = entry.is_object() ? json::GetFloat(entry, "length", 0.0f) : 0.0f;
        if (name.empty() || !std::isfinite(length) || length <= 0.0f)
        {
            // Every entry adds exactly one element, so the current size is this entry's zero-based
            // position.
            detail::LogWarning("Audio clip table: entry " + std::to_string(clips.size()) + " of \"" +
                               std::string(i_list) + "\" has no name or length");
            clips.push_back(nullptr);
            continue;
        }
        clips.push_back(MakeAudioClip(name, length));
    }
    return clips;
}

} // namespace engine
