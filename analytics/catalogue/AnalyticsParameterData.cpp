/*
 * Keeps the current value of each declared analytics parameter and answers reads by identifier.
 * Load parses the catalogue text and creates, per identifier, one optional slot for each declared
 * type, holding that type's zero or empty value; the setters can then change existing slots but
 * not create them. Reads ask the on-the-fly getter first and fall back to the slot. GetValue and
 * ReadValue pick the type themselves, in the same order as GetParameterType, so the three must be
 * changed together. Before Load there are no slots, and the setters return false.
 */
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

namespace
{
// Main thread only, like the stores themselves.
std::uint64_t s_lastLoadStamp = 0;

// Fills the slot only if it is empty. Load takes a false result as the sign that the same
// identifier was already declared with the same type.
template <class V>
bool AddSlot(std::optional<V>& io_slot, V i_value)
{
    if (io_slot)
    {
        return false;
    }
    io_slot = std::move(i_value);
    return true;
}
} // namespace

// Starts over: values set earlier are lost and the new getter replaces the old one, even when it
// is null. While reads are banned, the old values and the old getter stay in place.
void AnalyticsParameterData::Load(std::shared_ptr<IAnalyticsParameterValueGetter> i_onTheFlyValueGetter)
{
    if (DeviceStorageManager::AreReadsBanned())
    {
        return;
    }
    m_onTheFlyValueGetter = std::move(i_onTheFlyValueGetter);
    m_slots.clear();
    // The counter is shared by all stores, so no two loads get the same stamp, whichever store
    // they belong to. If one store loads, then a second, then the first again, the stamps are 1, 2
    // and 3; 0 is not handed out.
    m_loadStamp = ++s_lastLoadStamp;
    // Set before the text is read, so a failed read still counts as loaded, but with no slots.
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
            // A new entry takes the position of the identifier's first parameter.
            const auto [entry, bNew] = m_slots.try_emplace(parameter.m_identifier);
            // One identifier may be declared under several types, and its entries share one Slots.
            // With X as a string at position 0 and X as an integer at position 1, both slots are
            // filled and the catalogue index stays 0.
            Slots& slots = entry->second;
            if (bNew)
            {
                slots.m_catalogueIndex = index;
            }
            // Stays true for a type that matches none of the four names. Such a parameter gets an
            // entry without a filled slot, so it can be found but not set, and its type reads as
            // kTypeNotFound.
            bool bAdded = true;
            if (parameter.m_type == kTypeBoolean)
            {
                bAdded = AddSlot(slots.m_bool, false);
            }
            else if (parameter.m_type == kTypeInteger)
            {
                bAdded = AddSlot(slots.m_int, 0);
            }
            else if (parameter.m_type == kTypeString)
            {
                bAdded = AddSlot(slots.m_string, std::string());
            }
            else if (parameter.m_type == kTypeFloat)
            {
                bAdded = AddSlot(slots.m_float, 0.0f);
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

const AnalyticsParameterData::Slots* AnalyticsParameterData::FindSlots(std::string_view i_parameterID) const
{
    const auto found = m_slots.find(i_parameterID);
    return found == m_slots.end() ? nullptr : &found->second;
}

// The member pointer chooses which typed slot to write. An empty slot means the catalogue did not
// declare that type, so it is refused rather than filled, which keeps the types fixed between
// loads.
template <class V>
bool AnalyticsParameterData::SetSlot(std::optional<V> Slots::*i_slot, std::string_view i_parameterID, V i_value)
{
    const auto found = m_slots.find(i_parameterID);
    if (found == m_slots.end() || !(found->second.*i_slot))
    {
        return false;
    }
    *(found->second.*i_slot) = std::move(i_value);
    return true;
}

bool AnalyticsParameterData::SetIntegerParameter(std::string_view i_parameterID, std::int32_t i_value)
{
    return SetSlot(&Slots::m_int, i_parameterID, i_value);
}

bool AnalyticsParameterData::SetStringParameter(std::string_view i_parameterID, std::string i_value)
{
    return SetSlot(&Slots::m_string, i_parameterID, std::move(i_value));
}

bool AnalyticsParameterData::SetBooleanParameter(std::string_view i_parameterID, bool i_value)
{
    return SetSlot(&Slots::m_bool, i_parameterID, i_value);
}

bool AnalyticsParameterData::SetFloatParameter(std::string_view i_parameterID, float i_value)
{
    return SetSlot(&Slots::m_float, i_parameterID, i_value);
}

namespace
{
// The on-the-fly getter's answer when it knows the identifier, else the stored value, else the default.
template <class V>
V LiveOrStored(const std::shared_ptr<IAnalyticsParameterValueGetter>& i_getter,
               V (IAnalyticsParameterValueGetter::*i_get)(const std::string&, bool&), const std::string& i_parameterID,
               const std::optional<V>* i_stored, V i_default)
{
    // The getter is asked even for identifiers the catalogue does not declare. Its return value
    // counts only when it sets bFound, so a live 0 or false is still a valid answer.
    if (i_getter)
    {
        bool bFound = false;
        V value = ((*i_getter).*i_get)(i_parameterID, bFound);
        if (bFound)
        {
            return value;
        }
    }
    // Two different misses end in the default: a null pointer means the identifier is unknown, an
    // empty optional that it is declared under another type only.
    return i_stored != nullptr && *i_stored ? **i_stored : i_default;
}
} // namespace

std::int32_t AnalyticsParameterData::GetIntegerParameter(const std::string& i_parameterID) const
{
    const Slots* slots = FindSlots(i_parameterID);
    // Here -1 stands for no integer slot; a declared integer that was never set gives 0.
    return LiveOrStored<std::int32_t>(m_onTheFlyValueGetter, &IAnalyticsParameterValueGetter::GetIntegerParameter,
                                      i_parameterID, slots != nullptr ? &slots->m_int : nullptr, -1);
}

std::string AnalyticsParameterData::GetStringParameter(const std::string& i_parameterID) const
{
    const Slots* slots = FindSlots(i_parameterID);
    return LiveOrStored<std::string>(m_onTheFlyValueGetter, &IAnalyticsParameterValueGetter::GetStringParameter,
                                     i_parameterID, slots != nullptr ? &slots->m_string : nullptr, std::string());
}

bool AnalyticsParameterData::GetBooleanParameter(const std::string& i_parameterID) const
{
    const Slots* slots = FindSlots(i_parameterID);
    return LiveOrStored<bool>(m_onTheFlyValueGetter, &IAnalyticsParameterValueGetter::GetBooleanParameter,
                              i_parameterID, slots != nullptr ? &slots->m_bool : nullptr, false);
}

float AnalyticsParameterData::GetFloatParameter(const std::string& i_parameterID) const
{
    const Slots* slots = FindSlots(i_parameterID);
    return LiveOrStored<float>(m_onTheFlyValueGetter, &IAnalyticsParameterValueGetter::GetFloatParameter, i_parameterID,
                               slots != nullptr ? &slots->m_float : nullptr, 0.0f);
}

// Goes by the filled slots alone, without asking the getter. With several types declared the first
// in the order integer, string, boolean, float wins, so an identifier declared as both float and
// string reports string.
std::string_view AnalyticsParameterData::GetParameterType(const std::string& i_parameterID) const
{
    const Slots* slots = FindSlots(i_parameterID);
    if (slots == nullptr)
    {
        return kTypeNotFound;
    }
    if (slots->m_int)
    {
        return kTypeInteger;
    }
    if (slots->m_string)
    {
        return kTypeString;
    }
    if (slots->m_bool)
    {
        return kTypeBoolean;
    }
    return slots->m_float ? kTypeFloat : kTypeNotFound;
}

// An identifier without an entry leaves the value as constructed, and the getter is not asked,
// unlike in the typed getters.
Brisko::Services::Analytics::AnalyticsValue AnalyticsParameterData::GetValue(const std::string& i_parameterID) const
{
    Brisko::Services::Analytics::AnalyticsValue value;
    if (const Slots* slots = FindSlots(i_parameterID))
    {
        ReadValue(*slots, i_parameterID, value);
    }
    return value;
}

// Takes slots the caller has already found, which saves a second lookup. Every branch writes
// o_value, so a value object can be reused from one parameter to the next.
void AnalyticsParameterData::ReadValue(const Slots& i_slots, const std::string& i_parameterID,
                                       Brisko::Services::Analytics::AnalyticsValue& o_value) const
{
    using Getter = IAnalyticsParameterValueGetter;
    // The type GetParameterType names, read as its typed getter reads it.
    if (i_slots.m_int)
    {
        // The slot is known to be filled in this branch, so the final 0 is never returned as a
        // default.
        o_value = LiveOrStored(m_onTheFlyValueGetter, &Getter::GetIntegerParameter, i_parameterID, &i_slots.m_int, 0);
    }
    else if (i_slots.m_string)
    {
        // Written in place, so a stored text is copied once.
        std::string& text = o_value.emplace<std::string>();
        bool bFound = false;
        if (m_onTheFlyValueGetter)
        {
            text = m_onTheFlyValueGetter->GetStringParameter(i_parameterID, bFound);
        }
        // Replaces whatever text the getter returned without claiming the identifier.
        if (!bFound)
        {
            text = *i_slots.m_string;
        }
    }
    else if (i_slots.m_bool)
    {
        o_value =
            LiveOrStored(m_onTheFlyValueGetter, &Getter::GetBooleanParameter, i_parameterID, &i_slots.m_bool, false);
    }
    else if (i_slots.m_float)
    {
        o_value =
            LiveOrStored(m_onTheFlyValueGetter, &Getter::GetFloatParameter, i_parameterID, &i_slots.m_float, 0.0f);
    }
    else
    {
        // Clears what a reused o_value held before, so the previous parameter's value is not taken
        // for this one.
        o_value = std::monostate();
    }
}

// For an identifier declared more than once this gives its first entry. The pointer leads into the
// loaded catalogue, so it must not be kept across a Load.
const AnalyticsParameter* AnalyticsParameterData::ParameterData(const std::string& i_parameterID) const
{
    const Slots* slots = FindSlots(i_parameterID);
    return slots != nullptr ? ParameterOf(*slots) : nullptr;
}

const AnalyticsParameter* AnalyticsParameterData::ParameterOf(const Slots& i_slots) const
{
    if (!m_parameterStructureData)
    {
        return nullptr;
    }
    // The index needs no range check: Load took it from this same list and replaces slots and list
    // together.
    return &m_parameterStructureData->Parameters()[i_slots.m_catalogueIndex];
}

// Access by position also reaches repeated entries. With X at positions 0 and 1, position 1 gives
// the second entry, while the identifier gives the first.
const AnalyticsParameter* AnalyticsParameterData::ParameterData(std::size_t i_index) const
{
    if (!m_parameterStructureData || i_index >= m_parameterStructureData->Parameters().size())
    {
        return nullptr;
    }
    return &m_parameterStructureData->Parameters()[i_index];
}

// Writes the catalogue as it was read. Values given to the setters live in the slots and are not
// part of the saved text.
bool AnalyticsParameterData::Save()
{
    if (DeviceStorageManager::AreWritesBanned() || !m_parameterStructureData)
    {
        return false;
    }
    const std::string path = engine::Files::Combine(engine::DataFolder::Path(), kSaveFileName);
    // Creating the folder comes first, and its failure skips the write, so the logged error
    // belongs to the step that failed.
    if (!engine::Files::CreateDirectories(engine::DataFolder::Path()) ||
        !engine::Files::WriteAtomicText(path, engine::xml::ToXml(*m_parameterStructureData)))
    {
        BriskoLogger::LogErrorFmt(GetID(), "The parameter catalogue could not be written: {0}",
                                  engine::Files::LastError());
        return false;
    }
    // Reported only after a successful write; the failing paths return earlier.
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Write);
    return true;
}
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
