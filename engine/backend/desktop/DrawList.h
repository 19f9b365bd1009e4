#pragma once

#include "engine/backend/desktop/Motion.h"
#include "engine/object/ObjectRef.h"
#include "engine/render/Color.h"
#include "engine/text/TextPlacement.h"
#include "engine/ui/Widgets.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class RectTransform;
class Camera;
class Engine;
class GameObject;
} // namespace engine

namespace engine::backend::desktop
{

// A rectangle in logical window pixels, from the top-left corner.
struct PixelRect
{
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;

    bool Contains(float i_fX, float i_fY) const
    {
        return i_fX >= m_fX && i_fX < m_fX + m_fWidth && i_fY >= m_fY && i_fY < m_fY + m_fHeight;
    }
};

// One thing to paint, in painting order.
struct DrawItem
{
    enum class EKind
    {
        Art,  // the art of m_sName, tinted
        Fill, // a plain tinted rectangle
        Text,
    };

    EKind m_eKind = EKind::Art;
    std::string m_sName; // art name, or the text
    PixelRect m_rect;
    Color m_color;
    float m_fFlash = 0.0f; // white mixed over, 0 to 1
    float m_fFill = 1.0f;  // shown share from the bottom up
    float m_fAngle = 0.0f; // degrees, counter-clockwise
    TextStyle m_textStyle; // Text only
};

// A button as laid out in the last composed frame (topmost last).
struct ButtonArea
{
    ObjectRef<Button> m_button;
    PixelRect m_rect;
};

// Builds a frame's draw list from the current engine: the main camera's sprites in sorting order, then every
// UI canvas (a root object with UI widgets below it, laid out over the whole window). Only active objects and
// enabled renderers are drawn. A sprite renderer without a sprite shows the art named after its object, else
// after its layer ("Tile"), and its active bare children as marks over it ("Tile.Same").
class FrameComposer
{
public:
    // Whether art of that name exists (names without art fall back to the object's name, then nothing).
    using ArtExists = std::function<bool(std::string_view)>;

    FrameComposer(int i_width, int i_height, ArtExists i_artExists);

    const std::vector<DrawItem>& Compose(Engine& io_engine, const MotionTracker& i_motion);
    // Items painted over the composed frame (until the next Compose).
    void Append(const std::vector<DrawItem>& i_items) { m_items.insert(m_items.end(), i_items.begin(), i_items.end()); }
    const std::vector<DrawItem>& items() const { return m_items; }
    const std::vector<ButtonArea>& buttons() const { return m_buttons; }

    // The button drawn pressed (while the pointer holds it).
    void SetPressedButton(ObjectRef<Button> i_button) { m_pressed = i_button; }
    Button* pressedButton() const { return m_pressed.Get(); }
    // The topmost interactable button under a window point, or null.
    Button* ButtonAt(float i_fX, float i_fY) const;

    int width() const { return m_iWidth; }
    int height() const { return m_iHeight; }

private:
    struct UiState
    {
        PixelRect m_rect;
        float m_fAlpha = 1.0f;
        bool m_bBlocksRaycasts = true;
        std::optional<PixelRect> m_clip; // the masks' rectangle: nothing is drawn outside it
    };

    void ComposeSprites(Engine& io_engine, const MotionTracker& i_motion);
    void ComposeCanvas(GameObject& io_object, const UiState& i_parent, const MotionTracker& i_motion);
    void AddArt(std::string_view i_name, PixelRect i_rect, Color i_color, const MotionLook& i_look, float i_fAngle);
    // Adds a canvas item unless a mask hides it.
    void AddUi(DrawItem i_item, const UiState& i_state);

    int m_iWidth;
    int m_iHeight;
    ArtExists m_artExists;
    ObjectRef<Button> m_pressed;
    std::vector<DrawItem> m_items;
    std::vector<ButtonArea> m_buttons;
    std::vector<const GameObject*> m_uiRoots; // Compose's scratch
};

// The part of a parent rectangle a rect transform takes, as RectTransformUtility answers it: its size is the
// anchored span of the parent's plus sizeDelta, its pivot sits at the local position from the parent's pivot
// (y grows upwards in the layout, downwards in the result).
PixelRect LayOutRect(const PixelRect& i_parent, Vector2 i_parentPivot, const RectTransform& i_rect, Vector2 i_offset);

// "Tile(Clone)" reads "Tile".
std::string_view BaseName(std::string_view i_name);

} // namespace engine::backend::desktop
