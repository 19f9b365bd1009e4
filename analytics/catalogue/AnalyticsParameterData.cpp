#include "analytics/catalogue/AnalyticsParameterData.h"

#include "core/storage/DeviceStorageManager.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "engine/io/DataFolder.h"
#include "engine/io/Files.h"

namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
using Brisko::Toolbox::DeviceStorage::DeviceStorageManager;
using Brisko::Toolbox::DeviceStorage::EStorageOperationType;
using Brisko::Toolbox::Logging::BriskoLogger;

void AnalyticsParameterData::Awake()
{
    m_publication = engine::Publish<AnalyticsParameterData>(this);
}

void AnalyticsParameterData::Load(std::shared_ptr<IAnalyticsParameterValueGetter> i_onTheFlyValueGetter)
{
    if (DeviceStorageManager::AreReadsBanned())
    {
        return;
    }
    m_onTheFlyValueGetter = std::move(i_onTheFlyValueGetter);
    m_intParameters.emplace();
    m_stringParameters.emplace();
    m_boolParameters.emplace();
    m_floatParameters.emplace();
    m_parameterIndex.clear();
    m_bLoaded = true;

    std::string error;
    m_parameterStructureData = engine::xml::FromXml<AnalyticsParameterStructure>(m_parametersStructureXML, &error);
    if (!m_parameterStructureData)
    {
        BriskoLogger::LogErrorFmt(GetID(), "The parameter catalogue could not be read: {0}", error);
    }
    else
    {
        const std::vector<AnalyticsParameter>& parameters = m_parameterStructureData->Parameters();
        for (std::size_t index = 0; index < parameters.size(); ++index)
        {
            const AnalyticsParameter& parameter = parameters[index];
            m_parameterIndex.try_emplace(parameter.m_identifier, index);
            bool bAdded = true;
            if (parameter.m_type == kTypeBoolean)
            {
                bAdded = m_boolParameters->try_emplace(parameter.m_identifier, false).second;
            }
            else if (parameter.m_type == kTypeInteger)
            {
                bAdded = m_intParameters->try_emplace(parameter.m_identifier, 0).second;
            }
            else if (parameter.m_type == kTypeString)
            {
                bAdded = m_stringParameters->try_emplace(parameter.m_identifier, std::string()).second;
            }
            else if (parameter.m_type == kTypeFloat)
            {
                bAdded = m_floatParameters->try_emplace(parameter.m_identifier, 0.0f).second;
            }
            if (!bAdded)
            {
                BriskoLogger::LogErrorFmt(GetID(), "Parameter {0} is declared twice as {1}; the first entry is kept.",
                                          parameter.m_identifier, parameter.m_type);
            }
        }
    }
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Read);
}

template <class V>
bool AnalyticsParameterData::SetSlot(std::optional<SlotMap<V>>& io_map, const std::string& i_parameterID, V i_value)
{
    if (!io_map)
    {
        return false;
    }
    const auto found = io_map->find(i_parameterID);
    if (found == io_map->end())
    {
        return false;
    }
    found->second = std::move(i_value);
    return true;
}

bool AnalyticsParameterData::SetIntegerParameter(const std::string& i_parameterID, std::int32_t i_value)
{
    return SetSlot(m_intParameters, i_parameterID, i_value);
}

bool AnalyticsParameterData::SetStringParameter(const std::string& i_parameterID, std::string i_value)
{
    return SetSlot(m_stringParameters, i_parameterID, std::move(i_value));
}

bool AnalyticsParameterData::SetBooleanParameter(const std::string& i_parameterID, bool i_value)
{
    return SetSlot(m_boolParameters, i_parameterID, i_value);
}

bool AnalyticsParameterData::SetFloatParameter(const std::string& i_parameterID, float i_value)
{
    return SetSlot(m_floatParameters, i_parameterID, i_value);
}

namespace
{
template <class V, class Map>
V StoredOr(const std::optional<Map>& i_map, const std::string& i_parameterID, V i_default)
{
    if (i_map)
    {
        if (const auto found = i_map->find(i_parameterID); found != i_map->end())
        {
            return found->second;
        }
    }
    return i_default;
}
} // namespace

std::int32_t AnalyticsParameterData::GetIntegerParameter(const std::string& i_parameterID) const
{
    if (m_onTheFlyValueGetter)
    {
        bool bFound = false;
        const std::int32_t value = m_onTheFlyValueGetter->GetIntegerParameter(i_parameterID, bFound);
        if (bFound)
        {
            return value;
        }
    }
    return StoredOr<std::int32_t>(m_intParameters, i_parameterID, -1);
}

std::string AnalyticsParameterData::GetStringParameter(const std::string& i_parameterID) const
{
    if (m_onTheFlyValueGetter)
    {
        bool bFound = false;
        std::string value = m_onTheFlyValueGetter->GetStringParameter(i_parameterID, bFound);
        if (bFound)
        {
            return value;
        }
    }
    return StoredOr<std::string>(m_stringParameters, i_parameterID, std::string());
}

bool AnalyticsParameterData::GetBooleanParameter(const std::string& i_parameterID) const
{
    if (m_onTheFlyValueGetter)
    {
        bool bFound = false;
        const bool value = m_onTheFlyValueGetter->GetBooleanParameter(i_parameterID, bFound);
        if (bFound)
        {
            return value;
        }
    }
    return StoredOr<bool>(m_boolParameters, i_parameterID, false);
}

float AnalyticsParameterData::GetFloatParameter(const std::string& i_parameterID) const
{
    if (m_onTheFlyValueGetter)
    {
        bool bFound = false;
        const float value = m_onTheFlyValueGetter->GetFloatParameter(i_parameterID, bFound);
        if (bFound)
        {
            return value;
        }
    }
    return StoredOr<float>(m_floatParameters, i_parameterID, 0.0f);
}

std::string_view AnalyticsParameterData::GetParameterType(const std::string& i_parameterID) const
{
    if (m_intParameters && m_intParameters->count(i_parameterID) != 0)
    {
        return kTypeInteger;
    }
    if (m_stringParameters && m_stringParameters->count(i_parameterID) != 0)
    {
        return kTypeString;
    }
    if (m_boolParameters && m_boolParameters->count(i_parameterID) != 0)
    {
        return kTypeBoolean;
    }
    if (m_floatParameters && m_floatParameters->count(i_parameterID) != 0)
    {
        return kTypeFloat;
    }
    return kTypeNotFound;
}

namespace
{
// When the map holds the identifier: its value from the on-the-fly getter if that knows it, else the stored one.
template <class Map, class V>
bool TakeValue(const std::optional<Map>& i_map, const std::shared_ptr<IAnalyticsParameterValueGetter>& i_getter,
               V (IAnalyticsParameterValueGetter::*i_get)(const std::string&, bool&), const std::string& i_parameterID,
               Brisko::Services::Analytics::AnalyticsValue& o_value)
{
    if (!i_map)
    {
        return false;
    }
    const auto found = i_map->find(i_parameterID);
    if (found == i_map->end())
    {
        return false;
    }
    if (i_getter)
    {
        bool bFound = false;
        V value = ((*i_getter).*i_get)(i_parameterID, bFound);
        if (bFound)
        {
            o_value = std::move(value);
            return true;
        }
    }
    o_value = found->second;
    return true;
}
} // namespace

Brisko::Services::Analytics::AnalyticsValue AnalyticsParameterData::GetValue(const std::string& i_parameterID) const
{
    using Getter = IAnalyticsParameterValueGetter;
    Brisko::Services::Analytics::AnalyticsValue value;
    TakeValue(m_intParameters, m_onTheFlyValueGetter, &Getter::GetIntegerParameter, i_parameterID, value) ||
        TakeValue(m_stringParameters, m_onTheFlyValueGetter, &Getter::GetStringParameter, i_parameterID, value) ||
        TakeValue(m_boolParameters, m_onTheFlyValueGetter, &Getter::GetBooleanParameter, i_parameterID, value) ||
        TakeValue(m_floatParameters, m_onTheFlyValueGetter, &Getter::GetFloatParameter, i_parameterID, value);
    return value;
}

const AnalyticsParameter* AnalyticsParameterData::ParameterData(const std::string& i_parameterID) const
{
    const auto found = m_parameterIndex.find(i_parameterID);
    if (found == m_parameterIndex.end() || !m_parameterStructureData)
    {
        return nullptr;
    }
    return &m_parameterStructureData->Parameters()[found->second];
}

const AnalyticsParameter* AnalyticsParameterData::ParameterData(std::size_t i_index) const
{
    if (!m_parameterStructureData || i_index >= m_parameterStructureData->Parameters().size())
    {
        return nullptr;
    }
    return &m_parameterStructureData->Parameters()[i_index];
}

bool AnalyticsParameterData::Save()
{
    if (DeviceStorageManager::AreWritesBanned() || !m_parameterStructureData)
    {
        return false;
    }
    const std::string path = engine::Files::Combine(engine::DataFolder::Path(), kSaveFileName);
    if (!engine::Files::CreateDirectories(engine::DataFolder::Path()) ||
        !engine::Files::WriteAtomicText(path, engine::xml::ToXml(*m_parameterStructureData)))
    {
        BriskoLogger::LogErrorFmt(GetID(), "The parameter catalogue could not be written: {0}",
                                  engine::Files::LastError());
        return false;
    }
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Write);
    return true;
}
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
