/*
 * Implements the development tools scene, compiled only when SKILLET_DEV_TOOLS is set.
 * RegisterScene supplies a builder that puts the manager components on one root object. Tweak
 * values live in one list per type, looked up by name, and a setter updates both the entry and the
 * button that shows it. A button's slider redraws its label through a change handler. Text prompts
 * belong to the selected UI object and report through a callback when editing ends, and the safe
 * area display refreshes itself while it is shown.
 */
#include "shell/devtools/DevTools.h"

#if SKILLET_DEV_TOOLS

#include "engine/device/Screen.h"
#include "engine/object/SceneManager.h"
#include "engine/text/Format.h"
#include "engine/text/Invariant.h"
#include "engine/ui/UiSelection.h"

#include <algorithm>
#include <cmath>

namespace Quellmoor::Features::DevToolsNS
{
namespace DevTweakables
{
namespace
{
// Linear search; with duplicate names the first entry wins. The pointer refers into the vector, so
// it holds only until the list is resized.
template <class Entry>
Entry* FindFirst(std::vector<Entry>& io_entries, DevTweakType i_name)
{
    const auto it = std::find_if(io_entries.begin(), io_entries.end(),
                                 [i_name](const Entry& i_entry) { return i_entry.m_name == i_name; });
    return it == io_entries.end() ? nullptr : &*it;
}

int RoundedPosition(float i_fValue)
{
    // Follows the current rounding mode, by default to nearest with ties to even: 2.5 gives 2 and
    // 3.5 gives 4. A bare cast would turn 1.9999 into 1.
    return static_cast<int>(std::nearbyint(i_fValue));
}
} // namespace

void DevOptionButton::SetNameText(const std::string& i_name)
{
    if (engine::Text* label = m_lblName.Get())
    {
        label->SetText(i_name);
    }
}

// The two objects get opposite states, so with both present one is shown at a time; either may be
// missing.
void DevOptionButton::SetBoolValue(bool i_b)
{
    if (engine::GameObject* on = m_boolOnObject.Get())
    {
        on->SetActive(i_b);
    }
    if (engine::GameObject* off = m_boolOffObject.Get())
    {
        off->SetActive(!i_b);
    }
}

// The handler redraws the label and nothing else; it does not write the slider position to a tweak
// entry. Handlers add up in m_valueHandlers, so one Setup call per button keeps a single kind
// writing the label.
void DevOptionButton::Listen(EKind i_eKind)
{
    if (engine::Slider* slider = m_slider.Get())
    {
        m_valueHandlers.push_back(
            slider->onValueChanged.Subscribe([this, i_eKind](float) { RefreshValueLabel(i_eKind); }));
    }
}

void DevOptionButton::RefreshValueLabel(EKind i_eKind)
{
    engine::Slider* slider = m_slider.Get();
    engine::Text* label = m_lblValue.Get();
    // With either part gone there is nothing to read or nowhere to write.
    if (slider == nullptr || label == nullptr)
    {
        return;
    }
    switch (i_eKind)
    {
    case EKind::Int:
        label->SetText(engine::text::ToString(RoundedPosition(slider->value())));
        break;
    case EKind::Float:
        label->SetText(engine::text::Format("{0:n3}", slider->value()));
        break;
    case EKind::Enum:
    {
        const int position = RoundedPosition(slider->value());
        // Testing for a negative position first keeps the cast to size_t from turning it into a
        // huge one. A position without a name, as with an empty type, clears the label.
        const bool inRange = position >= 0 && static_cast<std::size_t>(position) < m_enumType.size();
        label->SetText(inRange ? m_enumType[static_cast<std::size_t>(position)] : std::string());
        break;
    }
    }
}

void DevOptionButton::SetupIntValue(int i_min, int i_max, int i_value)
{
    if (engine::Slider* slider = m_slider.Get())
    {
        slider->SetWholeNumbers(true);
        slider->SetMinValue(static_cast<float>(i_min));
        slider->SetMaxValue(static_cast<float>(i_max));
        slider->SetValue(static_cast<float>(i_value));
    }
    // Subscribed after the initial value is set, so this handler does not see that change; the
    // explicit refresh draws the first text.
    Listen(EKind::Int);
    RefreshValueLabel(EKind::Int);
}

void DevOptionButton::SetupFloatValue(float i_min, float i_max, float i_value)
{
    if (engine::Slider* slider = m_slider.Get())
    {
        // Off, unlike for ints and enums, so that the slider can rest between whole numbers.
        slider->SetWholeNumbers(false);
        slider->SetMinValue(i_min);
        slider->SetMaxValue(i_max);
        slider->SetValue(i_value);
    }
    Listen(EKind::Float);
    RefreshValueLabel(EKind::Float);
}

void DevOptionButton::SetupEnumValue(const DevEnumType& i_type, const std::string& i_default)
{
    // Stored first because SetEnumValue and RefreshValueLabel look names up in the member, not in
    // the argument.
    m_enumType = i_type;
    const int count = static_cast<int>(i_type.size());
    // A last entry named Noof is kept off the slider. The type {"A", "B", "Noof"} has count 3 and
    // offered 2, so the slider runs from 0 to 1.
    const int offered = !i_type.empty() && i_type.back() == "Noof" ? count - 1 : count;
    if (engine::Slider* slider = m_slider.Get())
    {
        slider->SetWholeNumbers(true);
        slider->SetMinValue(0.0f);
        // An empty type, or one holding just Noof, would give -1 here; the maximum stays at 0
        // instead.
        slider->SetMaxValue(static_cast<float>(std::max(offered - 1, 0)));
        slider->SetValue(0.0f);
    }
    Listen(EKind::Enum);
    SetEnumValue(i_default);
}

void DevOptionButton::SetIntValue(int i_value)
{
    if (engine::Slider* slider = m_slider.Get())
    {
        slider->SetValue(static_cast<float>(i_value));
    }
    // Refreshes directly rather than relying on the change handler, which exists only after a
    // Setup call.
    RefreshValueLabel(EKind::Int);
}

void DevOptionButton::SetFloatValue(float i_value)
{
    if (engine::Slider* slider = m_slider.Get())
    {
        slider->SetValue(i_value);
    }
    RefreshValueLabel(EKind::Float);
}

void DevOptionButton::SetEnumValue(const std::string& i_value)
{
    const auto it = std::find(m_enumType.begin(), m_enumType.end(), i_value);
    // The slider works with positions, so the name is translated to its index. An unknown name
    // falls back to 0, the first entry.
    const auto position = it == m_enumType.end() ? 0 : std::distance(m_enumType.begin(), it);
    if (engine::Slider* slider = m_slider.Get())
    {
        slider->SetValue(static_cast<float>(position));
    }
    RefreshValueLabel(EKind::Enum);
}

bool DevTweakablesManager::GetDevBool(DevTweakType i_name)
{
    const DevBool* entry = FindDevBool(i_name);
    // A name without an entry reads as false, just like a stored false. The other getters likewise
    // give 0, 0.0 or an empty string, so callers cannot tell a missing entry from such a value.
    return entry != nullptr && entry->m_value;
}

int DevTweakablesManager::GetDevInt(DevTweakType i_name)
{
    const DevInt* entry = FindDevInt(i_name);
    return entry != nullptr ? entry->m_value : 0;
}

float DevTweakablesManager::GetDevFloat(DevTweakType i_name)
{
    const DevFloat* entry = FindDevFloat(i_name);
    return entry != nullptr ? entry->m_value : 0.0f;
}

std::string DevTweakablesManager::GetDevEnum(DevTweakType i_name)
{
    const DevEnum* entry = FindDevEnum(i_name);
    return entry != nullptr ? entry->m_value : std::string();
}

void DevTweakablesManager::SetDevBool(DevTweakType i_name, bool i_value)
{
    // A name without an entry is ignored; setting does not create one.
    if (DevBool* entry = FindDevBool(i_name))
    {
        if (DevOptionButton* button = entry->m_button.Get())
        {
            button->SetBoolValue(i_value);
        }
        // Stored even when the button is gone. The button is updated first, so during that call
        // GetDevBool still returns the old value. The other three setters keep the same order.
        entry->m_value = i_value;
    }
}

void DevTweakablesManager::SetDevInt(DevTweakType i_name, int i_value)
{
    if (DevInt* entry = FindDevInt(i_name))
    {
        if (DevOptionButton* button = entry->m_button.Get())
        {
            button->SetIntValue(i_value);
        }
        entry->m_value = i_value;
    }
}

void DevTweakablesManager::SetDevFloat(DevTweakType i_name, float i_value)
{
    if (DevFloat* entry = FindDevFloat(i_name))
    {
        if (DevOptionButton* button = entry->m_button.Get())
        {
            button->SetFloatValue(i_value);
        }
        entry->m_value = i_value;
    }
}

void DevTweakablesManager::SetDevEnum(DevTweakType i_name, const std::string& i_value)
{
    if (DevEnum* entry = FindDevEnum(i_name))
    {
        if (DevOptionButton* button = entry->m_button.Get())
        {
            button->SetEnumValue(i_value);
        }
        entry->m_value = i_value;
    }
}

DevBool* DevTweakablesManager::FindDevBool(DevTweakType i_name)
{
    return FindFirst(m_devBools, i_name);
}
DevInt* DevTweakablesManager::FindDevInt(DevTweakType i_name)
{
    return FindFirst(m_devInts, i_name);
}
DevFloat* DevTweakablesManager::FindDevFloat(DevTweakType i_name)
{
    return FindFirst(m_devFloats, i_name);
}
DevEnum* DevTweakablesManager::FindDevEnum(DevTweakType i_name)
{
    return FindFirst(m_devEnums, i_name);
}
} // namespace DevTweakables

namespace DevInput
{
void DevInputManager::Start()
{
    // Hidden from the start, since an active root counts as an open prompt.
    if (engine::GameObject* root = m_inputFieldRoot.Get())
    {
        root->SetActive(false);
    }
}

bool DevInputManager::IsCurrentlyWaitingForUserInput() const
{
    const engine::GameObject* root = m_inputFieldRoot.Get();
    // No separate flag is kept: the root's own active state is the answer, and without a root it
    // is false.
    return root != nullptr && root->activeSelf();
}

// Returns the selected UI object the prompt belongs to, whose name becomes the title. Without a
// selection or an input field it returns null before changing anything, so callers check the
// result before they use m_inputField.
engine::GameObject* DevInputManager::Open()
{
    engine::GameObject* button = engine::UiSelection::currentSelectedGameObject();
    engine::InputField* field = m_inputField.Get();
    if (button == nullptr || field == nullptr)
    {
        return nullptr;
    }
    if (engine::GameObject* root = m_inputFieldRoot.Get())
    {
        root->SetAsLastSibling();
        root->SetActive(true);
    }
    if (engine::Text* title = m_inputFieldTitleText.Get())
    {
        title->SetText(button->name());
    }
    field->ActivateInputField();
    return button;
}

void DevInputManager::PromptUserForStringInput(const std::string& /*i_title*/, Callback i_callback)
{
    engine::GameObject* button = Open();
    if (button == nullptr)
    {
        return;
    }
    // Kept as a reference that can be tested later, since the button may be destroyed while the
    // user is still typing.
    engine::ObjectRef<engine::GameObject> buttonRef = button;
    m_endEdit = m_inputField->onEndEdit.Subscribe(
        [this, buttonRef, callback = std::move(i_callback)](const std::string& i_text)
        {
            m_endEdit.reset();
            if (engine::GameObject* root = m_inputFieldRoot.Get())
            {
                root->SetActive(false);
            }
            if (engine::GameObject* pressed = buttonRef.Get())
            {
                if (engine::Text* label = pressed->GetComponentInChildren<engine::Text>())
                {
                    // Name and text are joined without a separator: an object named Speed with the
                    // input 5 shows Speed5.
                    label->SetText(pressed->name() + i_text);
                }
            }
            // The root is already inactive here, so a callback that asks
            // IsCurrentlyWaitingForUserInput gets false.
            if (callback)
            {
                callback(i_text);
            }
        });
}

void DevInputManager::PromptUserForBoolAssociatedString(const std::string& /*i_title*/, Callback i_callback)
{
    if (Open() == nullptr)
    {
        return;
    }
    m_endEdit = m_inputField->onEndEdit.Subscribe(
        [callback = std::move(i_callback)](const std::string&)
        {
            if (callback)
            {
                callback(std::string());
            }
        });
}
} // namespace DevInput

namespace DevInfo
{
void DevSafeArea::Update()
{
    const engine::GameObject* safeArea = m_safeArea.Get();
    // Does no work while the display is hidden; ApplySafeArea brings the figures up to date before
    // showing it.
    if (safeArea == nullptr || !safeArea->activeSelf())
    {
        return;
    }
    const engine::Screen::Rect area = engine::Screen::SafeArea();
    const std::array<float, 4> now{area.m_fX, area.m_fY, area.m_fWidth, area.m_fHeight};
    // Compares position and size together, so the texts and anchors are recomputed on a change,
    // for instance after a rotation, and not in each frame.
    if (m_lastSafeArea != now)
    {
        m_lastSafeArea = now;
        UpdateSafeArea();
    }
}

void DevSafeArea::UpdateSafeArea()
{
    if (!m_safeArea)
    {
        return;
    }
    const engine::Screen::Rect s = engine::Screen::SafeArea();
    // A canvas size above 0 takes precedence; otherwise the screen size is the base for the
    // fractions.
    const float width = m_canvasWidth > 0.0f ? m_canvasWidth : static_cast<float>(engine::Screen::Width());
    const float height = m_canvasHeight > 0.0f ? m_canvasHeight : static_cast<float>(engine::Screen::Height());
    // A zero base skips the division and leaves the earlier anchors in place, while the texts
    // below are still written.
    if (width > 0.0f && height > 0.0f)
    {
        // Minimum x and y, then maximum x and y, as fractions of the base. With 1000 by 2000 and a
        // safe area at (0, 100) sized 1000 by 1800, the result is 0, 0.05, 1, 0.95.
        m_anchors = {s.m_fX / width, s.m_fY / height, (s.m_fX + s.m_fWidth) / width, (s.m_fY + s.m_fHeight) / height};
    }
    if (engine::Text* size = m_screenSizeText.Get())
    {
        size->SetText(engine::text::Format("Screen Width: {0}\nScreen Height:{1}", engine::Screen::Width(),
                                           engine::Screen::Height()));
    }
    if (engine::Text* text = m_screenSafeAreaText.Get())
    {
        text->SetText(engine::text::Format("Screen Safe Area: {0}\nScreen Safe Position: {1}",
                                           engine::text::Format("({0:F1}, {1:F1})", s.m_fWidth, s.m_fHeight),
                                           engine::text::Format("({0:F1}, {1:F1})", s.m_fX, s.m_fY)));
    }
}

void DevSafeArea::ApplySafeArea()
{
    // Refreshed before the toggle, because Update skips a hidden display and its figures may be
    // old by now.
    UpdateSafeArea();
    if (engine::GameObject* safeArea = m_safeArea.Get())
    {
        safeArea->SetActive(!safeArea->activeSelf());
    }
}
} // namespace DevInfo

void DevTools::RegisterScene()
{
    engine::SceneManager::RegisterScene(std::string(kSceneName),
                                        [](engine::Scene)
                                        {
                                            auto& root = engine::GameObject::Create("DevTools");
                                            auto& tools = root.AddComponent<DevTools>();
                                            // DevTools keeps plain pointers to components that sit
                                            // on its own root object, here and in the three
                                            // assignments that follow.
                                            tools.m_devTweakablesMang =
                                                &root.AddComponent<DevTweakables::DevTweakablesManager>();
                                            tools.m_devMenusMang = &root.AddComponent<DevMenus::DevMenusManager>();
                                            tools.m_devInfoMang = &root.AddComponent<DevInfo::DevInfoManager>();
                                            tools.m_devInputMang = &root.AddComponent<DevInput::DevInputManager>();
                                            // Init comes after the four manager pointers are set,
                                            // so code that reaches them through DevTools during
                                            // Init finds them filled.
                                            root.AddComponent<DevFunctions::DevFunctionsManager>().Init();
                                            root.AddComponent<DevInfo::DevSafeArea>();
                                        });
}

} // namespace Quellmoor::Features::DevToolsNS

#endif
