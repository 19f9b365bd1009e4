#pragma once

#include "analytics/catalogue/AnalyticsCatalogueXml.h"
#include "analytics/catalogue/IAnalyticsParameterValueGetter.h"
#include "analytics/service/AnalyticsDictionary.h"
#include "core/storage/DeviceStorageTypes.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/Services.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Quellmoor::Services::Analytics::AnalyticsWrap2
{
// The parameter catalogue and the stored parameter values: one typed slot per catalogue parameter.
// Reads ask the live getter first, then the slot, then give the type's default (-1, "", false, 0).
// Published as Instance on creation; unloaded until Load.
class AnalyticsParameterData : public engine::Component, public Brisko::Toolbox::DeviceStorage::IDeviceStorageUser
{
    ENGINE_COMPONENT(AnalyticsParameterData, "Quellmoor.Services.Analytics.AnalyticsWrap2.AnalyticsParameterData")

public:
    static constexpr const char* kTypeInteger = "INTEGER";
    static constexpr const char* kTypeString = "STRING";
    static constexpr const char* kTypeBoolean = "BOOLEAN";
    static constexpr const char* kTypeFloat = "FLOAT";
    static constexpr const char* kTypeNotFound = "NOT FOUND";
    static constexpr const char* kSaveFileName = "parameterstructure.xml";
    // The shipped catalogue among the resources.
    static constexpr const char* kDefaultResourceName = "AnalyticsParameterCatalogue";

    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    static AnalyticsParameterData* Instance() { return engine::Published<AnalyticsParameterData>(); }

    // Set on the scene: the catalogue text.
    void SetParametersStructureXML(std::string i_xml) { m_parametersStructureXML = std::move(i_xml); }

    // Reads the catalogue and makes the slots; nothing while storage reads are banned. A text that does
    // not read leaves four empty maps; a repeated identifier in one map keeps the first slot (logged).
    void Load(std::shared_ptr<IAnalyticsParameterValueGetter> i_onTheFlyValueGetter);
    [[nodiscard]] bool IsLoaded() const { return m_bLoaded; }

    // Store the value when the identifier has a slot of that type; true when stored.
    bool SetIntegerParameter(std::string_view i_parameterID, std::int32_t i_value);
    bool SetStringParameter(std::string_view i_parameterID, std::string i_value);
    bool SetBooleanParameter(std::string_view i_parameterID, bool i_value);
    bool SetFloatParameter(std::string_view i_parameterID, float i_value);

    [[nodiscard]] std::int32_t GetIntegerParameter(const std::string& i_parameterID) const;
    [[nodiscard]] std::string GetStringParameter(const std::string& i_parameterID) const;
    [[nodiscard]] bool GetBooleanParameter(const std::string& i_parameterID) const;
    [[nodiscard]] float GetFloatParameter(const std::string& i_parameterID) const;
    // The type of the map holding the identifier, tested INTEGER, STRING, BOOLEAN, FLOAT; else "NOT FOUND".
    [[nodiscard]] std::string_view GetParameterType(const std::string& i_parameterID) const;
    // The Get*Parameter value of the type GetParameterType names, in one look-up; empty when not found.
    [[nodiscard]] Brisko::Services::Analytics::AnalyticsValue GetValue(const std::string& i_parameterID) const;

    // The first catalogue parameter with the identifier, or null.
    [[nodiscard]] const AnalyticsParameter* ParameterData(const std::string& i_parameterID) const;
    // The parameter at that catalogue position, or null outside the list.
    [[nodiscard]] const AnalyticsParameter* ParameterData(std::size_t i_index) const;

    // Writes the loaded catalogue to the data folder; false while writes are banned or on failure.
    bool Save();

    std::string GetID() const override { return "AnalyticsParameterData"; }

    // Everything the store holds for one identifier: the catalogue position of its first parameter and a
    // slot per type it is declared with (an identifier may be declared under several types).
    struct Slots
    {
        std::size_t m_catalogueIndex = 0;
        std::optional<std::int32_t> m_int;
        std::optional<std::string> m_string;
        std::optional<bool> m_bool;
        std::optional<float> m_float;
    };

    // The slots of an identifier, or null. The pointer stays valid until the next Load; LoadStamp tells
    // whether one has happened since.
    [[nodiscard]] const Slots* FindSlots(std::string_view i_parameterID) const;
    // Sets o_value to GetValue of the identifier whose slots FindSlots found, without the look-up.
    void ReadValue(const Slots& i_slots, const std::string& i_parameterID,
                   Brisko::Services::Analytics::AnalyticsValue& o_value) const;
    // ParameterData for slots found by FindSlots.
    [[nodiscard]] const AnalyticsParameter* ParameterOf(const Slots& i_slots) const;
    // Distinct for every Load of every store of the process; 0 before the first.
    [[nodiscard]] std::uint64_t LoadStamp() const { return m_loadStamp; }

protected:
    void Awake() override;

private:
    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view i_text) const { return std::hash<std::string_view>{}(i_text); }
    };

    template <class V>
    bool SetSlot(std::optional<V> Slots::*i_slot, std::string_view i_parameterID, V i_value);

    engine::ServiceToken m_publication;

    std::string m_parametersStructureXML;
    std::optional<AnalyticsParameterStructure> m_parameterStructureData;
    std::shared_ptr<IAnalyticsParameterValueGetter> m_onTheFlyValueGetter;
    // One entry per catalogue identifier: one hash look-up answers every read and write.
    std::unordered_map<std::string, Slots, TextHash, std::equal_to<>> m_slots;
    std::uint64_t m_loadStamp = 0;
    bool m_bLoaded = false;
};
} // namespace Quellmoor::Services::Analytics::AnalyticsWrap2
