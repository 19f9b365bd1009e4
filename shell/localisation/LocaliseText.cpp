/*
 * Shows the translation of a term on the label of its own object and adapts that label to Arabic.
 * Translate does the work on enabling, in Start, on a retranslate message, whenever the term or
 * its parameters are set and, if asked, every frame; rich text labels branch off into
 * TranslateRichText. For Arabic with automatic line breaks, Translate only raises a flag. Update
 * then starts a coroutine that waits for the engine's layout and rewrites the label with its own
 * breaks. The steps share m_translatedString, the unbroken text, and m_bArabicScript, the result
 * of the last language check.
 */
#include "shell/localisation/LocaliseText.h"

#include "engine/object/GameObject.h"
#include "engine/text/CaseMapping.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/TextQueries.h"
#include "engine/ui/Widgets.h"
#include "shell/localisation/LocalisationManager.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace Quellmoor::Services::Localisation
{
using Brisko::Services::Localisation::LocalisationLangIDTypes;
using Brisko::Services::Localisation::LocalisationManager;

namespace
{
// Keeps empty parts, so "a", two separators and "b" give three parts, and an empty text gives one
// empty part. Blank lines therefore survive the split and the later Join.
std::vector<std::string> SplitAt(const std::string& i_text, char i_separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = i_text.find(i_separator, start);
        if (end == std::string::npos)
        {
            parts.push_back(i_text.substr(start));
            return parts;
        }
        parts.push_back(i_text.substr(start, end - start));
        start = end + 1;
    }
}

std::string Join(const std::vector<std::string>& i_parts, std::string_view i_separator)
{
    std::string joined;
    for (std::size_t i = 0; i < i_parts.size(); ++i)
    {
        if (i > 0)
        {
            joined += i_separator;
        }
        joined += i_parts[i];
    }
    return joined;
}

constexpr std::string_view kNewLine = "\n";
} // namespace

// Fills lines from the back of each paragraph, because the prepared Arabic string holds the start
// of the sentence at its end. With a box 3 wide and a width of 1 per character, "a b c d" first
// collects "c d"; adding "b" would make 5, so that line is closed and "a b" follows. The result is
// "c d", a line break, then "a b".
std::string BreakLinesRightToLeft(const std::string& i_text, float i_fBoxWidth,
                                  const std::function<float(const std::string&)>& i_measure)
{
    std::vector<std::string> output;
    for (const std::string& paragraph : SplitAt(i_text, '\n'))
    {
        // Without a space there is nowhere to break, so the paragraph is kept whole even when it
        // is wider than the box.
        if (paragraph.find(' ') == std::string::npos)
        {
            output.push_back(paragraph);
            continue;
        }
        std::vector<std::string> words = SplitAt(paragraph, ' ');
        std::vector<std::string> lines;
        std::string open;
        while (!words.empty())
        {
            std::string word = std::move(words.back());
            words.pop_back();
            // The candidate is measured as one string with its space, not as a sum of word widths.
            // A line exactly as wide as the box still fits.
            if (i_measure(word + " " + open) > i_fBoxWidth)
            {
                lines.push_back(std::move(open));
                open = std::move(word);
            }
            else
            {
                // The word goes in front of the open line, which keeps the words in their stored
                // order although they are taken from the back.
                open = open.empty() ? std::move(word) : word + " " + open;
            }
        }
        if (!open.empty())
        {
            lines.push_back(std::move(open));
        }
        output.push_back(Join(lines, kNewLine));
    }
    return Join(output, kNewLine);
}

void LocaliseText::SetTerm(std::string i_term)
{
    m_Term = std::move(i_term);
    Translate();
}

void LocaliseText::SetTermAndParameters(std::string i_term, std::vector<TermParameter> i_items)
{
    m_Term = std::move(i_term);
    m_TermParameters = std::move(i_items);
    Translate();
}

void LocaliseText::SetParameters(std::vector<TermParameter> i_items)
{
    m_TermParameters = std::move(i_items);
    Translate();
}

// Reads what the label shows at present, which is the translated text once Translate has run, not
// m_Term. The plain label is asked before the rich one, and without either the result is empty.
std::string LocaliseText::RawTerm() const
{
    if (const engine::Text* text = m_TextComponent.Get())
    {
        return text->text();
    }
    if (const engine::RichText* rich = m_TextComponentRichText.Get())
    {
        return rich->text();
    }
    return {};
}

// Writes straight to the label and leaves m_Term and m_translatedString alone, so a later
// Translate with a term set overwrites this text.
void LocaliseText::SetRawTerm(const std::string& i_text)
{
    if (engine::Text* text = m_TextComponent.Get())
    {
        text->SetText(i_text);
    }
    else if (engine::RichText* rich = m_TextComponentRichText.Get())
    {
        rich->SetText(i_text);
    }
}

void LocaliseText::FindLabels()
{
    m_TextComponent = GetComponent<engine::Text>();
    m_TextMeshComponent = GetComponent<engine::TextMesh>();
    m_TextComponentRichText = GetComponent<engine::RichText>();
}

void LocaliseText::OnEnable()
{
    FindLabels();
    // A finished Arabic re-break is not undone by re-enabling.
    if (!m_bArabicScript)
    {
        Translate();
    }
}

// Translates whatever the script, unlike OnEnable, which skips Arabic. The listener added here is
// bound to this object and has to be removed in OnDestroy with the same binding.
void LocaliseText::Start()
{
    InstantMessageSystem::AddListener(
        kRetranslateStringsMessage,
        InstantMessageSystem::InstantMessageListener::Bind<&LocaliseText::OnMsgReceived_RetranslateStrings>(this),
        false);
    FindLabels();
    Translate();
}

void LocaliseText::Update()
{
    if (m_bUpdateEveryFrame)
    {
        Translate();
    }
    if (!m_bTriggerFixLineRoutine)
    {
        return;
    }
    // Cleared before the coroutines start, so one request leads to one re-break and not to a new
    // one every frame.
    m_bTriggerFixLineRoutine = false;
    if (m_TextComponent)
    {
        StartCoroutine(FixLineArabicOrderRoutine());
    }
    if (m_TextComponentRichText)
    {
        StartCoroutine(FixLineArabicOrderRoutineRichText());
    }
}

void LocaliseText::OnDestroy()
{
    InstantMessageSystem::RemoveListener(
        kRetranslateStringsMessage,
        InstantMessageSystem::InstantMessageListener::Bind<&LocaliseText::OnMsgReceived_RetranslateStrings>(this));
}

bool LocaliseText::OnMsgReceived_RetranslateStrings(InstantMessageSystem::Parameters* /*i_parameters*/)
{
    Translate();
    return true;
}

void LocaliseText::Translate()
{
    if (m_TextComponentRichText)
    {
        TranslateRichText();
        return;
    }
    engine::Text* text = m_TextComponent.Get();
    if (text == nullptr && !m_TextMeshComponent)
    {
        return;
    }
    LocalisationManager* manager = LocalisationManager::Get();
    if (manager == nullptr)
    {
        return;
    }
    m_bArabicScript = manager->GetCurrentLanguage() == LocalisationLangIDTypes::ARABIC();
    // Comes before the check for an empty term, so a label whose text is set by other means is
    // still aligned for Arabic.
    UpdateAlignment();
    if (m_Term.empty())
    {
        return;
    }
    const std::optional<std::string> translated = m_TermParameters.empty()
                                                      ? manager->GetTranslationForTerm(m_Term, true)
                                                      : manager->GetFmtTranslationForTerm(m_Term, m_TermParameters);
    // With no translation available the label is blanked and does not keep its previous text.
    m_translatedString = translated.value_or("");
    if (m_AllCaps)
    {
        m_translatedString = engine::text::ToUpperInvariant(m_translatedString);
    }
    UpdateText();
    UpdateFont();
    if (!m_bArabicScript || text == nullptr)
    {
        return;
    }
    if (m_OverrideArabicfontSize > 0)
    {
        // Best fit picks a size by itself, so it has to be off for the fixed size to hold.
        text->SetResizeTextForBestFit(false);
        text->SetFontSize(m_OverrideArabicfontSize);
    }
    if (m_AutomaticArabicLineBreaks)
    {
        // The breaks depend on the laid-out box and font size, which are not known yet for the
        // text just set, so the work is left to Update and its coroutine.
        m_bTriggerFixLineRoutine = true;
    }
    else
    {
        // Without our own breaks the text stays on one line, since wrapping by the engine would
        // fill lines from the front of the string, where the sentence ends.
        text->SetHorizontalOverflow(engine::text::EHorizontalWrapMode::Overflow);
    }
}

// Counterpart of Translate for rich text. It sets the text and leaves the label's font as it is.
void LocaliseText::TranslateRichText()
{
    engine::RichText* rich = m_TextComponentRichText.Get();
    LocalisationManager* manager = LocalisationManager::Get();
    if (rich == nullptr || manager == nullptr)
    {
        return;
    }
    m_bArabicScript = manager->GetCurrentLanguage() == LocalisationLangIDTypes::ARABIC();
    UpdateAlignmentRichText();
    if (m_Term.empty())
    {
        return;
    }
    m_translatedString = manager->GetTranslationForTerm(m_Term, true).value_or("");
    if (m_AllCaps)
    {
        m_translatedString = engine::text::ToUpperInvariant(m_translatedString);
    }
    rich->SetText(m_translatedString);
    if (!m_bArabicScript)
    {
        return;
    }
    if (m_OverrideArabicfontSize > 0)
    {
        rich->SetEnableAutoSizing(false);
        rich->SetFontSize(static_cast<float>(m_OverrideArabicfontSize));
    }
    if (m_AutomaticArabicLineBreaks)
    {
        m_bTriggerFixLineRoutine = true;
    }
    else
    {
        rich->SetOverflowMode(engine::RichText::EOverflowMode::Overflow);
    }
}

void LocaliseText::UpdateText()
{
    if (engine::Text* text = m_TextComponent.Get())
    {
        text->SetText(m_translatedString);
    }
    if (engine::TextMesh* mesh = m_TextMeshComponent.Get())
    {
        mesh->SetText(m_translatedString);
    }
}

// Does nothing without a manager or a main font, so the label then keeps the font it has.
void LocaliseText::UpdateFont()
{
    if (m_PreventFontChanges)
    {
        return;
    }
    LocalisationManager* manager = LocalisationManager::Get();
    const engine::FontRef font = manager != nullptr ? manager->GetMainFontForCurrentLanguage() : nullptr;
    if (!font)
    {
        return;
    }
    if (engine::Text* text = m_TextComponent.Get())
    {
        // Going through null makes the second call a real change even when the label already holds
        // this font.
        text->SetFont(nullptr);
        text->SetFont(font);
    }
    if (engine::TextMesh* mesh = m_TextMeshComponent.Get())
    {
        mesh->SetFont(nullptr);
        mesh->SetFont(font);
        // A text mesh is drawn by a separate renderer, whose material has to match the font or the
        // glyphs come out wrong.
        if (engine::MeshRenderer* renderer = mesh->GetComponent<engine::MeshRenderer>())
        {
            renderer->SetMaterialName(font->m_sMaterialName);
        }
    }
}

// Mirrors left alignments and keeps the vertical part; centred and right-aligned labels are
// untouched. Repeated calls are harmless, because a flipped label no longer matches a left case.
void LocaliseText::UpdateAlignment()
{
    if (!m_FlipAlignmentIfArabic || !m_bArabicScript)
    {
        return;
    }
    using engine::TextAnchor;
    if (engine::Text* text = m_TextComponent.Get())
    {
        switch (text->alignment())
        {
        case TextAnchor::UpperLeft:
            text->SetAlignment(TextAnchor::UpperRight);
            break;
        case TextAnchor::MiddleLeft:
            text->SetAlignment(TextAnchor::MiddleRight);
            break;
        case TextAnchor::LowerLeft:
            text->SetAlignment(TextAnchor::LowerRight);
            break;
        default:
            break;
        }
    }
    if (engine::TextMesh* mesh = m_TextMeshComponent.Get())
    {
        if (mesh->alignment() == engine::TextMesh::EAlignment::Left)
        {
            mesh->SetAlignment(engine::TextMesh::EAlignment::Right);
        }
    }
}

void LocaliseText::UpdateAlignmentRichText()
{
    engine::RichText* rich = m_TextComponentRichText.Get();
    if (!m_FlipAlignmentIfArabic || !m_bArabicScript || rich == nullptr)
    {
        return;
    }
    using EAlignment = engine::RichText::EAlignment;
    switch (rich->alignment())
    {
    case EAlignment::TopLeft:
        rich->SetAlignment(EAlignment::TopRight);
        break;
    case EAlignment::Left:
        rich->SetAlignment(EAlignment::Right);
        break;
    case EAlignment::BottomLeft:
        rich->SetAlignment(EAlignment::BottomRight);
        break;
    case EAlignment::BaselineLeft:
        rich->SetAlignment(EAlignment::BaselineRight);
        break;
    case EAlignment::MidlineLeft:
        rich->SetAlignment(EAlignment::MidlineRight);
        break;
    case EAlignment::CaplineLeft:
        rich->SetAlignment(EAlignment::CaplineRight);
        break;
    default:
        break;
    }
}

// Wraps the label once so the engine reveals whether it needs several lines, then replaces that
// wrapping with breaks counted from the back of the string.
engine::Routine LocaliseText::FixLineArabicOrderRoutine()
{
    engine::ObjectRef<engine::Text> label = m_TextComponent;
    if (!label)
    {
        co_return;
    }
    label->SetHorizontalOverflow(engine::text::EHorizontalWrapMode::Wrap);
    co_await engine::WaitForEndOfFrame();
    // The label may have been destroyed during the wait, so it is tested again. A text on a single
    // line has nothing to reorder.
    if (!label || engine::TextQueries::LaidOutLineCount(*label) < 2)
    {
        co_return;
    }
    if (label->resizeTextForBestFit())
    {
        // The size chosen by best fit must be read before best fit is switched off. It then
        // becomes the fixed size, unless an Arabic override is set.
        const int sizeInUse = engine::TextQueries::FontSizeInUse(*label);
        label->SetResizeTextForBestFit(false);
        if (m_OverrideArabicfontSize <= 0)
        {
            label->SetFontSize(std::clamp(sizeInUse, label->resizeTextMinSize(), label->resizeTextMaxSize()));
        }
    }
    // Measuring 2 points above the shown size leaves a margin on every line.
    label->SetFontSize(label->fontSize() + 2);
    const int measureSize = label->fontSize();
    engine::Text& measured = *label;
    // Starts from m_translatedString and not from the label's text, so breaks from an earlier pass
    // cannot pile up.
    const std::string broken =
        BreakLinesRightToLeft(m_translatedString, engine::TextQueries::BoxSize(measured).x,
                              [measureSize](const std::string& i_candidate)
                              { return engine::TextQueries::PreferredWidth(i_candidate, measureSize); });
    // Returns to the shown size: a label of size 30 is measured at 32 and displayed at 30.
    label->SetFontSize(label->fontSize() - 2);
    label->SetText(broken);
    // The breaks are final now, so the engine must not wrap again, and lines below the box stay
    // visible.
    label->SetHorizontalOverflow(engine::text::EHorizontalWrapMode::Overflow);
    label->SetVerticalOverflow(engine::text::EVerticalWrapMode::Overflow);
}

engine::Routine LocaliseText::FixLineArabicOrderRoutineRichText()
{
    engine::ObjectRef<engine::RichText> label = m_TextComponentRichText;
    if (!label)
    {
        co_return;
    }
    label->SetEnableWordWrapping(true);
    co_await engine::WaitForEndOfFrame();
    if (!label || engine::TextQueries::LaidOutLineCount(*label) < 2)
    {
        co_return;
    }
    if (label->enableAutoSizing())
    {
        const float sizeInUse = engine::TextQueries::FontSizeInUse(*label);
        label->SetEnableAutoSizing(false);
        if (m_OverrideArabicfontSize <= 0)
        {
            label->SetFontSize(std::clamp(sizeInUse, label->fontSizeMin(), label->fontSizeMax()));
        }
    }
    // The width is measured through the label itself here, so the larger size has to stay set
    // until the breaking is done.
    label->SetFontSize(label->fontSize() + 2.0f);
    engine::RichText& measured = *label;
    const std::string broken =
        BreakLinesRightToLeft(m_translatedString, engine::TextQueries::BoxSize(measured).x,
                              [&measured](const std::string& i_candidate)
                              { return engine::TextQueries::PreferredWidth(measured, i_candidate); });
    label->SetFontSize(label->fontSize() - 2.0f);
    label->SetText(broken);
    // Wrapping was switched on only to count the lines; left on, it could split the finished lines
    // a second time.
    label->SetEnableWordWrapping(false);
    label->SetOverflowMode(engine::RichText::EOverflowMode::Overflow);
}
} // namespace Quellmoor::Services::Localisation
