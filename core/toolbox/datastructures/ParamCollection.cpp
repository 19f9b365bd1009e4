#include "core/toolbox/datastructures/ParamCollection.h"

#include <utility>

namespace Brisko::Toolbox::DataStructures
{
namespace
{
// V is deduced from i_absent, not from the map, so the fallback passed in must have the type the
// getter returns.
template <typename Map, typename V>
V ValueOr(const Map& i_map, const std::string& i_key, V i_absent)
{
    const auto* value = i_map.Find(i_key);
    return value != nullptr ? *value : i_absent;
}
} // namespace

int ParamCollection::GetIntegerParameter(const std::string& i_key) const
{
    // A stored -1 reads the same as an absent key; HasIntegerParameter tells them apart.
    return ValueOr(m_intParameters, i_key, -1);
}

bool ParamCollection::HasIntegerParameter(const std::string& i_key) const
{
    return m_intParameters.Contains(i_key);
}

void ParamCollection::SetIntegerParameter(const std::string& i_key, int i_value)
{
    m_intParameters.Set(i_key, i_value);
}

ParamCollection::StringValue ParamCollection::GetStringParameter(const std::string& i_key) const
{
    // Wrapping the fallback makes V the optional type, so a stored null comes back as std::nullopt
    // while an absent key gives a non-null string.
    return ValueOr(m_stringParameters, i_key, StringValue(std::string()));
}

bool ParamCollection::HasStringParameter(const std::string& i_key) const
{
    return m_stringParameters.Contains(i_key);
}

void ParamCollection::SetStringParameter(const std::string& i_key, StringValue i_value)
{
    m_stringParameters.Set(i_key, std::move(i_value));
}

bool ParamCollection::GetBooleanParameter(const std::string& i_key) const
{
    // False covers both a stored false and an absent key.
    return ValueOr(m_boolParameters, i_key, false);
}

bool ParamCollection::HasBooleanParameter(const std::string& i_key) const
{
    return m_boolParameters.Contains(i_key);
}

void ParamCollection::SetBooleanParameter(const std::string& i_key, bool i_value)
{
    m_boolParameters.Set(i_key, i_value);
}

float ParamCollection::GetFloatParameter(const std::string& i_key) const
{
    return ValueOr(m_floatParameters, i_key, -1.0f);
}

bool ParamCollection::HasFloatParameter(const std::string& i_key) const
{
    return m_floatParameters.Contains(i_key);
}

void ParamCollection::SetFloatParameter(const std::string& i_key, float i_value)
{
    m_floatParameters.Set(i_key, i_value);
}
} // namespace Brisko::Toolbox::DataStructures
