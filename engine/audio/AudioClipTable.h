#pragma once

#include "engine/audio/Audio.h"

#include <string_view>
#include <vector>

namespace engine
{

// Reads one list of named clips from a JSON table, {"<list>": [{"name": "...", "length": seconds}, ...]}.
// The clips keep their places: an entry without a name or a positive, finite length reads as null (one
// warning each), so a table indexed by position never shifts. A missing list or unreadable text gives an
// empty list and a warning.
std::vector<AudioClipRef> ReadAudioClipList(std::string_view i_json, std::string_view i_list);

} // namespace engine
