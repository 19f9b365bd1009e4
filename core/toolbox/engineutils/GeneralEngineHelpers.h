#pragma once

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Brisko::Toolbox::EngineUtils
{
// Null-safe helpers: each does nothing, or answers false or null, for a null or destroyed
// argument.
class GeneralEngineHelpers
{
public:
    static void Enable(const engine::ObjectRef<engine::Component>& i_component, bool i_enable);
    static void EnableObject(const engine::ObjectRef<engine::Component>& i_component, bool i_active);
    static void Enable(const engine::ObjectRef<engine::GameObject>& i_object, bool i_active);
    static void EnableObject(engine::Transform* i_transform, bool i_active);
    static void Enable(const std::vector<engine::ObjectRef<engine::Component>>* i_components, bool i_enable);
    static void Enable(const std::vector<engine::ObjectRef<engine::GameObject>>* i_objects, bool i_active);

    [[nodiscard]] static bool IsEnabled(const engine::ObjectRef<engine::Component>& i_component);
    // The object's own active flag, not the hierarchy's.
    [[nodiscard]] static bool IsEnabled(const engine::ObjectRef<engine::GameObject>& i_object);

    static void ToggleEnable(const engine::ObjectRef<engine::Component>& i_component);
    static void ToggleEnable(const engine::ObjectRef<engine::GameObject>& i_object);

    // The object's layout rectangle, or null when it has none.
    [[nodiscard]] static engine::RectTransform* GetTransform(const engine::ObjectRef<engine::GameObject>& i_object);

    // <= 99999 or negative: plain digits; below a million: whole thousands "nK"; below a
    // thousand million: "x.xxM"; above: "x.xxB" (two decimals, halves away from zero).
    [[nodiscard]] static std::string FormatNumber(std::int64_t i_number);
};
} // namespace Brisko::Toolbox::EngineUtils
