/*
 * Drives a loading overlay: Show sets the information line, resets the percentage and opens it,
 * SetProgress refreshes the percentage, and Hide closes it. The open flag lets each trigger fire
 * once per opening or closing, however often Show or Hide is called.
 */
#include "shell/ui/UILoadingSpinner.h"

#include "engine/log/Console.h"
#include "engine/object/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Quellmoor::Toolbox::UI
{

void UILoadingSpinner::Awake()
{
    engine::DontDestroyOnLoad(gameObject());
}

void UILoadingSpinner::Show(const std::string& i_infoText)
{
    if (Services::Localisation::LocaliseText* info = m_infoText.Get())
    {
        if (i_infoText.empty())
        {
            info->gameObject().SetActive(false);
        }
        else
        {
            info->SetTerm(i_infoText);
            info->gameObject().SetActive(true);
        }
    }
    // Forced because the progress may already be 0, as it is at first; the small-change test would
    // then return before the label is written.
    SetProgress(0.0f, true);
    if (!m_open)
    {
        m_open = true;
        if (engine::Animator* animator = m_animator.Get())
        {
            animator->SetTrigger("Open");
        }
    }
}

// For example, 0.125 gives 12.5 and so 12, while 0.375 gives 37.5 and so 38.
std::int64_t UILoadingSpinner::PercentOf(float i_progressNormalized)
{
    // The default rounding mode rounds halves to the even neighbour.
    return static_cast<std::int64_t>(std::nearbyint(i_progressNormalized * 100.0f));
}

void UILoadingSpinner::SetProgress(float i_progressNormalized, bool i_bForceUpdate)
{
    const float progress = std::clamp(i_progressNormalized, 0.0f, 1.0f);
    // Measured against the last value taken over, so small steps add up: from 0.50, a call with
    // 0.505 is ignored, but 0.512 then shows 51.
    if (!i_bForceUpdate && std::fabs(progress - m_progress) < 0.01f)
    {
        return;
    }
    // Stored before the label check, so Progress() is right without a label too.
    m_progress = progress;
    Services::Localisation::LocaliseText* label = m_progressText.Get();
    if (label == nullptr)
    {
        return;
    }
    engine::Console::Log(label->name());
    label->SetTermAndParameters(std::string(kProgressTerm), {PercentOf(progress)});
}

void UILoadingSpinner::Hide()
{
    if (!m_open)
    {
        return;
    }
    m_open = false;
    if (engine::Animator* animator = m_animator.Get())
    {
        animator->SetTrigger("Close");
    }
}

} // namespace Quellmoor::Toolbox::UI
