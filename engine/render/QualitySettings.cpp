/*
 * Stores the renderer's quality values in one state shared by the whole program and supplies the
 * name tables for its two enums. Getters and setters go through State(), and nothing here acts on
 * a change, so a reader has to fetch the values again to notice one.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine
{
namespace
{
// These initialisers are the only place the defaults are kept; both the first use and
// ResetToDefaults take them from here.
struct QualityState
{
    int m_iTextureLimit = 0;
    ShadowQuality m_eShadows = ShadowQuality::All;
    float m_fShadowDistance = 40.0f;
    ShadowResolution m_eShadowResolution = ShadowResolution::Medium;
};

QualityState& State()
{
    // Created on first use, so it is ready even for a call made while other static objects are
    // being initialised.
    static QualityState s_state;
    return s_state;
}
} // namespace

// The unnamed argument only selects the overload by its type; its value is ignored.
const text::EnumTable<ShadowQuality>& GetEnumTable(ShadowQuality)
{
    static const text::EnumTable<ShadowQuality> s_table = {
        {"Disable", ShadowQuality::Disable},
        {"HardOnly", ShadowQuality::HardOnly},
        {"All", ShadowQuality::All},
    };
    return s_table;
}

const text::EnumTable<ShadowResolution>& GetEnumTable(ShadowResolution)
{
    static const text::EnumTable<ShadowResolution> s_table = {
        {"Low", ShadowResolution::Low},
        {"Medium", ShadowResolution::Medium},
        {"High", ShadowResolution::High},
        {"VeryHigh", ShadowResolution::VeryHigh},
    };
    return s_table;
}

int QualitySettings::masterTextureLimit()
{
    return State().m_iTextureLimit;
}
void QualitySettings::SetMasterTextureLimit(int i_iLimit)
{
    // Out-of-range limits settle on the nearest end: 5 becomes 3 and -1 becomes 0.
    State().m_iTextureLimit = std::clamp(i_iLimit, 0, 3);
}
ShadowQuality QualitySettings::shadows()
{
    return State().m_eShadows;
}
void QualitySettings::SetShadows(ShadowQuality i_eQuality)
{
    State().m_eShadows = i_eQuality;
}
float QualitySettings::shadowDistance()
{
    return State().m_fShadowDistance;
}
void QualitySettings::SetShadowDistance(float i_fDistance)
{
    // Stored as given, without the clamping that the texture limit gets.
    State().m_fShadowDistance = i_fDistance;
}
ShadowResolution QualitySettings::shadowResolution()
{
    return State().m_eShadowResolution;
}
void QualitySettings::SetShadowResolution(ShadowResolution i_eResolution)
{
    State().m_eShadowResolution = i_eResolution;
}
void QualitySettings::ResetToDefaults()
{
    State() = QualityState{};
}
} // namespace engine
