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
    Painter(SDL_Renderer* i_pRenderer, const FontFiles& i_fonts = {});
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;
    ~Painter() override;

    // False when the regular font could not be opened (texts are then not drawn).
    bool HasFont() const { return !m_sRegular.empty() && Font(kMeasureSize, false) != nullptr; }
    bool HasArt(std::string_view i_name) const { return m_art.contains(std::string(i_name)); }
    std::size_t artCount() const { return m_art.size(); }

    // Clears to the background and paints the items in order onto the renderer's current target.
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
    // The art at exactly this pixel size (software renderers scale slowly; the others use the original).
    SDL_Texture* ArtAt(const std::string& i_name, SDL_Texture* i_original, int i_width, int i_height);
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
    std::map<std::tuple<std::string, int, int>, SDL_Texture*> m_sizedArt;
};

} // namespace engine::backend::desktop
