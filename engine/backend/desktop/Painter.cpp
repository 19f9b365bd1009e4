/*
 * Paints a list of draw items over a gradient background, by one of two paths. Without a target
 * surface in the expected pixel format, each item goes to the SDL renderer in turn. With one, the
 * items become layers, shades are folded into the opaque layers under them, hidden parts are cut
 * away, and what is left is written straight into the pixels. Both paths share caches of scaled
 * art, rendered text and layouts. Layers hold pointers into the art, text and tint caches, so a
 * full cache is only marked for trimming and emptied at the start of the next Paint.
 */
#include "engine/backend/desktop/Painter.h"

#include "engine/backend/desktop/CodeArt.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace engine::backend::desktop
{

namespace
{
// Values outside 0 to 1 are clamped first, so the cast cannot wrap round; 0.5 becomes 127.5 and
// rounds to 128.
Uint8 Byte(float i_f)
{
    return static_cast<Uint8>(std::lround(std::clamp(i_f, 0.0f, 1.0f) * 255.0f));
}

// Edges that merely touch do not count: an item starting at x = 800 is outside a frame 800 wide.
bool Overlaps(const PixelRect& i_a, const PixelRect& i_b)
{
    return i_a.m_fX < i_b.m_fX + i_b.m_fWidth && i_b.m_fX < i_a.m_fX + i_a.m_fWidth &&
           i_a.m_fY < i_b.m_fY + i_b.m_fHeight && i_b.m_fY < i_a.m_fY + i_a.m_fHeight;
}

SDL_FRect ToSdl(const PixelRect& i_rect)
{
    return {i_rect.m_fX, i_rect.m_fY, i_rect.m_fWidth, i_rect.m_fHeight};
}

// Where SDL's software renderer puts a rectangle: whole pixels cut towards zero, at least one wide and high.
IntRect RendererRect(const SDL_FRect& i_rect)
{
    return {static_cast<int>(i_rect.x), static_cast<int>(i_rect.y), std::max(static_cast<int>(i_rect.w), 1),
            std::max(static_cast<int>(i_rect.h), 1)};
}

// A fill's rectangle with a partial fill: the lower part.
SDL_FRect FilledPart(const DrawItem& i_item)
{
    SDL_FRect target = ToSdl(i_item.m_rect);
    const float fill = std::clamp(i_item.m_fFill, 0.0f, 1.0f);
    // The bottom edge stays put: a rectangle at y = 20, 100 high and a quarter full, becomes y =
    // 95 and 25 high.
    target.y += target.h * (1.0f - fill);
    target.h *= fill;
    return target;
}

// The background: a vertical gradient of opaque bands.
constexpr int kBackgroundBands = 32;

struct BackgroundBand
{
    SDL_FRect m_rect;
    Uint8 m_r;
    Uint8 m_g;
    Uint8 m_b;
};

BackgroundBand Band(int i_band, int i_width, int i_height)
{
    // Divided by one less than the number of bands, so t reaches exactly 1 in the last one.
    const float t = static_cast<float>(i_band) / static_cast<float>(kBackgroundBands - 1);
    // The extra pixel of height closes gaps left by cutting to whole rows. In a frame 720 high,
    // band 1 starts at 22.5 and is 23.5 high, cut to rows 22 to 44; without the extra pixel it
    // would stop at row 43 and leave row 44 bare, as band 2 starts at 45.
    const SDL_FRect rows{0.0f, static_cast<float>(i_height) * static_cast<float>(i_band) / kBackgroundBands,
                         static_cast<float>(i_width), static_cast<float>(i_height) / kBackgroundBands + 1.0f};
    return {rows, Byte(0.30f - 0.10f * t), Byte(0.55f - 0.20f * t), Byte(0.75f - 0.25f * t)};
}

// Each item that overlaps the frame, in order, to the call for its kind.
template <class ArtCall, class FillCall, class TextCall>
void ForEachShown(const std::vector<DrawItem>& i_items, int i_width, int i_height, const ArtCall& i_art,
                  const FillCall& i_fill, const TextCall& i_text)
{
    const PixelRect frame{0.0f, 0.0f, static_cast<float>(i_width), static_cast<float>(i_height)};
    for (const DrawItem& item : i_items)
    {
        if (!Overlaps(item.m_rect, frame))
        {
            continue;
        }
        switch (item.m_eKind)
        {
        case DrawItem::EKind::Art:
            i_art(item);
            break;
        case DrawItem::EKind::Fill:
            i_fill(item);
            break;
        case DrawItem::EKind::Text:
            i_text(item);
            break;
        }
    }
}

// An opaque ARGB8888 pixel of that red, green and blue.
std::uint32_t OpaquePixel(const std::uint8_t* i_rgb)
{
    // Red (255, 0, 0) gives 0xFFFF0000.
    return 0xFF000000u | (std::uint32_t{i_rgb[0]} << 16) | (std::uint32_t{i_rgb[1]} << 8) | i_rgb[2];
}

template <class Layer>
void SetColour(Layer& io_layer, const Color& i_color)
{
    io_layer.m_colour[0] = Byte(i_color.r);
    io_layer.m_colour[1] = Byte(i_color.g);
    io_layer.m_colour[2] = Byte(i_color.b);
    io_layer.m_colour[3] = Byte(i_color.a);
}

// The tint stays on the texture after the draw, and cached textures are shared between items, so
// it has to be set anew before each copy.
void Tint(SDL_Texture* io_texture, Color i_color)
{
    SDL_SetTextureColorMod(io_texture, Byte(i_color.r), Byte(i_color.g), Byte(i_color.b));
    SDL_SetTextureAlphaMod(io_texture, Byte(i_color.a));
}

// Prints the label centred on the picture, with a dark shadow so that it reads on any colour.
void StampLabel(SDL_Surface* io_surface, TTF_Font* i_pFont, const ArtImage& i_image)
{
    if (i_pFont == nullptr || i_image.m_sLabel.empty())
    {
        return;
    }
    // The label colour is packed as 0xRRGGBBAA; its lowest byte is not read, and the label is
    // stamped at full alpha.
    const auto channel = [&](int i_shift) { return static_cast<Uint8>((i_image.m_labelColor >> i_shift) & 0xFF); };
    const SDL_Color shadow{0, 0, 0, 160};
    const SDL_Color colour{channel(24), channel(16), channel(8), 255};
    // The shadow goes first, three pixels right and down, so that the label itself lies over it.
    for (const auto& [colourUsed, offset] : {std::pair{shadow, 3}, std::pair{colour, 0}})
    {
        SDL_Surface* text = TTF_RenderUTF8_Blended(i_pFont, i_image.m_sLabel.c_str(), colourUsed);
        if (text == nullptr)
        {
            return;
        }
        SDL_Rect where{(io_surface->w - text->w) / 2 + offset, (io_surface->h - text->h) / 2 + offset, text->w,
                       text->h};
        SDL_SetSurfaceBlendMode(text, SDL_BLENDMODE_BLEND);
        SDL_BlitSurface(text, nullptr, io_surface, &where);
        // Each pass renders its own surface, which belongs to this function and is released once
        // it is copied.
        SDL_FreeSurface(text);
    }
}
} // namespace

Painter::Painter(SDL_Renderer* i_pRenderer, const FontFiles& i_fonts)
    : m_pRenderer(i_pRenderer), m_sRegular(i_fonts.m_sRegular), m_sBold(i_fonts.m_sBold)
{
    SDL_RendererInfo info{};
    // Has to be known before the art is made, as MakeArt keeps its surfaces only for a software
    // renderer. If the query fails, the renderer is treated as not being software.
    m_bSoftware = SDL_GetRendererInfo(m_pRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    for (const std::string& name : CodeArt::Names())
    {
        MakeArt(name);
    }
}

Painter::~Painter()
{
    // The textures belong to the renderer's context, so the renderer has to outlive the painter.
    for (auto& [name, texture] : m_art)
    {
        SDL_DestroyTexture(texture);
    }
    DestroyTexts();
    DestroySizedArt();
    for (auto& [name, surface] : m_artSurfaces)
    {
        SDL_FreeSurface(surface);
    }
    for (auto& [key, font] : m_fonts)
    {
        TTF_CloseFont(font);
    }
}

TTF_Font* Painter::Font(int i_size, bool i_bBold) const
{
    // Sizes outside 4 to 512 share the entry of the nearest limit: 600 is opened and cached as
    // 512.
    const int size = std::clamp(i_size, 4, 512);
    const auto key = std::pair{size, i_bBold};
    if (const auto found = m_fonts.find(key); found != m_fonts.end())
    {
        return found->second;
    }
    const std::string& path = i_bBold ? m_sBold : m_sRegular;
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
    // A null font is stored too, so a missing or unreadable file is not opened again at every
    // call.
    m_fonts.emplace(key, font);
    return font;
}

// Leaves the name out of m_art when there is no picture, surface or texture; AddArtLayer and
// PaintArt skip names they do not find there.
void Painter::MakeArt(const std::string& i_name)
{
    const std::optional<ArtImage> image = CodeArt::Paint(i_name);
    if (!image)
    {
        return;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, image->m_iWidth, image->m_iHeight, 32, Painter::kPixelFormat);
    if (surface == nullptr)
    {
        return;
    }
    for (int y = 0; y < image->m_iHeight; ++y)
    {
        // The pitch is in bytes and may include padding, so the row is found through a byte
        // pointer before it is seen as 32-bit pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        // 0xRRGGBBAA to 0xAARRGGBB.
        std::transform(image->m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * image->m_iWidth,
                       image->m_pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * image->m_iWidth, row,
                       [](std::uint32_t i_rgba) { return (i_rgba >> 8) | (i_rgba << 24); });
    }
    // The font size is a share of the picture's height: 128 rows at a scale of 0.25 ask for size
    // 32. Stamped before the texture is created, so that both the texture and the kept surface
    // carry the label.
    StampLabel(surface, Font(static_cast<int>(static_cast<float>(image->m_iHeight) * image->m_fLabelScale), true),
               *image);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_pRenderer, surface);
    if (m_bSoftware)
    {
        // Kept as the source from which ArtAt scales its copies, and freed in the destructor.
        m_artSurfaces.emplace(i_name, surface);
    }
    else
    {
        SDL_FreeSurface(surface);
    }
    if (texture != nullptr)
    {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        m_art.emplace(i_name, texture);
    }
}

void Painter::DestroySizedArt()
{
    // Tinted copies are keyed by the address of the picture they came from. They have to go along
    // with the pictures, or a new picture at a reused address would be given an old tint.
    m_tinted.clear();
    for (auto& [key, sized] : m_sizedArt)
    {
        SDL_DestroyTexture(sized.m_pTexture);
        SDL_FreeSurface(sized.m_pSurface);
    }
    m_sizedArt.clear();
    m_sizedPixels = 0;
}

namespace
{
// Scales i_source onto the whole of io_target; with a border, as nine slices (corners as they are, edges
// stretched along their length, the middle both ways) when both are at least two borders wide and high.
void BlitSized(SDL_Surface* i_source, int i_border, SDL_Surface* io_target)
{
    const int b = i_border;
    // Too small for slices, or without a border: the whole picture is stretched in one go.
    if (b <= 0 || i_source->w < 2 * b || i_source->h < 2 * b || io_target->w < 2 * b || io_target->h < 2 * b)
    {
        SDL_BlitScaled(i_source, nullptr, io_target, nullptr);
        return;
    }
    // The cuts along each axis. With a border of 12, a source 64 wide is cut at 0, 12, 52 and 64
    // and a target 100 wide at 0, 12, 88 and 100, so the middle 40 columns stretch to 76 while the
    // corners keep their 12.
    const std::array<int, 4> sourceX{0, b, i_source->w - b, i_source->w};
    const std::array<int, 4> sourceY{0, b, i_source->h - b, i_source->h};
    const std::array<int, 4> targetX{0, b, io_target->w - b, io_target->w};
    const std::array<int, 4> targetY{0, b, io_target->h - b, io_target->h};
    for (std::size_t row = 0; row < 3; ++row)
    {
        for (std::size_t column = 0; column < 3; ++column)
        {
            SDL_Rect from{sourceX[column], sourceY[row], sourceX[column + 1] - sourceX[column],
                          sourceY[row + 1] - sourceY[row]};
            SDL_Rect to{targetX[column], targetY[row], targetX[column + 1] - targetX[column],
                        targetY[row + 1] - targetY[row]};
            // The middle slices are empty when a side is exactly two borders long.
            if (from.w > 0 && from.h > 0 && to.w > 0 && to.h > 0)
            {
                SDL_BlitScaled(i_source, &from, io_target, &to);
            }
        }
    }
}
} // namespace

// Gives the art scaled to exactly this size, made at the first request and cached. Null means that
// the caller has to let the renderer scale the base texture: no software renderer, no kept
// surface, a size out of range, or a failed allocation.
const Painter::SizedArt* Painter::ArtAt(const std::string& i_name, int i_width, int i_height)
{
    const auto surface = m_artSurfaces.find(i_name);
    if (!m_bSoftware || surface == m_artSurfaces.end() || i_width <= 0 || i_height <= 0 || i_width > kMaxSizedSide ||
        i_height > kMaxSizedSide)
    {
        return nullptr;
    }
    auto key = std::tuple{i_name, i_width, i_height};
    if (const auto found = m_sizedArt.find(key); found != m_sizedArt.end())
    {
        return &found->second;
    }
    const auto pixels = static_cast<std::size_t>(i_width) * static_cast<std::size_t>(i_height);
    // Going over a limit only sets the flag. Layers of the current frame may already point at
    // cached entries, so the cache can grow past its limit until the next Paint empties it.
    m_bTrimCaches = m_bTrimCaches || m_sizedArt.size() >= kMaxSizedArt || m_sizedPixels + pixels > kMaxSizedPixels;
    m_sizedPixels += pixels;
    SizedArt sized;
    sized.m_pSurface = SDL_CreateRGBSurfaceWithFormat(0, i_width, i_height, 32, kPixelFormat);
    if (sized.m_pSurface != nullptr)
    {
        // Copies colour and alpha as they are; blending would mix them with the blank target and
        // spoil the translucent edges.
        SDL_SetSurfaceBlendMode(surface->second, SDL_BLENDMODE_NONE);
        BlitSized(surface->second, CodeArt::SliceBorder(i_name), sized.m_pSurface);
        sized.m_pTexture = SDL_CreateTextureFromSurface(m_pRenderer, sized.m_pSurface);
        sized.m_spans = SpanPicture(*sized.m_pSurface);
    }
    // Covers both failures, as freeing a null surface does nothing. The failure is not cached, so
    // the next request tries again.
    if (sized.m_pTexture == nullptr)
    {
        SDL_FreeSurface(sized.m_pSurface);
        return nullptr;
    }
    SDL_SetTextureBlendMode(sized.m_pTexture, SDL_BLENDMODE_BLEND);
    return &m_sizedArt.emplace(std::move(key), std::move(sized)).first->second;
}

float Painter::LineWidth(std::string_view i_text, int i_fontSize) const
{
    TTF_Font* font = Font(i_fontSize, false);
    int width = 0;
    // The view need not end in a zero, which SDL_ttf expects, hence the temporary string. Without
    // a font, or if measuring fails, the monospace estimate stands in, so that layout still gets a
    // width.
    if (font == nullptr || TTF_SizeUTF8(font, std::string(i_text).c_str(), &width, nullptr) != 0)
    {
        return text::MonospaceTextMeasurer().LineWidth(i_text, i_fontSize);
    }
    return static_cast<float>(width);
}

float Painter::LineHeight(int i_fontSize) const
{
    TTF_Font* font = Font(i_fontSize, false);
    // The line skip is the font's recommended distance from one baseline to the next, so it
    // includes the gap between lines.
    return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font))
                           : text::MonospaceTextMeasurer().LineHeight(i_fontSize);
}

// The picture is identified by its address, so it has to stay in its cache for as long as the copy
// may be asked for. Colours are compared as bytes: those that round to the same four share one
// copy, and (0.5, 1, 1, 1) is filed under 0x80FFFFFF.
const SpanPicture& Painter::TintedPicture(const SpanPicture& i_picture, const Color& i_color)
{
    const std::uint32_t rgba = (std::uint32_t{Byte(i_color.r)} << 24) | (std::uint32_t{Byte(i_color.g)} << 16) |
                               (std::uint32_t{Byte(i_color.b)} << 8) | Byte(i_color.a);
    const auto key = std::pair{&i_picture, rgba};
    if (const auto found = m_tinted.find(key); found != m_tinted.end())
    {
        return found->second;
    }
    // Tinted copies have their own count but share the limit for texts, and are trimmed between
    // frames in the same way.
    m_bTrimCaches = m_bTrimCaches || m_tinted.size() >= kMaxCachedTexts;
    return m_tinted.emplace(key, i_picture.Tinted(Byte(i_color.r), Byte(i_color.g), Byte(i_color.b), Byte(i_color.a)))
        .first->second;
}

void Painter::DestroyTexts()
{
    m_tinted.clear(); // tinted copies of the texts among them
    for (auto& [key, text] : m_texts)
    {
        SDL_DestroyTexture(text.m_pTexture);
    }
    m_texts.clear();
}

// Renders a line once per text and size, in white, so that one entry serves every colour through a
// later tint. Returns null if the line cannot be rendered.
const Painter::TextArt* Painter::TextArtOf(const std::string& i_text, int i_size)
{
    auto key = std::pair{i_text, i_size};
    if (const auto found = m_texts.find(key); found != m_texts.end())
    {
        // An entry with a null texture records an earlier failure and spares a second attempt.
        return found->second.m_pTexture != nullptr ? &found->second : nullptr;
    }
    m_bTrimCaches = m_bTrimCaches || m_texts.size() >= kMaxCachedTexts;
    TTF_Font* font = Font(i_size, false);
    SDL_Surface* surface =
        font != nullptr ? TTF_RenderUTF8_Blended(font, i_text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    TextArt text;
    text.m_pTexture = surface != nullptr ? SDL_CreateTextureFromSurface(m_pRenderer, surface) : nullptr;
    if (text.m_pTexture != nullptr)
    {
        SDL_SetTextureBlendMode(text.m_pTexture, SDL_BLENDMODE_BLEND);
    }
    // The span picture is for painting straight into the target, so it is made only for a software
    // renderer and only from pixels in the format used there.
    if (m_bSoftware && text.m_pTexture != nullptr && surface->format->format == kPixelFormat)
    {
        text.m_spans = SpanPicture(*surface);
    }
    SDL_FreeSurface(surface);
    const TextArt& made = m_texts.emplace(std::move(key), std::move(text)).first->second;
    return made.m_pTexture != nullptr ? &made : nullptr;
}

void Painter::Paint(const std::vector<DrawItem>& i_items, int i_width, int i_height)
{
    // Emptied between frames only: a frame's layers point into them until it is painted.
    if (m_bTrimCaches)
    {
        DestroySizedArt();
        DestroyTexts();
        m_bTrimCaches = false;
    }
    // Pixels are written directly only if the target has the layout that the span pictures and
    // packed colours use; otherwise the renderer does all the work.
    if (m_pTarget != nullptr && m_pTarget->format->format == kPixelFormat)
    {
        PaintOntoTarget(i_items, i_width, i_height);
        return;
    }
    PaintBackground(i_width, i_height);
    ForEachShown(
        i_items, i_width, i_height, [this](const DrawItem& i_item) { PaintArt(i_item); },
        [this](const DrawItem& i_item) { PaintFill(i_item); }, [this](const DrawItem& i_item) { PaintText(i_item); });
    // SDL may queue draw calls, so this makes sure they have been carried out when Paint returns.
    SDL_RenderFlush(m_pRenderer);
}

void Painter::PaintBackground(int i_width, int i_height)
{
    // The bands replace what the last frame left, without mixing. The mode stays set on the
    // renderer, which is why PaintFill sets its own.
    SDL_SetRenderDrawBlendMode(m_pRenderer, SDL_BLENDMODE_NONE);
    for (int band = 0; band < kBackgroundBands; ++band)
    {
        const BackgroundBand look = Band(band, i_width, i_height);
        SDL_SetRenderDrawColor(m_pRenderer, look.m_r, look.m_g, look.m_b, 255);
        SDL_RenderFillRectF(m_pRenderer, &look.m_rect);
    }
}

// The steps depend on their order: all layers are gathered from back to front, folding then adds
// opaque layers, and cutting comes last so that those can hide what lies beneath them.
void Painter::PaintOntoTarget(const std::vector<DrawItem>& i_items, int i_width, int i_height)
{
    m_layers.clear();
    for (int band = 0; band < kBackgroundBands; ++band)
    {
        const BackgroundBand look = Band(band, i_width, i_height);
        Layer layer;
        layer.m_rect = RendererRect(look.m_rect);
        layer.m_colour[0] = look.m_r;
        layer.m_colour[1] = look.m_g;
        layer.m_colour[2] = look.m_b;
        AddLayer(layer);
    }
    ForEachShown(
        i_items, i_width, i_height, [this](const DrawItem& i_item) { AddArtLayer(i_item); },
        [this](const DrawItem& i_item) { AddFillLayer(i_item); },
        [this](const DrawItem& i_item) { AddTextLayers(i_item); });
    PixelFrame pixels(*m_pTarget);
    // Limited to the target as well as the frame, so a frame larger than the surface writes
    // nothing outside it.
    const IntRect frameRect = pixels.bounds().Intersection({0, 0, i_width, i_height});
    FoldShadesOverFills();
    CutHiddenParts(frameRect);
    // A single layer for the renderer rules out the band buffer: SDL draws into its own target,
    // and needs the layers below already painted there.
    if (std::any_of(m_layers.begin(), m_layers.end(),
                    [](const Layer& i_layer) { return i_layer.m_eKind == Layer::EKind::Renderer; }))
    {
        // The renderer paints the whole frame at once.
        for (const Layer& layer : m_layers)
        {
            PaintLayer(pixels, layer, frameRect);
        }
        return;
    }
    // Band by band: a few rows painted by all the layers in a buffer that stays in the cache, then copied out.
    m_shown.clear();
    for (const Layer& layer : m_layers)
    {
        // Layers wholly hidden by others have no parts left and are dropped before the loop over
        // bands.
        if (layer.m_partCount > 0)
        {
            m_shown.push_back(&layer);
        }
    }
    m_band.resize(static_cast<std::size_t>(frameRect.m_iWidth) * kBandRows);
    for (int top = frameRect.m_iY; top < frameRect.bottom(); top += kBandRows)
    {
        // The last band takes only the rows that remain.
        const int rows = std::min(kBandRows, frameRect.bottom() - top);
        // The band is told its top row, so its bounds are in frame coordinates and can be
        // intersected with the layers' parts as they are.
        PixelFrame band(m_band.data(), frameRect.m_iWidth, rows, frameRect.m_iWidth, top);
        for (const Layer* layer : m_shown)
        {
            PaintLayer(band, *layer, band.bounds());
        }
        band.CopyTo(pixels);
    }
}

void Painter::AddLayer(Layer i_layer)
{
    // Empty rectangles are dropped here, so later steps need not deal with them.
    if (!i_layer.m_rect.IsEmpty())
    {
        m_layers.push_back(i_layer);
    }
}

// Starts out as a layer for the renderer and turns into a directly painted picture where the
// result can be had from a cached copy: unrotated, unflashed, fully shown and available at the
// right size.
void Painter::AddArtLayer(const DrawItem& i_item)
{
    if (!m_art.contains(i_item.m_sName) || i_item.m_color.a <= 0.0f)
    {
        return;
    }
    Layer layer;
    layer.m_eKind = Layer::EKind::Renderer;
    layer.m_pItem = &i_item;
    const int sizedWidth = static_cast<int>(std::lround(i_item.m_rect.m_fWidth));
    const int sizedHeight = static_cast<int>(std::lround(i_item.m_rect.m_fHeight));
    const SizedArt* sized = i_item.m_fAngle == 0.0f ? ArtAt(i_item.m_sName, sizedWidth, sizedHeight) : nullptr;
    const Color& colour = i_item.m_color;
    // A partial fill or a flash needs PaintArt, as the span pictures are drawn whole and without a
    // flash.
    const bool bWhole = i_item.m_fFill >= 1.0f && i_item.m_fFlash <= 0.0f;
    const bool bPlain = colour.r >= 1.0f && colour.g >= 1.0f && colour.b >= 1.0f && colour.a >= 1.0f && bWhole;
    // Where the renderer would put a tinted copy: whole pixels cut towards zero, as SDL's software renderer.
    const IntRect tinted = RendererRect(ToSdl(i_item.m_rect));
    if (sized != nullptr && bPlain)
    {
        layer.m_eKind = Layer::EKind::Picture;
        layer.m_pPicture = &sized->m_spans;
        // An untinted picture goes to the nearest whole pixel, whereas a tinted one below is cut
        // towards zero: x = 10.7 gives 11 here and 10 there.
        layer.m_rect = {static_cast<int>(std::lround(i_item.m_rect.m_fX)),
                        static_cast<int>(std::lround(i_item.m_rect.m_fY)), sizedWidth, sizedHeight};
        // Only the opaque core can hide what is below. A core at (12, 12), 40 by 40, in a picture
        // placed at (100, 50) covers 40 by 40 pixels from (112, 62).
        const IntRect& core = sized->m_spans.opaqueCore();
        layer.m_cover = {layer.m_rect.m_iX + core.m_iX, layer.m_rect.m_iY + core.m_iY, core.m_iWidth, core.m_iHeight};
    }
    else if (sized != nullptr && bWhole && tinted.m_iWidth == sizedWidth && tinted.m_iHeight == sizedHeight)
    {
        // Taken only if rounding and cutting agree on the size: a width of 64.6 rounds to 65 but
        // is cut to 64, so that item stays with the renderer. No cover is set, as the tint may be
        // translucent.
        layer.m_eKind = Layer::EKind::Picture;
        layer.m_pPicture = &TintedPicture(sized->m_spans, colour);
        layer.m_rect = tinted;
    }
    else
    {
        // PaintArt works from the item itself; this rectangle tells FoldShade what lies between a
        // shade and the layer under it.
        layer.m_rect = RendererRect(ToSdl(i_item.m_rect));
    }
    AddLayer(layer);
}

void Painter::AddFillLayer(const DrawItem& i_item)
{
    Layer layer;
    SetColour(layer, i_item.m_color);
    // Tested on the byte, so an alpha that rounds to zero adds no layer either.
    if (layer.m_colour[3] == 0)
    {
        return;
    }
    // Only a fully opaque fill overwrites what is below and may serve as a cover; a translucent
    // one is a shade that FoldShadesOverFills may fold later.
    layer.m_eKind = layer.m_colour[3] == 255 ? Layer::EKind::Fill : Layer::EKind::BlendFill;
    layer.m_rect = RendererRect(FilledPart(i_item));
    if (layer.m_eKind == Layer::EKind::Fill)
    {
        layer.m_cover = layer.m_rect;
    }
    AddLayer(layer);
}

void Painter::AddTextLayers(const DrawItem& i_item)
{
    // The block lives in m_layouts, which a later Layout call may clear. The loop makes no such
    // call, and the layers keep nothing of the block itself.
    const TextBlock& block = Layout(i_item);
    for (const TextLine& line : block.m_lines)
    {
        const TextArt* text = line.m_sText.empty() ? nullptr : TextArtOf(line.m_sText, block.m_fontSize);
        if (text == nullptr || text->m_spans.width() == 0)
        {
            continue;
        }
        Layer layer;
        SetColour(layer, i_item.m_color);
        const bool bWhite = layer.m_colour[0] == 255 && layer.m_colour[1] == 255 && layer.m_colour[2] == 255 &&
                            layer.m_colour[3] == 255;
        layer.m_eKind = Layer::EKind::Picture;
        // Texts are rendered in white, so a white item can use the picture directly and needs no
        // tinted copy.
        layer.m_pPicture = bWhite ? &text->m_spans : &TintedPicture(text->m_spans, i_item.m_color);
        layer.m_rect = {static_cast<int>(i_item.m_rect.m_fX + line.m_fX),
                        static_cast<int>(i_item.m_rect.m_fY + line.m_fY), text->m_spans.width(),
                        text->m_spans.height()};
        AddLayer(layer);
    }
}

// Finds large translucent fills, such as a dimmed backdrop, and precomputes their result over the
// opaque layers below. The new layers go right above the shade, which still paints wherever
// nothing could be folded.
void Painter::FoldShadesOverFills()
{
    std::vector<Layer> layers;
    layers.reserve(m_layers.size());
    for (std::size_t shade = 0; shade < m_layers.size(); ++shade)
    {
        layers.push_back(m_layers[shade]);
        const Layer& over = m_layers[shade];
        // Smaller shades are simply blended, as folding would split them for little gain.
        if (over.m_eKind != Layer::EKind::BlendFill || over.m_rect.m_iWidth * over.m_rect.m_iHeight < kMinCoverPixels)
        {
            continue;
        }
        for (std::size_t under = 0; under < shade; ++under)
        {
            FoldShade(shade, under, layers);
        }
    }
    // Swapped only now, because FoldShade looks up both layers by their index in the unchanged
    // list.
    m_layers.swap(layers);
}

// Adds opaque layers to io_layers for the area where the shade lies directly on the lower layer.
// If several lower layers overlap, the upper ones count as lying between, so the folded parts of
// one shade do not overlap.
void Painter::FoldShade(std::size_t i_shade, std::size_t i_under, std::vector<Layer>& io_layers)
{
    const Layer& over = m_layers[i_shade];
    const Layer& under = m_layers[i_under];
    const bool bPicture =
        under.m_eKind == Layer::EKind::Picture && under.m_cover.m_iWidth * under.m_cover.m_iHeight >= kMinCoverPixels;
    if (under.m_eKind != Layer::EKind::Fill && !bPicture)
    {
        return;
    }
    // For a picture only the opaque core counts; elsewhere the layers beneath it show through and
    // would be missing from the mix.
    const IntRect both = (bPicture ? under.m_cover : under.m_rect).Intersection(over.m_rect);
    if (both.IsEmpty())
    {
        return;
    }
    // Where nothing lies between the two, the shade over the opaque part is opaque: painted over both as a
    // cover, it leaves neither to paint there.
    m_between.clear();
    // Whole rectangles are collected, even of translucent layers, since anything in between
    // changes what the shade blends over.
    for (std::size_t i = i_under + 1; i < i_shade; ++i)
    {
        if (!m_layers[i].m_rect.Intersection(both).IsEmpty())
        {
            m_between.push_back(m_layers[i].m_rect);
        }
    }
    m_folded.clear();
    AppendUncovered(both, m_between, m_folded);
    Layer mixed;
    // Lets CutHiddenParts use the layer as a cover whatever its size, so even a narrow strip
    // spares painting both the shade and the layer under it.
    mixed.m_bFolded = true;
    if (bPicture)
    {
        mixed.m_eKind = Layer::EKind::ShadedPicture;
        mixed.m_pPicture = under.m_pPicture;
        // The part to paint is usually smaller than the picture, so the picture's own place is
        // kept to pick the right pixels.
        mixed.m_pictureRect = under.m_rect;
        std::copy(std::begin(over.m_colour), std::end(over.m_colour), std::begin(mixed.m_colour));
    }
    else
    {
        // The shade blended over one pixel of the fill's colour, by the very loop that would blend it.
        std::uint32_t pixel = OpaquePixel(under.m_colour);
        PixelFrame one(&pixel, 1, 1, 1);
        one.BlendFill(one.bounds(), over.m_colour[0], over.m_colour[1], over.m_colour[2], over.m_colour[3],
                      one.bounds());
        mixed.m_colour[0] = static_cast<std::uint8_t>(pixel >> 16);
        mixed.m_colour[1] = static_cast<std::uint8_t>(pixel >> 8);
        mixed.m_colour[2] = static_cast<std::uint8_t>(pixel);
    }
    for (const IntRect& part : m_folded)
    {
        mixed.m_rect = part;
        mixed.m_cover = part;
        io_layers.push_back(mixed);
    }
}

// Walks from the topmost layer down, so that the covers of everything above a layer are known when
// its visible parts are worked out. Under an opaque fill over the whole frame, the background
// bands end up with no parts at all.
void Painter::CutHiddenParts(const IntRect& i_frame)
{
    m_parts.clear();
    m_covers.clear();
    for (auto layer = m_layers.rbegin(); layer != m_layers.rend(); ++layer)
    {
        // The parts of all layers share one list, and each layer remembers its own stretch by
        // start and count.
        layer->m_firstPart = m_parts.size();
        if (layer->m_eKind == Layer::EKind::Renderer)
        {
            // Layers for the renderer are not cut, as SDL draws the item whole; PaintLayer does
            // not read this part.
            m_parts.push_back(i_frame);
        }
        else
        {
            AppendUncovered(layer->m_rect.Intersection(i_frame), m_covers, m_parts);
        }
        layer->m_partCount = m_parts.size() - layer->m_firstPart;
        const IntRect cover = layer->m_cover.Intersection(i_frame);
        // Added after the layer's own parts are found, or it would hide itself. Small covers are
        // left out, as each one splits the layers below into more pieces.
        if (layer->m_bFolded || cover.m_iWidth * cover.m_iHeight >= kMinCoverPixels)
        {
            AddCover(cover, m_covers);
        }
    }
}

void Painter::PaintLayer(PixelFrame& io_frame, const Layer& i_layer, const IntRect& i_band)
{
    if (i_layer.m_eKind == Layer::EKind::Renderer)
    {
        // After what is painted already, and finished before what is painted next.
        if (i_layer.m_pItem->m_eKind == DrawItem::EKind::Art)
        {
            PaintArt(*i_layer.m_pItem);
        }
        SDL_RenderFlush(m_pRenderer);
        return;
    }
    // A quick way out for layers that lie wholly above or below the band, before their parts are
    // looked at.
    if (i_layer.m_rect.m_iY >= i_band.bottom() || i_layer.m_rect.bottom() <= i_band.m_iY)
    {
        return;
    }
    const std::uint8_t* colour = i_layer.m_colour;
    for (std::size_t i = i_layer.m_firstPart; i < i_layer.m_firstPart + i_layer.m_partCount; ++i)
    {
        const IntRect part = m_parts[i].Intersection(i_band);
        if (part.IsEmpty())
        {
            continue;
        }
        switch (i_layer.m_eKind)
        {
        case Layer::EKind::Fill:
            io_frame.Fill(i_layer.m_rect, OpaquePixel(colour), part);
            break;
        case Layer::EKind::BlendFill:
            io_frame.BlendFill(i_layer.m_rect, colour[0], colour[1], colour[2], colour[3], part);
            break;
        case Layer::EKind::Picture:
            // Drawn from the picture's own corner and clipped to the part, so that pieces painted
            // in different bands join up.
            io_frame.Draw(*i_layer.m_pPicture, i_layer.m_rect.m_iX, i_layer.m_rect.m_iY, part);
            break;
        case Layer::EKind::ShadedPicture:
            io_frame.DrawShaded(*i_layer.m_pPicture, i_layer.m_pictureRect.m_iX, i_layer.m_pictureRect.m_iY, colour[0],
                                colour[1], colour[2], colour[3], part);
            break;
        case Layer::EKind::Renderer:
            break;
        }
    }
}

void Painter::PaintArt(const DrawItem& i_item)
{
    const auto found = m_art.find(i_item.m_sName);
    if (found == m_art.end() || i_item.m_color.a <= 0.0f)
    {
        return;
    }
    SDL_Texture* texture = found->second;
    const int sizedWidth = static_cast<int>(std::lround(i_item.m_rect.m_fWidth));
    const int sizedHeight = static_cast<int>(std::lround(i_item.m_rect.m_fHeight));
    // A rotated item uses the base texture, and the renderer does the scaling and turning
    // together.
    const SizedArt* sized = i_item.m_fAngle == 0.0f ? ArtAt(i_item.m_sName, sizedWidth, sizedHeight) : nullptr;
    if (sized != nullptr)
    {
        texture = sized->m_pTexture;
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    // A partial fill shows the lower part of the picture.
    const float fill = std::clamp(i_item.m_fFill, 0.0f, 1.0f);
    // Source and target are cut alike to keep the proportions: for a texture 80 rows high at a
    // fill of 0.25, the last 20 rows are shown, from row 60 on.
    const int shownRows = static_cast<int>(std::lround(static_cast<float>(height) * fill));
    const SDL_Rect source{0, height - shownRows, width, shownRows};
    SDL_FRect target = ToSdl(i_item.m_rect);
    target.y += target.h * (1.0f - fill);
    target.h *= fill;
    Tint(texture, i_item.m_color);
    // SDL turns clockwise for positive angles while items count counter-clockwise, hence the minus
    // sign. The null centre means the middle of the target.
    SDL_RenderCopyExF(m_pRenderer, texture, &source, &target, -static_cast<double>(i_item.m_fAngle), nullptr,
                      SDL_FLIP_NONE);
    // The flash is a second copy added on top, at the flash times the item's alpha, so a fading
    // item's flash fades with it: 0.6 at an alpha of 0.5 adds 0.3. The blend mode is put back
    // because the texture is cached and used again.
    if (i_item.m_fFlash > 0.0f)
    {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_ADD);
        Tint(texture, {1.0f, 1.0f, 1.0f, i_item.m_fFlash * i_item.m_color.a});
        SDL_RenderCopyExF(m_pRenderer, texture, &source, &target, -static_cast<double>(i_item.m_fAngle), nullptr,
                          SDL_FLIP_NONE);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
}

void Painter::PaintFill(const DrawItem& i_item)
{
    SDL_SetRenderDrawBlendMode(m_pRenderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(m_pRenderer, Byte(i_item.m_color.r), Byte(i_item.m_color.g), Byte(i_item.m_color.b),
                           Byte(i_item.m_color.a));
    const SDL_FRect target = FilledPart(i_item);
    SDL_RenderFillRectF(m_pRenderer, &target);
}

const TextBlock& Painter::Layout(const DrawItem& i_item)
{
    const TextStyle& style = i_item.m_textStyle;
    // Holds the text, the style and the rounded size, but neither position nor colour, so a text
    // that moves or fades keeps its layout.
    LayoutKey key{i_item.m_sName,
                  style.m_fontSize,
                  static_cast<int>(style.m_eAnchor),
                  style.m_bWrap,
                  style.m_bBestFit,
                  style.m_minFontSize,
                  style.m_maxFontSize,
                  static_cast<int>(std::lround(i_item.m_rect.m_fWidth)),
                  static_cast<int>(std::lround(i_item.m_rect.m_fHeight))};
    if (const auto found = m_layouts.find(key); found != m_layouts.end())
    {
        return found->second;
    }
    // The whole cache is dropped when full, which ends the life of every block returned before.
    // Callers have to finish with one block before they ask for the next.
    if (m_layouts.size() >= kMaxCachedTexts)
    {
        m_layouts.clear();
    }
    // Laid out for the rounded size in the key rather than the exact one, so the cached block does
    // not depend on which item came first: widths of 199.6 and 200.3 both use 200.
    TextBlock block =
        LayOutText(i_item.m_sName, style, static_cast<float>(key.m_width), static_cast<float>(key.m_height));
    return m_layouts.emplace(std::move(key), std::move(block)).first->second;
}

void Painter::PaintText(const DrawItem& i_item)
{
    const TextBlock& block = Layout(i_item);
    for (const TextLine& line : block.m_lines)
    {
        if (line.m_sText.empty())
        {
            continue;
        }
        const TextArt* text = TextArtOf(line.m_sText, block.m_fontSize);
        if (text == nullptr)
        {
            continue;
        }
        SDL_Texture* texture = text->m_pTexture;
        int width = 0;
        int height = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        // The line keeps the size it was rendered at, because the font size already comes from the
        // layout; only its position is offset by the item's corner.
        const SDL_FRect target{i_item.m_rect.m_fX + line.m_fX, i_item.m_rect.m_fY + line.m_fY,
                               static_cast<float>(width), static_cast<float>(height)};
        Tint(texture, i_item.m_color);
        SDL_RenderCopyF(m_pRenderer, texture, nullptr, &target);
    }
}

} // namespace engine::backend::desktop
