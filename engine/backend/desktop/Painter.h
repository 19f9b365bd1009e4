#pragma once

#include "engine/backend/desktop/DrawList.h"
#include "engine/backend/desktop/PixelFrame.h"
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
//
// On a software renderer given its target surface, the painter writes the frame's pixels itself: fills, art
// at its drawn size and texts by the loops of PixelFrame, with nothing painted where a later opaque picture
// or fill hides it; only rotated, flashing, partly filled or rescaled art goes through the renderer.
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

    // The surface a software renderer draws on (ARGB8888): the frame is then painted straight onto it, which
    // skips the renderer's general and slower paths. Null: all through the renderer.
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
    // Of all the sized copies together: a picture growing in a tween makes a copy a frame.
    static constexpr std::size_t kMaxSizedPixels = 16u * 1024u * 1024u;
    static constexpr int kMaxSizedSide = 2048; // a full-window picture at the logical size
    // Opaque parts smaller than this hide too little to be worth cutting what lies beneath them.
    static constexpr int kMinCoverPixels = 32 * 1024;
    // Rows painted together: a band of a full-HD-wide frame stays in a core's cache while every layer paints it.
    static constexpr int kBandRows = 32;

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
        SDL_Surface* m_pSurface = nullptr;
        SDL_Texture* m_pTexture = nullptr;
        SpanPicture m_spans;
    };
    // A line of text, printed in white (tinted when painted).
    struct TextArt
    {
        SDL_Texture* m_pTexture = nullptr;
        SpanPicture m_spans; // software renderers only
    };
    // One step of painting onto the target surface, and the parts of it left to paint (m_parts).
    struct Layer
    {
        enum class EKind
        {
            Fill,          // opaque colour
            BlendFill,     // translucent colour
            Picture,       // m_pPicture
            ShadedPicture, // m_pPicture at m_pictureRect under the translucent colour, within m_rect
            Renderer,      // m_pItem through the renderer
        };
        EKind m_eKind = EKind::Fill;
        IntRect m_rect;
        std::uint8_t m_colour[4] = {255, 255, 255, 255}; // r, g, b, a
        const SpanPicture* m_pPicture = nullptr;
        IntRect m_pictureRect;
        const DrawItem* m_pItem = nullptr;
        IntRect m_cover;        // what it hides wholly
        bool m_bFolded = false; // a shade and the fill beneath it in one
        std::size_t m_firstPart = 0;
        std::size_t m_partCount = 0;
    };
    const SizedArt* ArtAt(const std::string& i_name, int i_width, int i_height);
    void DestroySizedArt();
    const TextArt* TextArtOf(const std::string& i_text, int i_size);
    // The picture tinted by the item's colour, kept while the picture is.
    const SpanPicture& TintedPicture(const SpanPicture& i_picture, const Color& i_color);
    void DestroyTexts();
    void MakeArt(const std::string& i_name);
    void PaintBackground(int i_width, int i_height);
    void PaintArt(const DrawItem& i_item);
    void PaintFill(const DrawItem& i_item);
    void PaintText(const DrawItem& i_item);

    void PaintOntoTarget(const std::vector<DrawItem>& i_items, int i_width, int i_height);
    void AddArtLayer(const DrawItem& i_item);
    void AddFillLayer(const DrawItem& i_item);
    void AddTextLayers(const DrawItem& i_item);
    void AddLayer(Layer i_layer);
    // Over an opaque fill, with nothing between them, a large translucent fill gives one opaque colour: adds
    // it as an opaque fill after the translucent one, which hides both there. Over the opaque middle of a large
    // picture it adds the picture shaded, painted in one pass.
    void FoldShadesOverFills();
    // The shade over the opaque part of an earlier layer where nothing lies between them, as layers that hide
    // both (appended to io_layers).
    void FoldShade(std::size_t i_shade, std::size_t i_under, std::vector<Layer>& io_layers);
    // Which parts of each layer are left to paint once the opaque ones over it are painted.
    void CutHiddenParts(const IntRect& i_frame);
    void PaintLayer(PixelFrame& io_frame, const Layer& i_layer, const IntRect& i_band);

    SDL_Renderer* m_pRenderer;
    std::string m_sRegular;
    std::string m_sBold;
    mutable std::map<std::pair<int, bool>, TTF_Font*> m_fonts;
    std::unordered_map<std::string, SDL_Texture*> m_art;
    std::map<std::pair<std::string, int>, TextArt> m_texts;
    std::map<LayoutKey, TextBlock> m_layouts;
    bool m_bSoftware = false;
    std::unordered_map<std::string, SDL_Surface*> m_artSurfaces; // kept for the sized copies
    std::map<std::tuple<std::string, int, int>, SizedArt> m_sizedArt;
    std::size_t m_sizedPixels = 0; // in m_sizedArt
    bool m_bTrimCaches = false;    // a cache is full: empty them before the next frame
    SDL_Surface* m_pTarget = nullptr;
    std::vector<Layer> m_layers;
    std::vector<const Layer*> m_shown; // those with parts left to paint
    std::vector<IntRect> m_parts;
    std::vector<IntRect> m_covers;
    std::vector<IntRect> m_between; // scratch of FoldShade
    std::vector<IntRect> m_folded;
    std::vector<std::uint32_t> m_band;
    std::map<std::pair<const SpanPicture*, std::uint32_t>, SpanPicture> m_tinted; // by picture and RGBA
};

} // namespace engine::backend::desktop
