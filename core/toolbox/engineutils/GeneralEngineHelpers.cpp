/*
 * Switches components and game objects on or off through references that may no longer lead to an
 * object, and shortens large numbers for display. The list and toggle forms end in the single-item
 * Enable overloads, which do nothing when the reference yields null. FormatNumber picks a size
 * band and leaves the rounding of millions and billions to TwoDecimals.
 */
#include "core/toolbox/engineutils/GeneralEngineHelpers.h"

#include <string>

namespace Brisko::Toolbox::EngineUtils
{
namespace
{
// n / i_divisor with two decimals, halves away from zero, in integer arithmetic.
std::string TwoDecimals(std::int64_t i_number, std::int64_t i_divisor)
{
    // The divisor must be at least 100, or this unit is zero and the division below fails. For
    // 1234567 and 1000000 the unit is 10000: the quotient is 123, the remainder 4567 is under
    // half, and the result is "1.23".
    const std::int64_t hundredthUnit = i_divisor / 100;
    // Quotient and remainder separately, so the largest inputs cannot overflow.
    const std::int64_t hundredths =
        i_number / hundredthUnit + ((i_number % hundredthUnit) * 2 >= hundredthUnit ? 1 : 0);
    // A fraction below 10 needs a leading zero: 105 hundredths must read "1.05", not "1.5".
    const std::int64_t fraction = hundredths % 100;
    return std::to_string(hundredths / 100) + (fraction < 10 ? ".0" : ".") + std::to_string(fraction);
}
} // namespace

void GeneralEngineHelpers::Enable(const engine::ObjectRef<engine::Component>& i_component, bool i_enable)
{
    if (engine::Component* component = i_component.Get())
    {
        component->SetEnabled(i_enable);
    }
}

// Acts on the game object that owns the component, whereas Enable changes only the component
// itself.
void GeneralEngineHelpers::EnableObject(const engine::ObjectRef<engine::Component>& i_component, bool i_active)
{
    if (engine::Component* component = i_component.Get())
    {
        component->gameObject().SetActive(i_active);
    }
}

void GeneralEngineHelpers::Enable(const engine::ObjectRef<engine::GameObject>& i_object, bool i_active)
{
    if (engine::GameObject* object = i_object.Get())
    {
        object->SetActive(i_active);
    }
}

// Takes a raw pointer, so only null is caught; the transform must still exist.
void GeneralEngineHelpers::EnableObject(engine::Transform* i_transform, bool i_active)
{
    if (i_transform != nullptr)
    {
        i_transform->gameObject().SetActive(i_active);
    }
}

// A null list counts as empty, and an entry that yields no component is skipped without stopping
// the rest.
void GeneralEngineHelpers::Enable(const std::vector<engine::ObjectRef<engine::Component>>* i_components, bool i_enable)
{
    if (i_components == nullptr)
    {
        return;
    }
    for (const auto& component : *i_components)
    {
        Enable(component, i_enable);
    }
}

void GeneralEngineHelpers::Enable(const std::vector<engine::ObjectRef<engine::GameObject>>* i_objects, bool i_active)
{
    if (i_objects == nullptr)
    {
        return;
    }
    for (const auto& object : *i_objects)
    {
        Enable(object, i_active);
    }
}

bool GeneralEngineHelpers::IsEnabled(const engine::ObjectRef<engine::Component>& i_component)
{
    const engine::Component* component = i_component.Get();
    return component != nullptr && component->enabled();
}

bool GeneralEngineHelpers::IsEnabled(const engine::ObjectRef<engine::GameObject>& i_object)
{
    const engine::GameObject* object = i_object.Get();
    return object != nullptr && object->activeSelf();
}

// IsEnabled also answers false for a missing component, so the reference is checked first to keep
// that case from being taken as "off".
void GeneralEngineHelpers::ToggleEnable(const engine::ObjectRef<engine::Component>& i_component)
{
    if (i_component.IsAlive())
    {
        Enable(i_component, !IsEnabled(i_component));
    }
}

void GeneralEngineHelpers::ToggleEnable(const engine::ObjectRef<engine::GameObject>& i_object)
{
    if (i_object.IsAlive())
    {
        Enable(i_object, !IsEnabled(i_object));
    }
}

engine::RectTransform* GeneralEngineHelpers::GetTransform(const engine::ObjectRef<engine::GameObject>& i_object)
{
    engine::GameObject* object = i_object.Get();
    return object != nullptr ? object->GetComponent<engine::RectTransform>() : nullptr;
}

std::string GeneralEngineHelpers::FormatNumber(std::int64_t i_number)
{
    // Negative numbers of any size end here and are printed in full, so TwoDecimals receives only
    // positive values.
    if (i_number <= 99999)
    {
        return std::to_string(i_number);
    }
    if (i_number < 1000000)
    {
        // Thousands are cut, not rounded: 100000 gives "100K" and 999999 gives "999K".
        return std::to_string(i_number / 1000) + "K";
    }
    if (i_number < 1000000000)
    {
        return TwoDecimals(i_number, 1000000) + "M";
    }
    // Keeps two decimals even when they are zeros: 1500000000 gives "1.50B".
    return TwoDecimals(i_number, 1000000000) + "B";
}
} // namespace Brisko::Toolbox::EngineUtils
