#pragma once

#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/render/Color.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Widgets.h"

#include <optional>
#include <string>
#include <type_traits>

namespace Quellmoor::Toolbox::UI
{

// One text-and-colour handle for a label that is a plain UI text, a rich-text label or both, on
// the component's own object (looked up once, on first need). Reads prefer the plain label; writes
// go to every label present.
class TextLabelRef : public engine::Component
{
    ENGINE_COMPONENT(TextLabelRef, "Quellmoor.Toolbox.UI.TextLabelRef")

public:
    // Nothing when the object has neither label.
    std::optional<std::string> GetText();
    void SetText(const std::string& i_text);
    // White when the object has neither label.
    engine::Color GetColor();
    void SetColor(engine::Color i_color);

    // The plain label for engine::Text, the rich-text label for engine::RichText; null otherwise or
    // when that label is missing.
    template <class T>
    T* GetUnderlyingTextLabel()
    {
        Prep();
        if constexpr (std::is_same_v<T, engine::Text>)
        {
            return m_engineUITextLabel.Get();
        }
        else if constexpr (std::is_same_v<T, engine::RichText>)
        {
            return m_richTextUITextLabel.Get();
        }
        else
        {
            return nullptr;
        }
    }

    // Looks the labels up, once.
    void Prep();

protected:
    void Awake() override { Prep(); }

private:
    engine::ObjectRef<engine::Text> m_engineUITextLabel;
    engine::ObjectRef<engine::RichText> m_richTextUITextLabel;
    bool m_bHasCheckedForTextComponents = false;
};

} // namespace Quellmoor::Toolbox::UI
