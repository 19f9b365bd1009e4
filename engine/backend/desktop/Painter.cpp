#include "engine/backend/desktop/Painter.h"

#include "engine/backend/desktop/CodeArt.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>

namespace engine::backend::desktop
{

namespace
{
Uint8 Byte(float i_f)
{
    return static_cast<Uint8>(std::lround(std::clamp(i_f, 0.0f, 1.0f) * 255.0f));
}

bool Overlaps(const PixelRect& i_a, const PixelRect& i_b)
{
    return i_a.m_fX < i_b.m_fX + i_b.m_fWidth && i_b.m_fX < i_a.m_fX + i_a.m_fWidth &&
           i_a.m_fY < i_b.m_fY + i_b.m_fHeight && i_b.m_fY < i_a.m_fY + i_a.m_fHeight;
}

SDL_FRect ToSdl(const PixelRect& i_rect)
{
    return {i_rect.m_fX, i_rect.m_fY, i_rect.m_fWidth, i_rect.m_fHeight};
}

void Tint(SDL_Texture* io_texture, Color i_color)
{
    SDL_SetTextureColorMod(io_texture, Byte(i_color.r), Byte(i_color.g), Byte(i_color.b));
    SDL_SetTextureAlphaMod(io_texture, Byte(i_color.a));
}

// Empties a cache of textures.
template <class Cache>
void DestroyTextures(Cache& io_cache)
{
    for (auto& [key, texture] : io_cache)
    {
        SDL_DestroyTexture(texture);
    }
    io_cache.clear();
}

// Prints the label centred on the picture, with a dark shadow so that it reads on any colour.
void StampLabel(SDL_Surface* io_surface, TTF_Font* i_pFont, const ArtImage& i_image)
{
    if (i_pFont == nullptr || i_image.m_sLabel.empty())
    {
        return;
    }
    const auto channel = [&](int i_shift) { return static_cast<Uint8>((i_image.m_labelColor >> i_shift) & 0xFF); };
    const SDL_Color shadow{0, 0, 0, 160};
    const SDL_Color colour{channel(24), channel(16), channel(8), 255};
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
        SDL_FreeSurface(text);
    }
}
} // namespace

Painter::Painter(SDL_Renderer* i_pRenderer, const FontFiles& i_fonts)
    : m_pRenderer(i_pRenderer), m_sRegular(i_fonts.m_sRegular), m_sBold(i_fonts.m_sBold)
{
    SDL_RendererInfo info{};
    m_bSoftware = SDL_GetRendererInfo(m_pRenderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    for (const std::string& name : CodeArt::Names())
    {
        MakeArt(name);
    }
}

Painter::~Painter()
{
    for (auto& [name, texture] : m_art)
    {
        SDL_DestroyTexture(texture);
    }
    DestroyTextures(m_texts);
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
    const int size = std::clamp(i_size, 4, 512);
    const auto key = std::pair{size, i_bBold};
    if (const auto found = m_fonts.find(key); found != m_fonts.end())
    {
        return found->second;
    }
    const std::string& path = i_bBold ? m_sBold : m_sRegular;
    TTF_Font* font = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), size);
    m_fonts.emplace(key, font);
    return font;
}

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
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        // 0xRRGGBBAA to 0xAARRGGBB.
        std::transform(image->m_pixels.begin() + static_cast<std::ptrdiff_t>(y) * image->m_iWidth,
                       image->m_pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * image->m_iWidth, row,
                       [](std::uint32_t i_rgba) { return (i_rgba >> 8) | (i_rgba << 24); });
    }
    StampLabel(surface, Font(static_cast<int>(static_cast<float>(image->m_iHeight) * image->m_fLabelScale), true),
               *image);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(m_pRenderer, surface);
    if (m_bSoftware)
    {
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
    for (auto& [key, sized] : m_sizedArt)
    {
        SDL_DestroyTexture(sized.m_pTexture);
        SDL_FreeSurface(sized.m_pSurface);
    }
    m_sizedArt.clear();
}

const Painter::SizedArt* Painter::ArtAt(const std::string& i_name, int i_width, int i_height)
{
    const auto surface = m_artSurfaces.find(i_name);
    if (!m_bSoftware || surface == m_artSurfaces.end() || i_width <= 0 || i_height <= 0 || i_width > 1024 ||
        i_height > 1024)
    {
        return nullptr;
    }
    auto key = std::tuple{i_name, i_width, i_height};
    if (const auto found = m_sizedArt.find(key); found != m_sizedArt.end())
    {
        return &found->second;
    }
    if (m_sizedArt.size() >= kMaxSizedArt)
    {
        DestroySizedArt();
    }
    SizedArt sized;
    sized.m_pSurface = SDL_CreateRGBSurfaceWithFormat(0, i_width, i_height, 32, kPixelFormat);
    if (sized.m_pSurface != nullptr)
    {
        SDL_SetSurfaceBlendMode(surface->second, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(surface->second, nullptr, sized.m_pSurface, nullptr);
        sized.m_pTexture = SDL_CreateTextureFromSurface(m_pRenderer, sized.m_pSurface);
        SDL_SetSurfaceBlendMode(sized.m_pSurface, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceRLE(sized.m_pSurface, 1);
    }
    if (sized.m_pTexture == nullptr)
    {
        SDL_FreeSurface(sized.m_pSurface);
        return nullptr;
    }
    SDL_SetTextureBlendMode(sized.m_pTexture, SDL_BLENDMODE_BLEND);
    return &m_sizedArt.emplace(std::move(key), sized).first->second;
}

float Painter::LineWidth(std::string_view i_text, int i_fontSize) const
{
    TTF_Font* font = Font(i_fontSize, false);
    int width = 0;
    if (font == nullptr || TTF_SizeUTF8(font, std::string(i_text).c_str(), &width, nullptr) != 0)
    {
        return text::MonospaceTextMeasurer().LineWidth(i_text, i_fontSize);
    }
    return static_cast<float>(width);
}

float Painter::LineHeight(int i_fontSize) const
{
    TTF_Font* font = Font(i_fontSize, false);
    return font != nullptr ? static_cast<float>(TTF_FontLineSkip(font))
                           : text::MonospaceTextMeasurer().LineHeight(i_fontSize);
}

SDL_Texture* Painter::TextTexture(const std::string& i_text, int i_size)
{
    auto key = std::pair{i_text, i_size};
    if (const auto found = m_texts.find(key); found != m_texts.end())
    {
        return found->second;
    }
    if (m_texts.size() >= kMaxCachedTexts)
    {
        DestroyTextures(m_texts);
    }
    TTF_Font* font = Font(i_size, false);
    SDL_Surface* surface =
        font != nullptr ? TTF_RenderUTF8_Blended(font, i_text.c_str(), SDL_Color{255, 255, 255, 255}) : nullptr;
    SDL_Texture* texture = surface != nullptr ? SDL_CreateTextureFromSurface(m_pRenderer, surface) : nullptr;
    SDL_FreeSurface(surface);
    if (texture != nullptr)
    {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    m_texts.emplace(std::move(key), texture);
    return texture;
}

void Painter::Paint(const std::vector<DrawItem>& i_items, int i_width, int i_height)
{
    // The background: a vertical gradient of opaque bands (cheap on every renderer).
    SDL_SetRenderDrawBlendMode(m_pRenderer, SDL_BLENDMODE_NONE);
    constexpr int kBands = 32;
    for (int band = 0; band < kBands; ++band)
    {
        const float t = static_cast<float>(band) / static_cast<float>(kBands - 1);
        SDL_SetRenderDrawColor(m_pRenderer, Byte(0.30f - 0.10f * t), Byte(0.55f - 0.20f * t), Byte(0.75f - 0.25f * t),
                               255);
        const SDL_FRect rows{0.0f, static_cast<float>(i_height) * static_cast<float>(band) / kBands,
                             static_cast<float>(i_width), static_cast<float>(i_height) / kBands + 1.0f};
        SDL_RenderFillRectF(m_pRenderer, &rows);
    }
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
            PaintArt(item);
            break;
        case DrawItem::EKind::Fill:
            PaintFill(item);
            break;
        case DrawItem::EKind::Text:
            PaintText(item);
            break;
        }
    }
    SDL_RenderFlush(m_pRenderer);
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
    const SizedArt* sized = i_item.m_fAngle == 0.0f ? ArtAt(i_item.m_sName, sizedWidth, sizedHeight) : nullptr;
    const Color& colour = i_item.m_color;
    const bool bPlain = colour.r >= 1.0f && colour.g >= 1.0f && colour.b >= 1.0f && colour.a >= 1.0f &&
                        i_item.m_fFill >= 1.0f && i_item.m_fFlash <= 0.0f;
    if (sized != nullptr && bPlain && m_pTarget != nullptr)
    {
        // Straight onto the target, after what the renderer still holds.
        SDL_RenderFlush(m_pRenderer);
        SDL_Rect where{static_cast<int>(std::lround(i_item.m_rect.m_fX)),
                       static_cast<int>(std::lround(i_item.m_rect.m_fY)), sizedWidth, sizedHeight};
        SDL_BlitSurface(sized->m_pSurface, nullptr, m_pTarget, &where);
        return;
    }
    if (sized != nullptr)
    {
        texture = sized->m_pTexture;
    }
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    // A partial fill shows the lower part of the picture.
    const float fill = std::clamp(i_item.m_fFill, 0.0f, 1.0f);
    const int shownRows = static_cast<int>(std::lround(static_cast<float>(height) * fill));
    const SDL_Rect source{0, height - shownRows, width, shownRows};
    SDL_FRect target = ToSdl(i_item.m_rect);
    target.y += target.h * (1.0f - fill);
    target.h *= fill;
    Tint(texture, i_item.m_color);
    SDL_RenderCopyExF(m_pRenderer, texture, &source, &target, -static_cast<double>(i_item.m_fAngle), nullptr,
                      SDL_FLIP_NONE);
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
    SDL_FRect target = ToSdl(i_item.m_rect);
    const float fill = std::clamp(i_item.m_fFill, 0.0f, 1.0f);
    target.y += target.h * (1.0f - fill);
    target.h *= fill;
    SDL_RenderFillRectF(m_pRenderer, &target);
}

const TextBlock& Painter::Layout(const DrawItem& i_item)
{
    const TextStyle& style = i_item.m_textStyle;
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
    if (m_layouts.size() >= kMaxCachedTexts)
    {
        m_layouts.clear();
    }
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
        SDL_Texture* texture = TextTexture(line.m_sText, block.m_fontSize);
        if (texture == nullptr)
        {
            continue;
        }
        int width = 0;
        int height = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
        const SDL_FRect target{i_item.m_rect.m_fX + line.m_fX, i_item.m_rect.m_fY + line.m_fY,
                               static_cast<float>(width), static_cast<float>(height)};
        Tint(texture, i_item.m_color);
        SDL_RenderCopyF(m_pRenderer, texture, nullptr, &target);
    }
}

} // namespace engine::backend::desktop
