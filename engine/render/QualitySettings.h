#pragma once

#include "engine/text/EnumTable.h"

namespace engine
{
enum class ShadowQuality
{
    Disable = 0,
    HardOnly = 1,
    All = 2,
};
const text::EnumTable<ShadowQuality>& GetEnumTable(ShadowQuality);

enum class ShadowResolution
{
    Low = 0,
    Medium = 1,
    High = 2,
    VeryHigh = 3,
};
const text::EnumTable<ShadowResolution>& GetEnumTable(ShadowResolution);

// The renderer's quality settings. Recorded values: the headless renderer draws nothing, a desktop
// renderer reads them. Defaults: full-size textures (limit 0), all shadows at distance 40 with medium
// resolution; ResetToDefaults restores them. Main thread only.
class QualitySettings
{
public:
    // 0 full size, 1 half, 2 a quarter, 3 an eighth; other values are clamped into 0..3.
    static int masterTextureLimit();
    static void SetMasterTextureLimit(int i_iLimit);
    static ShadowQuality shadows();
    static void SetShadows(ShadowQuality i_eQuality);
    static float shadowDistance();
    static void SetShadowDistance(float i_fDistance);
    static ShadowResolution shadowResolution();
    static void SetShadowResolution(ShadowResolution i_eResolution);

    static void ResetToDefaults();
};
} // namespace engine
