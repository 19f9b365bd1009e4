#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/render/Animator.h"
#include "shell/localisation/LocaliseText.h"

#include <string>

namespace Quellmoor::Toolbox::UI
{

// A loading overlay with an information line and a percentage (the term "RESULT_BAR_PERCENT" with
// the whole percent), opened and closed through the animator triggers "Open" and "Close". Its
// object survives scene loads. The scene sets the labels and the animator; a missing one is
// skipped.
class UILoadingSpinner : public engine::Component
{
    ENGINE_COMPONENT(UILoadingSpinner, "Quellmoor.Toolbox.UI.UILoadingSpinner")

public:
    static constexpr std::string_view kProgressTerm = "RESULT_BAR_PERCENT";

    // Scene settings.
    void SetInfoText(Services::Localisation::LocaliseText* i_label) { m_infoText = i_label; }
    void SetProgressText(Services::Localisation::LocaliseText* i_label) { m_progressText = i_label; }
    void SetAnimator(engine::Animator* i_animator) { m_animator = i_animator; }

    // An empty text hides the information line. Resets the progress to 0 and opens when closed.
    void Show(const std::string& i_infoText);
    // Clamped to 0..1; a change below 0.01 is ignored unless forced.
    void SetProgress(float i_progressNormalized, bool i_bForceUpdate);
    void Hide();
    void ShowTest() { Show("Downloading"); }

    bool IsOpen() const { return m_open; }
    float Progress() const { return m_progress; }
    // The whole percent shown for a fraction, halves to the even neighbour.
    static std::int64_t PercentOf(float i_progressNormalized);

protected:
    void Awake() override;

private:
    engine::ObjectRef<Services::Localisation::LocaliseText> m_infoText;
    engine::ObjectRef<Services::Localisation::LocaliseText> m_progressText;
    engine::ObjectRef<engine::Animator> m_animator;
    bool m_open = false;
    float m_progress = 0.0f;
};

} // namespace Quellmoor::Toolbox::UI
