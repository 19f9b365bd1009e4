#pragma once

#include "engine/object/Component.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace Quellmoor::Services::Localisation
{

// The localised-text component on a label: holds the term to show and its format arguments, and
// translates them into the label on every change. With no localisation service in the app the
// label keeps the text, font and layout set on the scene.
class LocaliseText : public engine::Component
{
    ENGINE_COMPONENT(LocaliseText, "Quellmoor.Services.Localisation.LocaliseText")

public:
    using TermParameter = std::variant<std::int64_t, double, std::string>;

    const std::string& Term() const { return m_Term; }
    void SetTerm(std::string i_term);
    void SetTermAndParameters(std::string i_term, std::vector<TermParameter> i_items);
    void SetParameters(std::vector<TermParameter> i_items);
    const std::vector<TermParameter>& TermParameters() const { return m_TermParameters; }

    // Shows the term's translation on the label; nothing while no localisation service exists.
    virtual void Translate() {}

private:
    std::string m_Term;
    std::vector<TermParameter> m_TermParameters;
};

} // namespace Quellmoor::Services::Localisation
