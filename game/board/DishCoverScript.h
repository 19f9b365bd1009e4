#pragma once

#include "engine/object/Component.h"

// The cover of a covered dish. Its animation calls the three operations below by name: a wobble
// sound every few wobbles (4 to 9, drawn once), the uncover sound, and the cover's removal.
class DishCoverScript : public engine::Component
{
    ENGINE_COMPONENT(DishCoverScript, "DishCoverScript")

public:
    bool Mute() const { return m_uncovering; }
    void SetMute(bool i_mute) { m_uncovering = i_mute; }

    void AnimEventWobble();
    void AnimEventUncover();
    void AnimEventUncoverEnd();

protected:
    void Start() override;

private:
    bool m_uncovering = false;
    int m_counter = 4;
    int m_current = 4;
};
