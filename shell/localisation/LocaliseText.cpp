#include "shell/localisation/LocaliseText.h"

namespace Quellmoor::Services::Localisation
{

void LocaliseText::SetTerm(std::string i_term)
{
    m_Term = std::move(i_term);
    Translate();
}

void LocaliseText::SetTermAndParameters(std::string i_term, std::vector<TermParameter> i_items)
{
    m_Term = std::move(i_term);
    m_TermParameters = std::move(i_items);
    Translate();
}

void LocaliseText::SetParameters(std::vector<TermParameter> i_items)
{
    m_TermParameters = std::move(i_items);
    Translate();
}

} // namespace Quellmoor::Services::Localisation
