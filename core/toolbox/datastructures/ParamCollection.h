#pragma once

#include "core/toolbox/datastructures/OrderedMap.h"

#include <optional>
#include <string>

namespace Brisko::Toolbox::DataStructures
{
// Typed parameters kept by text key, in four independent maps: one key may hold a value of
// each type at once. The member names are part of the stored object-graph files.
class ParamCollection
{
public:
    // A stored string may be null (std::nullopt); an absent key reads back as "".
    using StringValue = std::optional<std::string>;

    ParamCollection() = default;
    virtual ~ParamCollection() = default;
    ParamCollection(const ParamCollection&) = default;
    ParamCollection& operator=(const ParamCollection&) = default;

    [[nodiscard]] int GetIntegerParameter(const std::string& i_key) const;
    [[nodiscard]] bool HasIntegerParameter(const std::string& i_key) const;
    virtual void SetIntegerParameter(const std::string& i_key, int i_value);

    [[nodiscard]] StringValue GetStringParameter(const std::string& i_key) const;
    [[nodiscard]] bool HasStringParameter(const std::string& i_key) const;
    virtual void SetStringParameter(const std::string& i_key, StringValue i_value);

    [[nodiscard]] bool GetBooleanParameter(const std::string& i_key) const;
    [[nodiscard]] bool HasBooleanParameter(const std::string& i_key) const;
    virtual void SetBooleanParameter(const std::string& i_key, bool i_value);

    [[nodiscard]] float GetFloatParameter(const std::string& i_key) const;
    [[nodiscard]] bool HasFloatParameter(const std::string& i_key) const;
    void SetFloatParameter(const std::string& i_key, float i_value);

    // The maps themselves, for the serialiser of the owning record.
    using IntMap = OrderedMap<std::string, int>;
    using StringMap = OrderedMap<std::string, StringValue>;
    using BoolMap = OrderedMap<std::string, bool>;
    using FloatMap = OrderedMap<std::string, float>;
    IntMap& IntParameters() { return m_intParameters; }
    StringMap& StringParameters() { return m_stringParameters; }
    BoolMap& BoolParameters() { return m_boolParameters; }
    FloatMap& FloatParameters() { return m_floatParameters; }
    const IntMap& IntParameters() const { return m_intParameters; }
    const StringMap& StringParameters() const { return m_stringParameters; }
    const BoolMap& BoolParameters() const { return m_boolParameters; }
    const FloatMap& FloatParameters() const { return m_floatParameters; }

private:
    IntMap m_intParameters;
    StringMap m_stringParameters;
    BoolMap m_boolParameters;
    FloatMap m_floatParameters;
};
} // namespace Brisko::Toolbox::DataStructures
