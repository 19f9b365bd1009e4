#pragma once

#include "engine/kits/attribution/AttributionKitBase.h"

#include <string>

namespace engine::kits::attribution
{
// The offline stand-in: every call is appended as one JSON line to "kits/attribution.jsonl" in
// the data folder (credentials left out). It resolves no links, so its callbacks stay silent;
// its tracking switches answer what they were last set to.
class LocalAttributionKit : public AttributionKitBase
{
public:
    static constexpr const char* kFolderName = "kits";
    static constexpr const char* kFileName = "attribution.jsonl";

    // The file in the current data folder.
    static std::string TranscriptPath();

protected:
    void Record(const KitCall& i_call) override;
};
} // namespace engine::kits::attribution
