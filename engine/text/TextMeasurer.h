#pragma once

#include <memory>
#include <string_view>

namespace engine::text
{
// Measures laid-out text for a font size. The headless engine and the tests use the monospace measurer; a
// backend with real fonts installs its own with TextMeasurer::Set.
class ITextMeasurer
{
public:
    virtual ~ITextMeasurer() = default;
    // Width of one line of text (no line breaks) at the font size, in pixels.
    [[nodiscard]] virtual float LineWidth(std::string_view i_line, int i_fontSize) const = 0;
    // Height of one line at the font size, in pixels.
    [[nodiscard]] virtual float LineHeight(int i_fontSize) const = 0;
};

// Every code point is i_fontSize * kAdvance wide; a line is i_fontSize high.
class MonospaceTextMeasurer final : public ITextMeasurer
{
public:
    static constexpr float kAdvance = 0.5f;
    [[nodiscard]] float LineWidth(std::string_view i_line, int i_fontSize) const override;
    [[nodiscard]] float LineHeight(int i_fontSize) const override;
};

// The measurer in use (main thread only): the monospace one until a backend sets another.
class TextMeasurer
{
public:
    static const ITextMeasurer& Get();
    // Null restores the monospace measurer.
    static void Set(std::shared_ptr<const ITextMeasurer> i_measurer);
};
} // namespace engine::text
