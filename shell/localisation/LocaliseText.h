#pragma once

#include "core/toolbox/messaging/InstantMessageSystem.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/routine/Routine.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Widgets.h"
#include "shell/localisation/LocalisationLangID.h"

#include <functional>
#include <string>
#include <vector>

namespace Quellmoor::Services::Localisation
{
// The localised-text component on a label (a plain UI text, a text mesh or a rich-text label on its own
// object): shows the translation of its term in the current language, optionally in capitals, with the
// language's main font; for Arabic it flips left alignments to the right and re-breaks multi-line text in
// right-to-left line order. With no localisation service in the app the label keeps the text, font and
// layout set on the scene. Retranslates on the message "RetranslateStrings".
class LocaliseText : public engine::Component
{
    ENGINE_COMPONENT(LocaliseText, "Quellmoor.Services.Localisation.LocaliseText")

public:
    using TermParameter = Brisko::Services::Localisation::TranslationFmtArg;
    using InstantMessageSystem = Brisko::GameFeatures::InstantMessagingSystem::InstantMessageSystem;
    static constexpr const char* kRetranslateStringsMessage = "RetranslateStrings";

    const std::string& Term() const { return m_Term; }
    void SetTerm(std::string i_term);
    void SetTermAndParameters(std::string i_term, std::vector<TermParameter> i_items);
    void SetParameters(std::vector<TermParameter> i_items);
    const std::vector<TermParameter>& TermParameters() const { return m_TermParameters; }

    // The label's own text, untranslated: the plain UI text when there is one, else the rich-text label.
    std::string RawTerm() const;
    void SetRawTerm(const std::string& i_text);

    // Scene settings.
    void SetUpdateEveryFrame(bool i_b) { m_bUpdateEveryFrame = i_b; }
    void SetPreventFontChanges(bool i_b) { m_PreventFontChanges = i_b; }
    void SetAllCaps(bool i_b) { m_AllCaps = i_b; }
    void SetFlipAlignmentIfArabic(bool i_b) { m_FlipAlignmentIfArabic = i_b; }
    void SetAutomaticArabicLineBreaks(bool i_b) { m_AutomaticArabicLineBreaks = i_b; }
    void SetOverrideArabicFontSize(int i_size) { m_OverrideArabicfontSize = i_size; }

    engine::Text* GetUnderlyingTextComponent() const { return m_TextComponent.Get(); }
    engine::RichText* GetUnderlyingRichTextComponent() const { return m_TextComponentRichText.Get(); }
    const std::string& TranslatedString() const { return m_translatedString; }

    bool OnMsgReceived_RetranslateStrings(InstantMessageSystem::Parameters* i_parameters);

    // Shows the term's translation on the label; nothing while no localisation service exists.
    virtual void Translate();

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    virtual void TranslateRichText();
    virtual void UpdateText();
    virtual void UpdateFont();
    virtual void UpdateAlignment();
    virtual void UpdateAlignmentRichText();

private:
    void FindLabels();
    engine::Routine FixLineArabicOrderRoutine();
    engine::Routine FixLineArabicOrderRoutineRichText();

    std::string m_Term;
    bool m_bUpdateEveryFrame = false;
    bool m_PreventFontChanges = false;
    bool m_AllCaps = false;
    bool m_FlipAlignmentIfArabic = true;
    bool m_AutomaticArabicLineBreaks = true;
    int m_OverrideArabicfontSize = 0;
    engine::ObjectRef<engine::Text> m_TextComponent;
    engine::ObjectRef<engine::TextMesh> m_TextMeshComponent;
    engine::ObjectRef<engine::RichText> m_TextComponentRichText;
    std::vector<TermParameter> m_TermParameters;
    bool m_bArabicScript = false;
    std::string m_translatedString;
    bool m_bTriggerFixLineRoutine = false;
};

// Re-breaks right-to-left text: each paragraph's words fill lines from its end backwards, a line closing
// when the next word would make it wider than i_fBoxWidth as measured by i_measure. Paragraphs without a
// space stay as they are.
std::string BreakLinesRightToLeft(const std::string& i_text, float i_fBoxWidth,
                                  const std::function<float(const std::string&)>& i_measure);
} // namespace Quellmoor::Services::Localisation
