/*
 * Turns the state of the engine's objects into a flat, ordered list of draw items in logical
 * pixels, measured from the top-left. Compose rebuilds the list: first the main camera's sprites,
 * then each UI tree, walked from its root with the rectangle, alpha, clip and press state handed
 * down from parent to child. The same walk records the pressable area of each button, so ButtonAt
 * answers from the most recent Compose and finds nothing before the first. Art is referred to by
 * name, and the m_artExists callback decides which names can be drawn.
 */
#include "engine/backend/desktop/DrawList.h"

#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Physics2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>

namespace engine::backend::desktop
{

namespace
{
// Multiplies the alpha instead of replacing it, so a half-transparent colour (0.5) under a group
// at 0.5 ends at 0.25.
Color Faded(Color i_color, float i_fAlpha)
{
    i_color.a *= i_fAlpha;
    return i_color;
}

// The roots of the objects that hold the widgets (inactive ones too) to io_roots.
template <class Widget>
void AddRootsOf(std::vector<const GameObject*>& io_roots)
{
    for (const Widget* widget : FindObjectsOfType<Widget>(true))
    {
        const GameObject* root = &widget->gameObject();
        while (root->parent() != nullptr)
        {
            root = root->parent();
        }
        // A root is added once per widget below it, so duplicates are normal; they do no harm
        // because the list is only sorted and searched. Inactive widgets count too, since
        // ComposeCanvas checks activity itself on the way down.
        io_roots.push_back(root);
    }
}

// A root with a switched-off canvas is neither drawn nor pressed, as the event system ignores it. i_uiRoots:
// sorted, the roots with a widget below them.
bool HasUi(const GameObject& i_root, const std::vector<const GameObject*>& i_uiRoots)
{
    if (const auto* canvas = i_root.GetComponent<Canvas>(); canvas != nullptr && !canvas->enabled())
    {
        return false;
    }
    // Needs the list sorted by pointer, which Compose does after the last AddRootsOf call.
    return std::binary_search(i_uiRoots.begin(), i_uiRoots.end(), &i_root);
}

// Rectangles that don't meet give a width or height of zero, not a negative one: spans 0 to 100
// and 150 to 200 have right - left = -50, which becomes 0. Callers test for a size above zero to
// detect this.
PixelRect Intersection(const PixelRect& i_a, const PixelRect& i_b)
{
    const float left = std::max(i_a.m_fX, i_b.m_fX);
    const float top = std::max(i_a.m_fY, i_b.m_fY);
    const float right = std::min(i_a.m_fX + i_a.m_fWidth, i_b.m_fX + i_b.m_fWidth);
    const float bottom = std::min(i_a.m_fY + i_a.m_fHeight, i_b.m_fY + i_b.m_fHeight);
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

// Whether the rectangle lies inside the clip, allowing for rounding.
bool Inside(const PixelRect& i_rect, const PixelRect& i_clip)
{
    // Half a pixel on each side, so an item that fills its mask exactly isn't dropped because
    // scaling left it at, say, 100.2 against 100.
    constexpr float kSlack = 0.5f;
    return i_rect.m_fX >= i_clip.m_fX - kSlack && i_rect.m_fY >= i_clip.m_fY - kSlack &&
           i_rect.m_fX + i_rect.m_fWidth <= i_clip.m_fX + i_clip.m_fWidth + kSlack &&
           i_rect.m_fY + i_rect.m_fHeight <= i_clip.m_fY + i_clip.m_fHeight + kSlack;
}

struct SpriteEntry
{
    const SpriteRenderer* m_pRenderer;
    std::size_t m_order; // creation order among the drawn ones
};
} // namespace

// Strips each trailing "(Clone)", so "Pan(Clone)(Clone)" gives "Pan" and a copied object finds the
// same art as its source. The result views the caller's characters and must not outlive them.
std::string_view BaseName(std::string_view i_name)
{
    constexpr std::string_view kClone = "(Clone)";
    while (i_name.size() >= kClone.size() && i_name.substr(i_name.size() - kClone.size()) == kClone)
    {
        i_name.remove_suffix(kClone.size());
    }
    return i_name;
}

// The anchors contribute only to the size here; the position is the offset from the parent's
// pivot. For example, in a 1080 x 1920 parent at (0, 0) with pivot 0.5, a 200 x 100 child with
// equal anchors, pivot 0.5 and offset (0, 300) has its pivot at (540, 1260) from the bottom-left,
// so left is 440 and bottom is 1210.
PixelRect LayOutRect(const PixelRect& i_parent, Vector2 i_parentPivot, const RectTransform& i_rect, Vector2 i_offset)
{
    // Layout space: origin at the parent's bottom-left, y up.
    const float width = i_parent.m_fWidth * (i_rect.anchorMax().x - i_rect.anchorMin().x) + i_rect.sizeDelta().x;
    const float height = i_parent.m_fHeight * (i_rect.anchorMax().y - i_rect.anchorMin().y) + i_rect.sizeDelta().y;
    PixelRect rect;
    // A negative sizeDelta can exceed the stretched size; the rectangle then collapses to zero
    // instead of turning inside out.
    rect.m_fWidth = std::max(0.0f, width);
    rect.m_fHeight = std::max(0.0f, height);
    const float pivotX = i_parent.m_fWidth * i_parentPivot.x + i_offset.x;
    const float pivotY = i_parent.m_fHeight * i_parentPivot.y + i_offset.y;
    const float left = pivotX - rect.m_fWidth * i_rect.pivot().x;
    const float bottom = pivotY - rect.m_fHeight * i_rect.pivot().y;
    rect.m_fX = i_parent.m_fX + left;
    // Flips from y up to y down: in the example above, 1920 - 1210 - 100 puts the top edge at 610.
    rect.m_fY = i_parent.m_fY + i_parent.m_fHeight - bottom - rect.m_fHeight;
    return rect;
}

FrameComposer::FrameComposer(int i_width, int i_height, ArtExists i_artExists)
    : m_iWidth(i_width), m_iHeight(i_height), m_artExists(std::move(i_artExists))
{
}

// The returned reference is to the composer's own list, which the next call clears and refills.
const std::vector<DrawItem>& FrameComposer::Compose(Engine& io_engine, const MotionTracker& i_motion)
{
    m_items.clear();
    m_buttons.clear();
    ComposeSprites(io_engine, i_motion);
    // The state each root starts from: the whole frame, fully opaque, taking presses and without a
    // clip.
    const UiState screen{
        {0.0f, 0.0f, static_cast<float>(m_iWidth), static_cast<float>(m_iHeight)}, 1.0f, true, std::nullopt};
    // Found from the engine's lists of widgets: a root without any is not walked.
    m_uiRoots.clear();
    AddRootsOf<Image>(m_uiRoots);
    AddRootsOf<Text>(m_uiRoots);
    AddRootsOf<Button>(m_uiRoots);
    std::sort(m_uiRoots.begin(), m_uiRoots.end());
    for (const auto& object : io_engine.gameObjects())
    {
        // Only roots start a walk; their descendants are reached by recursion, so nothing is added
        // twice. Roots follow each other in the engine's object order.
        if (object->parent() == nullptr && object->activeInHierarchy() && !object->IsDestroyPending() &&
            HasUi(*object, m_uiRoots))
        {
            ComposeCanvas(*object, screen, i_motion);
        }
    }
    return m_items;
}

void FrameComposer::ComposeSprites(Engine& io_engine, const MotionTracker& i_motion)
{
    const Camera* camera = Camera::main();
    if (camera == nullptr)
    {
        return;
    }
    std::vector<SpriteEntry> entries;
    for (const auto& object : io_engine.gameObjects())
    {
        if (!object->activeInHierarchy() || object->IsDestroyPending())
        {
            continue;
        }
        if (const auto* renderer = object->GetComponent<SpriteRenderer>(); renderer != nullptr && renderer->enabled())
        {
            entries.push_back({renderer, entries.size()});
        }
    }
    // The sort must be stable so that equal sorting orders keep the engine's object order: A, B, C
    // with orders 1, 0, 1 become B, A, C.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const SpriteEntry& i_a, const SpriteEntry& i_b)
                     { return i_a.m_pRenderer->sortingOrder() < i_b.m_pRenderer->sortingOrder(); });

    // The orthographic size is half the visible height in world units: with 1920 camera pixels and
    // a size of 5, a unit is 192 pixels. A size of zero or less gives 0, which avoids the division
    // and leaves the sprites without extent.
    const float pixelsPerUnit = camera->orthographicSize() > 0.0f
                                    ? static_cast<float>(camera->pixelHeight()) / (2.0f * camera->orthographicSize())
                                    : 0.0f;
    // The camera's pixel size may differ from the logical frame, so both positions and sizes are
    // converted by these factors. The lower bound of 1 prevents a division by zero.
    const float scaleX = static_cast<float>(m_iWidth) / static_cast<float>(std::max(1, camera->pixelWidth()));
    const float scaleY = static_cast<float>(m_iHeight) / static_cast<float>(std::max(1, camera->pixelHeight()));
    for (const SpriteEntry& entry : entries)
    {
        const SpriteRenderer& renderer = *entry.m_pRenderer;
        const GameObject& object = renderer.gameObject();
        // A renderer without a sprite shows the art named after its object or else its layer, sized by its
        // collider.
        std::string layerName;
        // The name is only a view, so layerName is declared outside the branch below to keep the
        // layer's text alive until the last AddArt of this pass.
        std::string_view name =
            renderer.sprite() != nullptr ? std::string_view(renderer.sprite()->m_sName) : BaseName(object.name());
        if (renderer.sprite() == nullptr && !m_artExists(name))
        {
            layerName = LayerMask::LayerToName(object.layer());
            name = layerName;
        }
        Vector2 size{1.0f, 1.0f};
        if (renderer.sprite() != nullptr)
        {
            size = renderer.sprite()->m_size;
        }
        else if (const auto* collider = object.GetComponent<BoxCollider2D>(); collider != nullptr)
        {
            size = collider->size();
        }
        else if (!m_artExists(name))
        {
            // With neither sprite, collider nor art there is nothing to show. With a collider but
            // no art the loop goes on, because a child's state picture may still exist.
            continue;
        }
        const MotionLook look = i_motion.LookOf(object);
        const Vector3 scale = object.transform().lossyScale();
        const Vector3 centre = camera->WorldToScreenPoint(object.transform().position());
        // The absolute value keeps the size positive for mirrored objects, whose scale is
        // negative.
        const float width = size.x * std::abs(scale.x) * pixelsPerUnit * scaleX * look.m_fScale;
        const float height = size.y * std::abs(scale.y) * pixelsPerUnit * scaleY * look.m_fScale;
        const float x = centre.x * scaleX;
        const float y = static_cast<float>(m_iHeight) - centre.y * scaleY;
        const PixelRect rect{x - width * 0.5f, y - height * 0.5f, width, height};
        AddArt(name, rect, renderer.color(), look, object.transform().eulerZ());
        if (renderer.sprite() == nullptr)
        {
            // Bare child objects stand for states of the picture ("Tile.Same", "Tile.Highlight").
            for (std::size_t i = 0; i < object.childCount(); ++i)
            {
                const GameObject* child = object.GetChild(i);
                if (child->activeInHierarchy() && child->componentCount() == 0)
                {
                    std::string state = std::string(name) + "." + child->name();
                    if (m_artExists(state))
                    {
                        // Added after the base picture, with the same rectangle, colour and look,
                        // so it lies over it.
                        AddArt(state, rect, renderer.color(), look, 0.0f);
                    }
                }
            }
        }
    }
}

// Names without art are dropped here, so callers may pass one without checking it first.
void FrameComposer::AddArt(std::string_view i_name, PixelRect i_rect, Color i_color, const MotionLook& i_look,
                           float i_fAngle)
{
    if (!m_artExists(i_name))
    {
        return;
    }
    DrawItem item;
    item.m_eKind = DrawItem::EKind::Art;
    item.m_sName = std::string(i_name);
    item.m_rect = i_rect;
    item.m_color = Faded(i_color, i_look.m_fAlpha);
    item.m_fFlash = i_look.m_fFlash;
    item.m_fAngle = i_fAngle;
    m_items.push_back(std::move(item));
}

// Adds the object's own picture, then its text, then its children, so children lie over their
// parents. The state is a copy, so what one child changes never reaches its siblings.
void FrameComposer::ComposeCanvas(GameObject& io_object, const UiState& i_parent, const MotionTracker& i_motion)
{
    if (!io_object.activeInHierarchy() || io_object.IsDestroyPending())
    {
        return;
    }
    const MotionLook look = i_motion.LookOf(io_object);
    UiState state = i_parent;
    // A root keeps the full frame whatever its own transform says; layout and scale start with its
    // children.
    if (io_object.parent() != nullptr)
    {
        const Vector3 local = io_object.transform().localPosition();
        const Vector3 scale = io_object.transform().localScale();
        const auto* layout = io_object.GetComponent<RectTransform>();
        // An object without a RectTransform is laid out with the default one's anchors, size and
        // pivot.
        const RectTransform defaults;
        const RectTransform& rectTransform = layout != nullptr ? *layout : defaults;
        const auto* parentLayout = io_object.parent()->GetComponent<RectTransform>();
        const Vector2 parentPivot = parentLayout != nullptr ? parentLayout->pivot() : defaults.pivot();
        state.m_rect = LayOutRect(i_parent.m_rect, parentPivot, rectTransform, {local.x, local.y});
        const float grow = look.m_fScale;
        const float width = state.m_rect.m_fWidth * std::abs(scale.x) * grow;
        const float height = state.m_rect.m_fHeight * std::abs(scale.y) * grow;
        // Scaled about the pivot, which stays where it was (y grows downwards on screen).
        const Vector2 pivot = rectTransform.pivot();
        // With a width of 200 at x 440, scale 0.5 and pivot 0.5, the new width is 100 and x moves
        // by 100 * 0.5 to 490, leaving the centre at 540. Vertically the share is 1 - pivot.y
        // because the rectangle is held by its top edge.
        state.m_rect = {state.m_rect.m_fX + (state.m_rect.m_fWidth - width) * pivot.x,
                        state.m_rect.m_fY + (state.m_rect.m_fHeight - height) * (1.0f - pivot.y), width, height};
    }
    if (const auto* group = io_object.GetComponent<CanvasGroup>(); group != nullptr)
    {
        state.m_fAlpha *= group->alpha();
        // Once a group above has turned presses off, a group further down can't turn them on
        // again.
        state.m_bBlocksRaycasts = state.m_bBlocksRaycasts && group->blocksRaycasts();
    }
    state.m_fAlpha *= look.m_fAlpha;
    // Ends the whole branch, so buttons inside a fully faded group aren't recorded and can't be
    // pressed.
    if (state.m_fAlpha <= 0.0f)
    {
        return;
    }
    if (io_object.GetComponent<RectMask>() != nullptr)
    {
        // Nested masks narrow each other. The clip is set before the object's own items are added,
        // so a mask also applies to its own picture.
        state.m_clip = state.m_clip ? Intersection(*state.m_clip, state.m_rect) : state.m_rect;
    }

    Button* button = io_object.GetComponent<Button>();
    // A pressed button's picture is shaded, one that takes no press now (not interactable) more so.
    const bool pressed = button != nullptr && m_pressed == button;
    const bool dimmed = button != nullptr && button->enabled() && !button->IsInteractable();
    // Dimming takes precedence over the pressed shade. A disabled Button component is not dimmed,
    // and the factor touches only the colour channels, not alpha.
    const float shade = dimmed ? 0.55f : (pressed ? 0.7f : 1.0f);
    const auto shaded = [shade](Color i_color) {
        return Color{i_color.r * shade, i_color.g * shade, i_color.b * shade, i_color.a};
    };
    const auto* image = io_object.GetComponent<Image>();
    if (image != nullptr && image->enabled())
    {
        DrawItem item;
        item.m_eKind = image->sprite() != nullptr ? DrawItem::EKind::Art : DrawItem::EKind::Fill;
        item.m_sName = image->sprite() != nullptr ? image->sprite()->m_sName : std::string();
        item.m_rect = state.m_rect;
        item.m_color = shaded(Faded(image->color(), state.m_fAlpha));
        item.m_fFill = image->fillAmount();
        item.m_fFlash = look.m_fFlash;
        // An image whose named art is missing draws nothing, and the stock "button" picture
        // doesn't replace it, but a button on the object is still recorded below.
        if (item.m_eKind == DrawItem::EKind::Fill || m_artExists(item.m_sName))
        {
            AddUi(std::move(item), state);
        }
    }
    else if (button != nullptr && button->enabled() && m_artExists("button"))
    {
        DrawItem item;
        item.m_sName = "button";
        item.m_rect = state.m_rect;
        item.m_color = shaded(Faded(Color::White(), state.m_fAlpha));
        item.m_fFlash = look.m_fFlash;
        AddUi(std::move(item), state);
    }
    // Cut to the masks, so the part of a button scrolled out of view takes no press.
    const PixelRect hit = state.m_clip ? Intersection(state.m_rect, *state.m_clip) : state.m_rect;
    if (button != nullptr && state.m_bBlocksRaycasts && hit.m_fWidth > 0.0f && hit.m_fHeight > 0.0f)
    {
        // Recorded in drawing order, even when not interactable. The reference is resolved again
        // in ButtonAt, as the button may be gone by the time of a press.
        m_buttons.push_back({ObjectRef<Button>(button), hit});
    }
    if (const auto* text = io_object.GetComponent<Text>(); text != nullptr && text->enabled() && !text->text().empty())
    {
        DrawItem item;
        item.m_eKind = DrawItem::EKind::Text;
        item.m_sName = text->text();
        item.m_rect = state.m_rect;
        item.m_color = Faded(text->color(), state.m_fAlpha);
        item.m_textStyle = {text->fontSize(),
                            text->alignment(),
                            text->horizontalOverflow() == text::EHorizontalWrapMode::Wrap,
                            text->resizeTextForBestFit(),
                            text->resizeTextMinSize(),
                            text->resizeTextMaxSize()};
        AddUi(std::move(item), state);
    }
    for (std::size_t i = 0; i < io_object.childCount(); ++i)
    {
        ComposeCanvas(*io_object.GetChild(i), state, i_motion);
    }
}

// Without a clip every item passes unchanged. With one, art that crosses the mask's edge by more
// than the slack is left out completely.
void FrameComposer::AddUi(DrawItem i_item, const UiState& i_state)
{
    if (!i_state.m_clip || Inside(i_item.m_rect, *i_state.m_clip))
    {
        m_items.push_back(std::move(i_item));
        return;
    }
    // A plain rectangle (without a partial fill) is cut to the masks; art and text show whole or not at all.
    if (i_item.m_eKind == DrawItem::EKind::Fill && i_item.m_fFill >= 1.0f)
    {
        // A partial fill is a fraction of the full rectangle, so cutting that rectangle would
        // change what the fraction covers; only full fills get here.
        i_item.m_rect = Intersection(i_item.m_rect, *i_state.m_clip);
        if (i_item.m_rect.m_fWidth > 0.0f && i_item.m_rect.m_fHeight > 0.0f)
        {
            m_items.push_back(std::move(i_item));
        }
    }
}

// Takes logical pixels from the top-left, the space of the recorded rectangles.
Button* FrameComposer::ButtonAt(float i_fX, float i_fY) const
{
    // Searched backwards because later buttons are drawn over earlier ones, so the topmost is met
    // first.
    for (auto it = m_buttons.rbegin(); it != m_buttons.rend(); ++it)
    {
        if (it->m_rect.Contains(i_fX, i_fY))
        {
            Button* button = it->m_button.Get();
            // The topmost button settles the answer: if it is gone or not interactable the result
            // is null, and a button underneath doesn't receive the press.
            return button != nullptr && button->IsInteractable() ? button : nullptr;
        }
    }
    return nullptr;
}

} // namespace engine::backend::desktop
