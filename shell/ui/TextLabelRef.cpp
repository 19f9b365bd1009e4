/*
 * Gives one way to read and write the text and colour of a label whose kind the caller need not
 * know. Each accessor calls Prep first, so it also works before Awake has run, and they all share
 * the references found by that single lookup.
 */
#include "shell/ui/TextLabelRef.h"

#include "engine/object/GameObject.h"

namespace Quellmoor::Toolbox::UI
{

void TextLabelRef::Prep()
{
    if (m_bHasCheckedForTextComponents)
    {
        return;
    }
    // Set even when neither label is found, so a label added to the object later is not picked up.
    m_bHasCheckedForTextComponents = true;
    m_engineUITextLabel = GetComponent<engine::Text>();
    m_richTextUITextLabel = GetComponent<engine::RichText>();
}

std::optional<std::string> TextLabelRef::GetText()
{
    Prep();
    if (engine::Text* label = m_engineUITextLabel.Get())
    {
        return label->text();
    }
    if (engine::RichText* label = m_richTextUITextLabel.Get())
    {
        return label->text();
    }
    return std::nullopt;
}

void TextLabelRef::SetText(const std::string& i_text)
{
    Prep();
    if (engine::Text* label = m_engineUITextLabel.Get())
    {
        // No return here, unlike in GetText, so a rich-text label on the same object is written as
        // well.
        label->SetText(i_text);
    }
    if (engine::RichText* label = m_richTextUITextLabel.Get())
    {
        label->SetText(i_text);
    }
}

engine::Color TextLabelRef::GetColor()
{
    Prep();
    // Same preference as in GetText, so text and colour are read from the same label.
    if (engine::Text* label = m_engineUITextLabel.Get())
    {
        return label->color();
    }
    if (engine::RichText* label = m_richTextUITextLabel.Get())
    {
        return label->color();
    }
    return engine::Color::White();
}

void TextLabelRef::SetColor(engine::Color i_color)
{
    Prep();
    if (engine::Text* label = m_engineUITextLabel.Get())
    {
        label->SetColor(i_color);
    }
    if (engine::RichText* label = m_richTextUITextLabel.Get())
    {
        label->SetColor(i_color);
    }
}

} // namespace Quellmoor::Toolbox::UI
