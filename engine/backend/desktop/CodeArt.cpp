/*
 * Paints sprites by name into pixel buffers, using signed distance functions instead of image
 * files. Paint matches the name and picks a painter, which makes a Canvas, fills shapes on it from
 * back to front and takes the finished image out with its label. Fill turns each pixel's distance
 * into coverage, and Blend lays the colour over what is already there. Names lists what Paint
 * accepts, so a new sprite has to be added to both.
 */
#include "engine/backend/desktop/CodeArt.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

namespace engine::backend::desktop
{

namespace
{
constexpr int kSize = 128;
constexpr float kPi = std::numbers::pi_v<float>;

// Channels from 0 to 1 with straight alpha: the colour is not multiplied by a.
struct Rgba
{
    float r;
    float g;
    float b;
    float a = 1.0f;
};

// Clamps each channel, so a colour that Shade brightened past 1 saturates instead of spilling into
// the neighbouring byte.
std::uint32_t Pack(Rgba i_c)
{
    const auto channel = [](float i_f)
    { return static_cast<std::uint32_t>(std::lround(std::clamp(i_f, 0.0f, 1.0f) * 255.0f)); };
    return (channel(i_c.r) << 24) | (channel(i_c.g) << 16) | (channel(i_c.b) << 8) | channel(i_c.a);
}

Rgba Unpack(std::uint32_t i_c)
{
    const auto channel = [&](int i_shift) { return static_cast<float>((i_c >> i_shift) & 0xFF) / 255.0f; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

// Scales the colour only; alpha stays, so a darkened rim is as opaque as its fill.
Rgba Shade(Rgba i_c, float i_f)
{
    return {i_c.r * i_f, i_c.g * i_f, i_c.b * i_f, i_c.a};
}

// Takes a hue in degrees, zero or more, and wraps it at 360. Hue 137.508 with saturation 0.75 and
// value 0.95 gives h of about 2.29, so sector 2 (green strongest, some blue): c is 0.7125, x about
// 0.208 and m 0.2375, which makes about (0.24, 0.95, 0.45).
Rgba Hsv(float i_hue, float i_sat, float i_val)
{
    const float h = std::fmod(i_hue, 360.0f) / 60.0f;
    const float c = i_val * i_sat;
    const float x = c * (1.0f - std::abs(std::fmod(h, 2.0f) - 1.0f));
    const float m = i_val - c;
    const std::array<Rgba, 6> sectors{{{c, x, 0}, {x, c, 0}, {0, c, x}, {0, x, c}, {x, 0, c}, {c, 0, x}}};
    const Rgba s = sectors[static_cast<std::size_t>(std::clamp(static_cast<int>(h), 0, 5))];
    return {s.r + m, s.g + m, s.b + m};
}

// Signed distance (pixels, negative inside) of a shape centred in the canvas.
using Shape = float (*)(float, float, float);

float Circle(float i_x, float i_y, float i_r)
{
    return std::hypot(i_x, i_y) - i_r;
}

// The corner radius is 30% of i_r. qx and qy tell how far the point lies beyond the inner square
// that the corners are rounded about: past it on both axes the distance is to the corner's arc,
// otherwise to the nearest straight side.
float RoundedSquare(float i_x, float i_y, float i_r)
{
    const float corner = i_r * 0.3f;
    const float qx = std::abs(i_x) - (i_r - corner);
    const float qy = std::abs(i_y) - (i_r - corner);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - corner;
}

// i_r reaches to the corners, not the sides: a hexagon with i_r 10 has its sides 10 * cos(30
// degrees), about 8.66, from the centre. With i_fTurn 0 one corner points along +x.
float Polygon(float i_x, float i_y, float i_r, int i_sides, float i_fTurn)
{
    // Distance to the nearest edge of a regular polygon (good enough for filling and rims).
    const float angle = std::atan2(i_y, i_x) + i_fTurn;
    const float sector = 2.0f * kPi / static_cast<float>(i_sides);
    // The angle from the middle of the nearest side. atan2 can be negative and fmod keeps the
    // sign, so a hundred whole sectors are added first to make it positive without changing the
    // result.
    const float local = std::fmod(angle + 100.0f * sector, sector) - sector * 0.5f;
    return std::hypot(i_x, i_y) * std::cos(local) - i_r * std::cos(sector * 0.5f);
}

float Hexagon(float i_x, float i_y, float i_r)
{
    return Polygon(i_x, i_y, i_r, 6, 0.0f);
}

float Diamond(float i_x, float i_y, float i_r)
{
    return Polygon(i_x, i_y, i_r * 1.1f, 4, 0.0f);
}

float Triangle(float i_x, float i_y, float i_r)
{
    // The quarter turn puts a corner at -90 degrees, which is up, as y grows downwards.
    return Polygon(i_x, i_y + i_r * 0.15f, i_r * 1.05f, 3, kPi / 2.0f);
}

// The outline's radius swings between 0.62 and 1.0 of i_r five times round, with one arm straight
// up. The result is measured along the ray from the centre, not to the nearest edge, so insets and
// soft edges are only approximate on the arms' flanks.
float Star(float i_x, float i_y, float i_r)
{
    const float angle = std::atan2(i_y, i_x) + kPi / 2.0f;
    const float wave = 0.5f + 0.5f * std::cos(5.0f * angle);
    return std::hypot(i_x, i_y) - i_r * (0.62f + 0.38f * wave);
}

// A dish level picks its shape by its remainder by six, so reordering this table changes the look
// of the dishes.
constexpr std::array<Shape, 6> kShapes{Circle, RoundedSquare, Hexagon, Diamond, Triangle, Star};

// The panels' and buttons' shape: the canvas less a margin, with wide round corners. Drawn as nine slices,
// so its corners and rim keep this size at any drawn size.
constexpr float kSlicedCorner = 34.0f;
constexpr float kSlicedMargin = 2.0f;
// Must cover the margin and the corner, 2 + 34 = 36 pixels, so that no part of a curve falls into
// a slice that stretches.
constexpr int kSliceBorder = 40;

// Here i_r is half the canvas, and the corner has a fixed size instead of a share of i_r: on a 128
// canvas i_r is 64 and the sides lie 62 from the centre.
float SlicedRectangle(float i_x, float i_y, float i_r)
{
    const float half = i_r - kSlicedMargin;
    const float qx = std::abs(i_x) - (half - kSlicedCorner);
    const float qy = std::abs(i_y) - (half - kSlicedCorner);
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - kSlicedCorner;
}

// Collects layers on an image that starts fully transparent. Take moves the image out, so it has
// to be the last call on a canvas.
class Canvas
{
public:
    Canvas(int i_width, int i_height) : m_image{i_width, i_height, {}, {}, 0xFFFFFFFF, 0.4f}
    {
        m_image.m_pixels.assign(static_cast<std::size_t>(i_width) * static_cast<std::size_t>(i_height), 0);
    }

    // Paints a shape with a soft edge; i_inset grows it (negative) or shrinks it (positive).
    void Fill(Shape i_shape, float i_radius, float i_inset, Rgba i_top, Rgba i_bottom)
    {
        const float cx = static_cast<float>(m_image.m_iWidth) * 0.5f;
        const float cy = static_cast<float>(m_image.m_iHeight) * 0.5f;
        for (int y = 0; y < m_image.m_iHeight; ++y)
        {
            // The gradient runs over the canvas's full height, not the shape's, so a small shape
            // shows only the middle part of it. The height must be above 1 for the division.
            const float t = static_cast<float>(y) / static_cast<float>(m_image.m_iHeight - 1);
            const Rgba colour{i_top.r + (i_bottom.r - i_top.r) * t, i_top.g + (i_bottom.g - i_top.g) * t,
                              i_top.b + (i_bottom.b - i_top.b) * t, i_top.a + (i_bottom.a - i_top.a) * t};
            for (int x = 0; x < m_image.m_iWidth; ++x)
            {
                // Sampled at the pixel's centre, hence the half, and relative to the middle of the
                // canvas, where the shapes have their origin.
                const float d =
                    i_shape(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy, i_radius) + i_inset;
                // A pixel centre on the outline is covered by half, one half a pixel inside fully
                // and one half a pixel outside not at all, which makes an edge one pixel wide.
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover > 0.0f)
                {
                    Blend(x, y, colour, cover);
                }
            }
        }
    }

    // Lays a colour over the pixel in straight alpha. The mix is divided by the resulting alpha,
    // so a half covered pixel over nothing keeps its full colour at alpha 0.5 instead of
    // darkening. The early return avoids dividing by zero when both are transparent.
    void Blend(int i_x, int i_y, Rgba i_c, float i_cover)
    {
        std::uint32_t& pixel =
            m_image.m_pixels[static_cast<std::size_t>(i_y) * static_cast<std::size_t>(m_image.m_iWidth) +
                             static_cast<std::size_t>(i_x)];
        const Rgba under = Unpack(pixel);
        const float a = i_c.a * i_cover;
        const float outA = a + under.a * (1.0f - a);
        if (outA <= 0.0f)
        {
            return;
        }
        const auto mix = [&](float i_top, float i_low) { return (i_top * a + i_low * under.a * (1.0f - a)) / outA; };
        pixel = Pack({mix(i_c.r, under.r), mix(i_c.g, under.g), mix(i_c.b, under.b), outA});
    }

    ArtImage Take(std::string i_label = {}, Rgba i_labelColor = {1, 1, 1}, float i_fLabelScale = 0.4f)
    {
        m_image.m_sLabel = std::move(i_label);
        m_image.m_labelColor = Pack(i_labelColor);
        m_image.m_fLabelScale = i_fLabelScale;
        return std::move(m_image);
    }

private:
    ArtImage m_image;
};

// The rest of the name must be a number and nothing else: "dish_12" gives 12, while "dish_",
// "dish_12a" and a number too big for int give nothing. A minus sign is accepted, so the caller
// has to check the range.
std::optional<int> NumberAfter(std::string_view i_name, std::string_view i_prefix)
{
    if (i_name.substr(0, i_prefix.size()) != i_prefix)
    {
        return std::nullopt;
    }
    const std::string_view digits = i_name.substr(i_prefix.size());
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
    {
        return std::nullopt;
    }
    return value;
}

// Layers from back to front: shadow, plate, the dark shape, the same shape 4 pixels smaller in the
// level's colour, then the rings. The order matters, as each fill covers the ones before.
ArtImage PaintDish(int i_level)
{
    Canvas canvas(kSize, kSize);
    const Rgba base = Unpack(CodeArt::DishColor(i_level));
    const Shape shape = kShapes[static_cast<std::size_t>(i_level) % kShapes.size()];
    const float radius = kSize * 0.44f;
    canvas.Fill(Circle, radius, -2.0f, {0, 0, 0, 0.25f}, {0, 0, 0, 0.35f});          // plate shadow
    canvas.Fill(Circle, radius, 0.0f, {0.97f, 0.97f, 0.95f}, {0.82f, 0.82f, 0.80f}); // plate
    canvas.Fill(shape, radius * 0.78f, 0.0f, Shade(base, 0.55f), Shade(base, 0.45f));
    canvas.Fill(shape, radius * 0.78f, 4.0f, Shade(base, 1.15f), Shade(base, 0.85f));
    // Every ten levels a further ring on the plate's rim.
    for (int ring = 0; ring < i_level / 10; ++ring)
    {
        // Rings go inwards 4 pixels apart: level 25 has two, at radii 53.32 and 49.32.
        const float r = radius - 3.0f - static_cast<float>(ring) * 4.0f;
        // The absolute distance less 1 turns the circle into a band 2 pixels wide. The lambda must
        // not capture, as Shape is a plain function pointer.
        canvas.Fill([](float i_x, float i_y, float i_r) { return std::abs(Circle(i_x, i_y, i_r)) - 1.0f; }, r, 0.0f,
                    {0.85f, 0.65f, 0.15f}, {0.75f, 0.55f, 0.10f});
    }
    return canvas.Take(std::to_string(i_level), {1, 1, 1}, 0.32f);
}

// Types 4 and 5 get an emblem and return early. The others get three planks, bands 4 pixels thick
// at the middle and half the radius above and below it, and then their stars.
ArtImage PaintCover(int i_type)
{
    Canvas canvas(kSize, kSize);
    const float radius = kSize * 0.46f;
    static constexpr std::array<Rgba, CodeArt::kCoverTypes> kCrates{{{0.60f, 0.40f, 0.22f},
                                                                     {0.62f, 0.66f, 0.72f},
                                                                     {0.90f, 0.72f, 0.20f},
                                                                     {0.80f, 0.30f, 0.28f},
                                                                     {0.50f, 0.20f, 0.70f},
                                                                     {0.15f, 0.65f, 0.30f}}};
    const Rgba crate = kCrates[static_cast<std::size_t>(std::clamp(i_type, 0, CodeArt::kCoverTypes - 1))];
    canvas.Fill(RoundedSquare, radius, 0.0f, Shade(crate, 0.5f), Shade(crate, 0.4f));
    canvas.Fill(RoundedSquare, radius, 6.0f, Shade(crate, 1.1f), Shade(crate, 0.8f));
    if (i_type == 4)
    {
        canvas.Fill(Star, radius * 0.8f, 0.0f, {0.85f, 0.55f, 1.0f, 0.5f}, {0.6f, 0.3f, 0.9f, 0.5f});
        return canvas.Take("?", {1.0f, 0.95f, 0.4f}, 0.6f);
    }
    if (i_type == 5)
    {
        canvas.Fill(Circle, radius * 0.6f, 0.0f, {1.0f, 0.85f, 0.3f}, {0.85f, 0.6f, 0.1f});
        return canvas.Take("$", {0.1f, 0.4f, 0.15f}, 0.55f);
    }
    // Planks across; a better crate is marked by stars.
    canvas.Fill(
        [](float i_x, float i_y, float i_r)
        { return std::max(std::abs(i_x) - i_r, std::min(std::abs(i_y), std::abs(std::abs(i_y) - 0.5f * i_r)) - 2.0f); },
        radius - 10.0f, 0.0f, Shade(crate, 0.55f), Shade(crate, 0.55f));
    // Type 0 has no label, type 3 has "***".
    return canvas.Take(i_type == 0 ? std::string() : std::string(static_cast<std::size_t>(i_type), '*'),
                       {1.0f, 1.0f, 0.8f}, 0.4f);
}

// Fills the shape twice, first darkened to 60% and then 4 pixels smaller in the true colours,
// which leaves a dark rim. The radius is a share of the canvas's shorter side.
ArtImage PaintPlain(Shape i_shape, float i_fRadiusShare, Rgba i_top, Rgba i_bottom, std::string i_label = {},
                    int i_width = kSize, int i_height = kSize)
{
    Canvas canvas(i_width, i_height);
    const float radius = static_cast<float>(std::min(i_width, i_height)) * i_fRadiusShare;
    canvas.Fill(i_shape, radius, 0.0f, Shade(i_top, 0.6f), Shade(i_bottom, 0.6f));
    canvas.Fill(i_shape, radius, 4.0f, i_top, i_bottom);
    return canvas.Take(std::move(i_label), {1, 1, 1}, 0.5f);
}

float Ring(float i_x, float i_y, float i_r)
{
    return std::abs(RoundedSquare(i_x, i_y, i_r)) - 5.0f;
}

} // namespace

// The names here have to be those that Paint draws with SlicedRectangle, whose corners this border
// is made for.
int CodeArt::SliceBorder(std::string_view i_name)
{
    return i_name == "button" || i_name == "panel" ? kSliceBorder : 0;
}

std::uint32_t CodeArt::DishColor(int i_level)
{
    // Golden-angle hues keep neighbouring levels far apart; the value steps with the level's tier.
    const float hue = static_cast<float>(i_level) * 137.508f;
    // Levels 0 to 9 get 0.95, 10 to 19 get 0.83, 20 to 29 get 0.71, and level 30 starts again at
    // 0.95.
    const float value = 0.95f - 0.12f * static_cast<float>((i_level / 10) % 3);
    return Pack(Hsv(hue, 0.75f, value));
}

std::vector<std::string> CodeArt::Names()
{
    std::vector<std::string> names;
    // The 11 is the number of fixed names listed below; it only sizes the reservation.
    names.reserve(kDishLevels + kCoverTypes + 11);
    for (int level = 0; level < kDishLevels; ++level)
    {
        names.push_back("dish_" + std::to_string(level));
    }
    for (int cover = 0; cover < kCoverTypes; ++cover)
    {
        names.push_back("cover_" + std::to_string(cover));
    }
    for (const char* name : {"Tile", "Tile.Same", "Tile.Highlight", "button", "panel", "icon_gold", "icon_xp",
                             "icon_store", "icon_close", "finger", "ftue_focus"})
    {
        names.emplace_back(name);
    }
    return names;
}

// A level or type out of range matches none of the later names either, so "dish_40" ends as
// nothing, like an unknown name.
std::optional<ArtImage> CodeArt::Paint(std::string_view i_name)
{
    if (const auto level = NumberAfter(i_name, "dish_"); level && *level >= 0 && *level < kDishLevels)
    {
        return PaintDish(*level);
    }
    if (const auto cover = NumberAfter(i_name, "cover_"); cover && *cover >= 0 && *cover < kCoverTypes)
    {
        return PaintCover(*cover);
    }
    if (i_name == "Tile")
    {
        return PaintPlain(RoundedSquare, 0.47f, {0.93f, 0.85f, 0.68f}, {0.85f, 0.74f, 0.55f});
    }
    if (i_name == "Tile.Same")
    {
        return PaintPlain(Ring, 0.44f, {0.3f, 0.9f, 0.4f}, {0.2f, 0.75f, 0.3f});
    }
    if (i_name == "Tile.Highlight")
    {
        return PaintPlain(Ring, 0.44f, {1.0f, 0.95f, 0.4f}, {1.0f, 0.85f, 0.2f});
    }
    if (i_name == "button")
    {
        return PaintPlain(SlicedRectangle, 0.5f, {1.0f, 0.62f, 0.2f}, {0.9f, 0.42f, 0.1f});
    }
    if (i_name == "panel")
    {
        return PaintPlain(SlicedRectangle, 0.5f, {0.98f, 0.95f, 0.88f}, {0.92f, 0.86f, 0.75f});
    }
    if (i_name == "finger") // the tutorial's pointer
    {
        return PaintPlain(Triangle, 0.45f, {1.0f, 1.0f, 1.0f}, {0.85f, 0.87f, 0.95f});
    }
    if (i_name == "ftue_focus") // the ring round what the tutorial points at
    {
        return PaintPlain(Ring, 0.46f, {1.0f, 0.95f, 0.45f}, {1.0f, 0.8f, 0.2f});
    }
    if (i_name == "icon_gold")
    {
        return PaintPlain(Circle, 0.45f, {1.0f, 0.88f, 0.3f}, {0.9f, 0.65f, 0.1f}, "$");
    }
    if (i_name == "icon_xp")
    {
        return PaintPlain(Star, 0.48f, {0.5f, 0.8f, 1.0f}, {0.3f, 0.5f, 0.95f});
    }
    if (i_name == "icon_store")
    {
        return PaintPlain(RoundedSquare, 0.45f, {0.4f, 0.85f, 0.45f}, {0.2f, 0.65f, 0.3f}, "+");
    }
    if (i_name == "icon_close")
    {
        return PaintPlain(Circle, 0.45f, {0.95f, 0.35f, 0.3f}, {0.8f, 0.2f, 0.2f}, "x");
    }
    return std::nullopt;
}

} // namespace engine::backend::desktop
