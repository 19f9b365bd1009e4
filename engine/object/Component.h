#pragma once

#include "engine/object/Object.h"
#include "engine/routine/Routine.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine
{

class Engine;
class GameObject;
class Transform;

// The per-frame hooks a component class overrides; the engine's frame passes call only those.
struct FrameHooks
{
    bool m_bUpdate = true;
    bool m_bLateUpdate = true;
    bool m_bGui = true;
};

namespace detail
{
template <class T>
struct FrameHooksOf;
} // namespace detail

// Base of every scene component. A component is owned by its GameObject and created only through
// GameObject::AddComponent (or a clone); everyone else holds ObjectRef<T>.
//
// The engine drives the life-cycle hooks below (they are never called by other code):
//   Awake        once, on creation; inside AddComponent for an active object, after the builder for a scene
//                or prefab, or at the first activation for an object that is inactive until then
//   OnEnable     each time the component becomes enabled on an active object
//   Start        once, before the component's first Update (the frame after it was created or enabled)
//   Update       each frame while enabled and active, in creation order; LateUpdate after all Updates
//   OnApplicationPause(bool), OnApplicationQuit   see engine/README.md for the delivery order
//   OnDisable    when disabled, deactivated or destroyed after an OnEnable
//   OnDestroy    at the end-of-frame destruction of an awoken component
// Each concrete class declares its names with ENGINE_COMPONENT (below).
class Component : public Object
{
public:
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject& gameObject() const { return *m_pGameObject; }
    Transform& transform() const;
    // The name of the component's GameObject.
    const std::string& name() const;

    bool enabled() const { return m_frame.m_bEnabled; }
    // Fires OnEnable/OnDisable when the object is active; gates Update and LateUpdate.
    void SetEnabled(bool i_bEnabled);
    bool isActiveAndEnabled() const;

    // The class name without and with its namespace, from ENGINE_COMPONENT.
    virtual std::string_view TypeName() const = 0;
    virtual std::string_view FullTypeName() const = 0;
    // A new component holding a copy of this one's values (for Instantiate of a template object); null when
    // the class cannot be copied.
    virtual std::unique_ptr<Component> CloneComponent() const = 0;

    // Runs the routine at once up to its first wait, then from the frame loop. Refused (null handle, logged)
    // when the GameObject is inactive. The routine stops when this component is destroyed or its object is
    // deactivated.
    RoutineHandle StartCoroutine(Routine i_routine);
    void StopCoroutine(RoutineHandle i_handle);
    void StopAllCoroutines();

    template <class T>
    T* GetComponent() const;

    // True from Destroy until the component is gone.
    bool IsDestroyPendingOrDead() const { return m_frame.m_bDestroyPending || m_bDead; }

    // From ENGINE_COMPONENT; a class without it is taken to override every frame hook.
    virtual FrameHooks OverriddenFrameHooks() const { return {}; }

protected:
    Component() = default;
    // Copies the settings of a component for a clone; the clone has its own identity and no owner yet.
    Component(const Component& i_other) : Object() { m_frame.m_bEnabled = i_other.m_frame.m_bEnabled; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnApplicationPause(bool /*i_bPaused*/) {}
    virtual void OnApplicationQuit() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Immediate-mode GUI pass: draws with engine::GUI (engine/gui/Gui.h), Engine::SetGuiPassesPerFrame times a
    // frame (none headless unless set), after LateUpdate.
    virtual void OnGUI() {}

private:
    friend class Engine;
    friend class GameObject;
    friend class ComponentTypeIndex;
    template <class T>
    friend struct detail::FrameHooksOf;

    // What the frame passes ask of a component before calling its hook: started, enabled, not being destroyed,
    // on an active object.
    bool RunsFrameHooks() const { return std::bit_cast<std::uint32_t>(m_frame) == kRunsFrameHooks; }

    // The flags the frame passes test, side by side so that one load reads them all.
    struct FrameFlags
    {
        bool m_bStarted = false;
        bool m_bEnabled = true;
        // The owner's activeInHierarchy, kept by GameObject, so that the frame passes read only the component.
        bool m_bObjectActive = true;
        bool m_bDestroyPending = false;
    };
    static_assert(sizeof(FrameFlags) == sizeof(std::uint32_t));
    static constexpr std::uint32_t kRunsFrameHooks = std::bit_cast<std::uint32_t>(FrameFlags{true, true, true, false});

    GameObject* m_pGameObject = nullptr;
    alignas(std::uint32_t) FrameFlags m_frame;
    bool m_bAwoken = false;
    bool m_bEnableDelivered = false; // OnEnable ran and no OnDisable since
    bool m_bStartQueued = false;
    bool m_bDying = false;
    bool m_bDead = false;
};

namespace detail
{

template <class T>
std::unique_ptr<Component> CloneOf(const T& i_source)
{
    if constexpr (std::is_copy_constructible_v<T>)
    {
        return std::make_unique<T>(i_source);
    }
    else
    {
        return nullptr;
    }
}

// A hook counts as overridden unless T's name for it is Component's own empty one; an override that cannot be
// named from here (private in T or a base) counts as one.
template <class T>
struct FrameHooksOf
{
    template <class Member>
    static constexpr bool kInherited = std::is_same_v<Member, void (Component::*)()>;

    static constexpr FrameHooks Value() { return {!requires {requires kInherited<decltype(&T::Update)>; }
    , !requires { requires kInherited<decltype(&T::LateUpdate)>; }
    , !requires { requires kInherited<decltype(&T::OnGUI)>; }
};
} // namespace detail
}; // namespace engine

} // namespace detail

} // namespace engine

// Declares a component class's short and full type names and its clone hook. Place it first in the class body.
#define ENGINE_COMPONENT(ClassName, FullName)                                                                          \
public:                                                                                                                \
    static constexpr std::string_view StaticTypeName()                                                                 \
    {                                                                                                                  \
        return #ClassName;                                                                                             \
    }                                                                                                                  \
    static constexpr std::string_view StaticFullTypeName()                                                             \
    {                                                                                                                  \
        return FullName;                                                                                               \
    }                                                                                                                  \
    std::string_view TypeName() const override                                                                         \
    {                                                                                                                  \
        return StaticTypeName();                                                                                       \
    }                                                                                                                  \
    std::string_view FullTypeName() const override                                                                     \
    {                                                                                                                  \
        return StaticFullTypeName();                                                                                   \
    }                                                                                                                  \
    std::unique_ptr<::engine::Component> CloneComponent() const override                                               \
    {                                                                                                                  \
        return ::engine::detail::CloneOf<ClassName>(*this);                                                            \
    }                                                                                                                  \
    ::engine::FrameHooks OverriddenFrameHooks() const override                                                         \
    {                                                                                                                  \
        return ::engine::detail::FrameHooksOf<ClassName>::Value();                                                     \
    }                                                                                                                  \
                                                                                                                       \
private:
