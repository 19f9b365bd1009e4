/*
 * Turns the send-to texts of catalogue events and parameters into provider sets, and finds a
 * parameter's filter within its event. Preparation is lazy: the getters call Prep, which does its
 * work once and caches the result. An event's Prep indexes its parameter options but does not
 * prepare them; each option does that when first queried. A null set means that no provider is
 * named.
 */
#include "analytics/catalogue/AnalyticsCatalogueXml.h"

#include "core/toolbox/utils/TextUtils.h"

namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
namespace
{
// Returns a view into the caller's characters, valid only while that text lives and stays
// unchanged.
std::string_view Trim(std::string_view i_text)
{
    // isspace is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast.
    const auto isSpace = [](char i_c) { return std::isspace(static_cast<unsigned char>(i_c)) != 0; };
    while (!i_text.empty() && isSpace(i_text.front()))
    {
        i_text.remove_prefix(1);
    }
    while (!i_text.empty() && isSpace(i_text.back()))
    {
        i_text.remove_suffix(1);
    }
    return i_text;
}
} // namespace

std::shared_ptr<const ProviderIDSet>
AnalyticsEventStructureUtils::ParseSendToSettings(const std::optional<std::string>& i_sendTo, std::string_view)
{
    if (!i_sendTo)
    {
        return nullptr;
    }
    const std::string_view text = Trim(*i_sendTo);
    if (text.empty())
    {
        return nullptr;
    }
    auto set = std::make_shared<ProviderIDSet>();
    std::size_t start = 0;
    // The bound includes size() because a trailing comma puts start there: for "a," the second
    // pass takes an empty piece at 2, skips it and stops. "a, b,,a" gives a and b.
    while (start <= text.size())
    {
        const std::size_t comma = text.find(',', start);
        const std::size_t end = comma == std::string_view::npos ? text.size() : comma;
        const std::string_view piece = Trim(text.substr(start, end - start));
        if (!piece.empty())
        {
            set->emplace(piece);
        }
        if (comma == std::string_view::npos)
        {
            break;
        }
        start = comma + 1;
    }
    // Text made only of separators, such as ",,", ends here and reads as no filter.
    if (set->empty())
    {
        return nullptr;
    }
    return set;
}

void ParameterSpecialOptions::Prep()
{
    if (bPrepped)
    {
        return;
    }
    // Later edits to the send-to text have no effect once this is set.
    bPrepped = true;
    // Trim's view points into the string being assigned, so it is copied to a temporary first.
    m_sendToServiceProvidersCSV = std::string(Trim(m_sendToServiceProvidersCSV));
    m_sendToServiceProvidersAsSet =
        AnalyticsEventStructureUtils::ParseSendToSettings(m_sendToServiceProvidersCSV, m_identifier);
}

std::shared_ptr<const ProviderIDSet> ParameterSpecialOptions::GetSendToServiceProvidersAsStringSet()
{
    Prep();
    return m_sendToServiceProvidersAsSet;
}

bool ParameterSpecialOptions::ShouldSendParamToThisAnalyticsService(
    const Brisko::Services::ServicesFoundation::ServiceProviderID& i_provider)
{
    Prep();
    if (!m_sendToServiceProvidersAsSet || m_sendToServiceProvidersAsSet->empty())
    {
        return true;
    }
    return m_sendToServiceProvidersAsSet->count(i_provider.GetIDValue()) != 0;
}

void AnalyticsXMLEvent::Prep()
{
    if (bPrepped)
    {
        return;
    }
    bPrepped = true;
    m_sendToServiceProvidersCSV = std::string(Trim(m_sendToServiceProvidersCSV));
    m_sendToServiceProvidersAsSet =
        AnalyticsEventStructureUtils::ParseSendToSettings(m_sendToServiceProvidersCSV, m_name);
    m_parameterSpecialOptionsByTavrikParameterID.reset();
    if (!m_parameterSpecialOptionsList)
    {
        return;
    }
    std::unordered_map<std::string, std::size_t> byParameter;
    for (std::size_t index = 0; index < m_parameterSpecialOptionsList->size(); ++index)
    {
        // try_emplace leaves an existing entry alone, which keeps the first of any duplicates.
        byParameter.try_emplace((*m_parameterSpecialOptionsList)[index].m_identifier, index);
    }
    if (!byParameter.empty())
    {
        m_parameterSpecialOptionsByTavrikParameterID = std::move(byParameter);
    }
}

std::shared_ptr<const ProviderIDSet> AnalyticsXMLEvent::GetSendToServiceProvidersAsStringSet()
{
    Prep();
    return m_sendToServiceProvidersAsSet;
}

ParameterSpecialOptions* AnalyticsXMLEvent::GetSpecialOptionsForParameter(const std::string& i_parameterID)
{
    Prep();
    if (!m_parameterSpecialOptionsByTavrikParameterID)
    {
        return nullptr;
    }
    const auto found = m_parameterSpecialOptionsByTavrikParameterID->find(i_parameterID);
    // The pointer refers to an element of the options list, so it must not be held across changes
    // to that list. The indexed positions also rely on the list keeping its order and size after
    // Prep.
    return found == m_parameterSpecialOptionsByTavrikParameterID->end()
               ? nullptr
               : &(*m_parameterSpecialOptionsList)[found->second];
}
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
