/*
 * Passes texts and an alpha value on to up to four labels, skipping those that are absent. Texts
 * go straight to the label fields, while the alpha goes through a list gathered once, on the first
 * alpha change.
 */
#include "core/storage/UsageEntry.h"

namespace Brisko::Toolbox::DeviceStorage
{
void UsageEntry::SetLabel(const engine::ObjectRef<engine::Text>& i_label, const std::string& i_text)
{
    if (engine::Text* label = i_label.Get())
    {
        label->SetText(i_text);
    }
}

void UsageEntry::SetTextLabels(const std::string& i_user, const std::string& i_op, const std::string& i_fileName,
                               const std::string& i_message)
{
    SetUser(i_user);
    SetOp(i_op);
    SetFileName(i_fileName);
    SetMessage(i_message);
}

void UsageEntry::SetAlphaForLabels(float i_alpha)
{
    // The flag is set even if no label is found, so a label assigned later gets its text but not
    // the alpha.
    if (!m_bLabelsGathered)
    {
        m_bLabelsGathered = true;
        for (const auto* label : {&m_lblUser, &m_lblOp, &m_lblFileName, &m_lblMessage})
        {
            if (label->IsAlive())
            {
                m_labelList.push_back(*label);
            }
        }
    }
    for (const auto& labelRef : m_labelList)
    {
        // Checked again because a label may have been destroyed since the list was gathered.
        if (engine::Text* label = labelRef.Get())
        {
            auto colour = label->color();
            colour.a = i_alpha;
            label->SetColor(colour);
        }
    }
}
} // namespace Brisko::Toolbox::DeviceStorage
