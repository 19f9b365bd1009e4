#pragma once

#include "engine/backend/desktop/DrawList.h"
#include "engine/text/TextMeasurer.h"
#include "engine/text/TextPlacement.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::backend::desktop
{

// The DejaVu fonts of fonts-dejavu-core.
struct FontFiles
{
    std::string m_sRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string m_sBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

// Paints draw lists with an SDL renderer: the code art as textures made once at construction (labels printed
// in bold), texts through the font (laid out by the text layer with this font's metrics). Owns its textures
// and fonts; the renderer must outlive it. Needs TTF_Init.
class Painter final : public text::ITextMeasurer
{
public:
    // The pixels of the art, and the best one for the frame it paints: SDL's software blits are fastest
    // between surfaces of this format.
    static constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

    Painter(SDL_Renderer* i_pRenderer, const FontFiles& i_fonts = {});
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    ~Painter() override;

    // False when the regular font could not be opened (texts are then not drawn).
    bool HasFont() const { return !m_sRegular.empty() && Font(kMeasureSize, false) != nullptr; }
    bool HasArt(std::string_view i_name) const { return m_art.contains(std::string(i_name)); }
    std::size_t artCount() const { return m_art.size(); }

    // The surface a software renderer draws on: plain art is then blitted straight onto it, which skips the
    // renderer's slower blending of every pixel. Null: all through the renderer.
    void SetTargetSurface(SDL_Surface* i_pSurface) { m_pTarget = m_bSoftware ? i_pSurface : nullptr; }

    // Clears to the background and paints the items in order onto the renderer's current target; items wholly
    // outside the frame are skipped.
    void Paint(const std::vector<DrawItem>& i_items, int i_width, int i_height);

    float LineWidth(std::string_view i_text, int i_fontSize) const override;
    float LineHeight(int i_fontSize) const override;

private:
    static constexpr int kMeasureSize = 64;
    static constexpr std::size_t kMaxCachedTexts = 512;
    static constexpr std::size_t kMaxSizedArt = 256;

    struct LayoutKey
    {
        std::string m_sText;
        int m_fontSize;
        int m_anchor;
        bool m_bWrap;
        bool m_bBestFit;
        int m_minFontSize;
        int m_maxFontSize;
        int m_width;
        int m_height;

        auto operator<=>(const LayoutKey&) const = default;
    };

    TTF_Font* Font(int i_size, bool i_bBold) const;
    const TextBlock& Layout(const DrawItem& i_item);
    // A copy of the art at exactly this pixel size, for software renderers (they scale slowly); null for the
    // others, which use the original.
    struct SizedArt
    {
        SDL_Surface* m_pSurface = nullptr; // run-length encoded: its clear pixels cost nothing to blit
        SDL_Texture* m_pTexture = nullptr;
    };
    const SizedArt* ArtAt(const std::string& i_name, int i_width, int i_height);
    void DestroySizedArt();
    SDL_Texture* TextTexture(const std::string& i_text, int i_size);
    void MakeArt(const std::string& i_name);
    void PaintArt(const DrawItem& i_item);
    void PaintFill(const DrawItem& i_item);
    void PaintText(const DrawItem& i_item);

    SDL_Renderer* m_pRenderer;
    std::string m_sRegular;
    std::string m_sBold;
    mutable std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
    std::unordered_map<std::string, SDL_Texture*> m_art;
    std::map<std::pair<std::string, int>, SDL_Texture*> m_texts;
    std::map<LayoutKey, TextBlock> m_layouts;
    bool m_bSoftware = false;
    std::unordered_map<std::string, SDL_Surface*> m_artSurfaces; // kept for the sized copies
    std::map<std::tuple<std::string, int, int>, SizedArt> m_sizedArt;
    SDL_Surface* m_pTarget = nullptr;
};

} // namespace engine::backend::desktop
