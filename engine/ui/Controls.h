#pragma once

#include "engine/event/Event.h"
#include "engine/object/Component.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace engine
{
// A value between a minimum and a maximum, whole numbers optionally (rounded half to even). A change of
// value raises onValueChanged with the new value.
class Slider : public Component
{
    ENGINE_COMPONENT(Slider, "Engine.UI.Slider")

public:
    float minValue() const { return m_fMin; }
    float maxValue() const { return m_fMax; }
    bool wholeNumbers() const { return m_bWholeNumbers; }
    float value() const { return m_fValue; }

    void SetMinValue(float i_f) { SetRange(i_f, m_fMax); }
    void SetMaxValue(float i_f) { SetRange(m_fMin, i_f); }
    void SetWholeNumbers(bool i_b)
    {
        m_bWholeNumbers = i_b;
        SetValue(m_fValue);
    }
    void SetValue(float i_fValue)
    {
        float value = std::clamp(i_fValue, std::min(m_fMin, m_fMax), std::max(m_fMin, m_fMax));
        if (m_bWholeNumbers)
        {
            value = std::nearbyint(value);
        }
        if (value != m_fValue)
        {
            m_fValue = value;
            onValueChanged.Raise(m_fValue);
        }
    }

    Event<float> onValueChanged;

private:
    void SetRange(float i_fMin, float i_fMax)
    {
        m_fMin = i_fMin;
        m_fMax = i_fMax;
        SetValue(m_fValue);
    }

    float m_fMin = 0.0f;
    float m_fMax = 1.0f;
    bool m_bWholeNumbers = false;
    float m_fValue = 0.0f;
};

// A one-line text input. The headless backend has no keyboard: EndEdit stands for the player finishing
// an edit with that text.
class InputField : public Component
{
    ENGINE_COMPONENT(InputField, "Engine.UI.InputField")

public:
    const std::string& text() const { return m_sText; }
    void SetText(std::string i_text) { m_sText = std::move(i_text); }
    bool isFocused() const { return m_bFocused; }
    void ActivateInputField() { m_bFocused = true; }
    void EndEdit(std::string i_text)
    {
        m_sText = std::move(i_text);
        m_bFocused = false;
        onEndEdit.Raise(m_sText);
    }

    Event<std::string> onEndEdit;

private:
    std::string m_sText;
    bool m_bFocused = false;
};
} // namespace engine
