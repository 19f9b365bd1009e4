#pragma once

#include "shell/devtools/DevToolsBuild.h"

#if SKILLET_DEV_TOOLS

#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/ObjectRef.h"
#include "engine/ui/Controls.h"
#include "engine/ui/Widgets.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quellmoor::Features::DevToolsNS
{
namespace DevTweakables
{
enum class DevTweakType
{
    GameSpeed = 0,
    ShowFPS = 1,
    CoreDebug = 2,
    AllOnscreenDebug = 3,
    DevMenuPausesGame = 4,
};

// A tweakable enumeration's value names in declaration order.
using DevEnumType = std::vector<std::string>;

// Shows one tweakable: bool objects, or a slider with its value label.
class DevOptionButton : public engine::Component
{
    ENGINE_COMPONENT(DevOptionButton, "Quellmoor.Features.DevToolsNS.DevTweakables.DevOptionButton")

public:
    DevOptionButton() = default;
    DevOptionButton(const DevOptionButton&) = delete;
    DevOptionButton& operator=(const DevOptionButton&) = delete;

    engine::ObjectRef<engine::Text> m_lblName;
    engine::ObjectRef<engine::Text> m_lblValue;
    engine::ObjectRef<engine::GameObject> m_boolOnObject;
    engine::ObjectRef<engine::GameObject> m_boolOffObject;
    engine::ObjectRef<engine::Slider> m_slider;
    DevEnumType m_enumType;

    engine::Slider* GetSlider() const { return m_slider.Get(); }
    void SetNameText(const std::string& i_name);
    void SetBoolValue(bool i_b);
    void SetupIntValue(int i_min, int i_max, int i_value);
    void SetupFloatValue(float i_min, float i_max, float i_value);
    // The slider runs over the values, leaving out a last "Noof" count entry.
    void SetupEnumValue(const DevEnumType& i_type, const std::string& i_default);
    void SetIntValue(int i_value);
    void SetFloatValue(float i_value);
    // An absent value puts the slider at the first position.
    void SetEnumValue(const std::string& i_value);

private:
    enum class EKind
    {
        Int,
        Float,
        Enum,
    };
    void Listen(EKind i_eKind);
    void RefreshValueLabel(EKind i_eKind);

    std::vector<engine::Subscription> m_valueHandlers;
};

struct DevBool
{
    DevTweakType m_name = DevTweakType::GameSpeed;
    bool m_value = false;
    engine::ObjectRef<DevOptionButton> m_button;
};
struct DevInt
{
    DevTweakType m_name = DevTweakType::GameSpeed;
    int m_value = 0;
    int m_minValue = 0;
    int m_maxValue = 0;
    engine::ObjectRef<DevOptionButton> m_button;
};
struct DevFloat
{
    DevTweakType m_name = DevTweakType::GameSpeed;
    float m_value = 0.0f;
    float m_minValue = 0.0f;
    float m_maxValue = 0.0f;
    engine::ObjectRef<DevOptionButton> m_button;
};
struct DevEnum
{
    DevTweakType m_name = DevTweakType::GameSpeed;
    DevEnumType m_enumType;
    std::string m_value;
    std::string m_defaultValue;
    engine::ObjectRef<DevOptionButton> m_button;
};

// Tweakable values by name; the first entry of a name answers. Missing entries read false, 0 or ""
// and ignore writes.
class DevTweakablesManager : public engine::Component
{
    ENGINE_COMPONENT(DevTweakablesManager, "Quellmoor.Features.DevToolsNS.DevTweakables.DevTweakablesManager")

public:
    std::vector<DevBool> m_devBools;
    std::vector<DevInt> m_devInts;
    std::vector<DevFloat> m_devFloats;
    std::vector<DevEnum> m_devEnums;

    void Init() {}
    bool GetDevBool(DevTweakType i_name);
    int GetDevInt(DevTweakType i_name);
    float GetDevFloat(DevTweakType i_name);
    std::string GetDevEnum(DevTweakType i_name);
    void SetDevBool(DevTweakType i_name, bool i_value);
    void SetDevInt(DevTweakType i_name, int i_value);
    void SetDevFloat(DevTweakType i_name, float i_value);
    void SetDevEnum(DevTweakType i_name, const std::string& i_value);
    DevBool* FindDevBool(DevTweakType i_name);
    DevInt* FindDevInt(DevTweakType i_name);
    DevFloat* FindDevFloat(DevTweakType i_name);
    DevEnum* FindDevEnum(DevTweakType i_name);
};
} // namespace DevTweakables

namespace DevInput
{
// A text prompt over the selected button.
class DevInputManager : public engine::Component
{
    ENGINE_COMPONENT(DevInputManager, "Quellmoor.Features.DevToolsNS.DevInput.DevInputManager")

public:
    using Callback = std::function<void(const std::string&)>;

    engine::ObjectRef<engine::GameObject> m_inputFieldRoot;
    engine::ObjectRef<engine::Text> m_inputFieldTitleText;
    engine::ObjectRef<engine::InputField> m_inputField;

    void Init() {}
    void Start() override;
    bool IsCurrentlyWaitingForUserInput() const;
    // Shows the prompt titled with the selected button's name; at the end of the edit writes the
    // name and the text into the button's label and answers the text. Nothing without a selected
    // object or an input field.
    void PromptUserForStringInput(const std::string& i_title, Callback i_callback);
    // Answers "" at the end of each edit and stays open.
    void PromptUserForBoolAssociatedString(const std::string& i_title, Callback i_callback);

private:
    engine::GameObject* Open();

    std::optional<engine::Subscription> m_endEdit;
};
} // namespace DevInput

namespace DevInfo
{
// Shows the screen size and safe area and anchors a rectangle to the safe area.
class DevSafeArea : public engine::Component
{
    ENGINE_COMPONENT(DevSafeArea, "Quellmoor.Features.DevToolsNS.DevInfo.DevSafeArea")

public:
    // The parent canvas's pixel size.
    float m_canvasWidth = 0.0f;
    float m_canvasHeight = 0.0f;
    engine::ObjectRef<engine::GameObject> m_safeArea;
    engine::ObjectRef<engine::Text> m_screenSizeText;
    engine::ObjectRef<engine::Text> m_screenSafeAreaText;

    void Update() override;
    void ApplySafeArea();
    // The anchors of the last refresh: minimum x, y, maximum x, y.
    const std::array<float, 4>& Anchors() const { return m_anchors; }

private:
    void UpdateSafeArea();

    std::array<float, 4> m_anchors{};
    std::optional<std::array<float, 4>> m_lastSafeArea;
};

class DevInfoManager : public engine::Component
{
    ENGINE_COMPONENT(DevInfoManager, "Quellmoor.Features.DevToolsNS.DevInfo.DevInfoManager")

public:
    void Init() {}
    void ToggleDisplayAllOnScreenDebugInfo() {}
};
} // namespace DevInfo

namespace DevMenus
{
class DevMenusManager : public engine::Component
{
    ENGINE_COMPONENT(DevMenusManager, "Quellmoor.Features.DevToolsNS.DevMenus.DevMenusManager")

public:
    void Init() {}
    void OpenRootMenu() {}
    void CloseCurrentMenu() {}
};
} // namespace DevMenus

namespace DevFunctions
{
class DevFunctionsManager : public engine::Component
{
    ENGINE_COMPONENT(DevFunctionsManager, "Quellmoor.Features.DevToolsNS.DevFunctions.DevFunctionsManager")

public:
    void Init() { m_bInitialised = true; }
    bool IsInitialised() const { return m_bInitialised; }

private:
    bool m_bInitialised = false;
};
} // namespace DevFunctions

// The panel's root with its sub-managers; nothing opens it.
class DevTools : public engine::Component
{
    ENGINE_COMPONENT(DevTools, "Quellmoor.Features.DevToolsNS.DevTools")

public:
    static constexpr std::string_view kSceneName = "DevTools";
    // Registers the scene "DevTools": the root with its sub-managers and the safe-area inspector.
    static void RegisterScene();

    engine::ObjectRef<DevTweakables::DevTweakablesManager> m_devTweakablesMang;
    engine::ObjectRef<DevMenus::DevMenusManager> m_devMenusMang;
    engine::ObjectRef<DevInfo::DevInfoManager> m_devInfoMang;
    engine::ObjectRef<DevInput::DevInputManager> m_devInputMang;
    bool m_bOpenDevMenuUsingDKeyboardKey = true;
    bool m_bOpenDevMenuUsingTriPointTouch = true;
};

} // namespace Quellmoor::Features::DevToolsNS

#endif
