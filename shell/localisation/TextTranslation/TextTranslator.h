#pragma once

#include "core/services/ServiceInitSettings.h"
#include "core/services/ServiceProviderHook.h"
#include "engine/object/Component.h"
#include "engine/object/ServiceRegistry.h"
#include "shell/localisation/TextTranslation/TextTranslationServiceAggregator.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Services::Localisation::TextTranslation
{
// Front end of the text-translation service: builds the aggregator of the adapters in its provider list,
// picks the primary one and forwards every query to it. Without a primary adapter queries answer nothing.
class TextTranslator : public engine::Component
{
    ENGINE_COMPONENT(TextTranslator, "Brisko.Services.Localisation.TextTranslation.TextTranslator")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;

    // Set on the scene.
    ServicesFoundation::ServiceProviderHookList TextTranslationServiceProviders;
    ServicesFoundation::ServiceProviderHookRef PrimaryProvider;
    bool InitialiseImmediatelyOnScriptStart = false;

    static TextTranslator* Get();
    virtual std::string GetID() const { return "TextTranslator"; }
    [[nodiscard]] bool IsInitialised() const { return m_bInitialised; }

    // The settings are not used: adapters take theirs from their hooks.
    virtual void Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>& i_settings, bool i_bIsReload);
    bool SelectPrimaryProvider(const ServicesFoundation::ServiceProviderID& i_primaryProviderID);

    void ChangeLanguage(const LocalisationLangID& i_langID);
    [[nodiscard]] const std::optional<LocalisationLangID>& GetCurrentLanguage() const { return m_currentLanguageID; }
    std::optional<std::vector<LocalisationLangID>> GetSupportedLanguageIDList();

    bool HasTranslationForTerm(const std::string& i_stringID);
    std::optional<std::string> GetTranslationForTerm(const std::string& i_stringID, bool i_bFixArabic);
    std::optional<std::string> GetFmtTranslationForTerm(const std::string& i_stringID,
                                                        const TranslationFmtArgs& i_fmtArgs);
    std::optional<std::string> GetLanguageNameInNativeTongue(const LocalisationLangID& i_langID);

    [[nodiscard]] const TextTranslationServiceAggregator* GetAggregator() const { return m_aggregator.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool i_bPaused) override;
    void OnApplicationQuit() override;

    // Outside the editor, drops the hooks that are editor-only for "TextTranslation".
    virtual void
    PreprocessTheSuppliedServiceProviderHookListBeforeUse(ServicesFoundation::ServiceProviderHookList& io_listToEdit);

private:
    // The primary adapter when initialised with an aggregator; null otherwise.
    ITextTranslationService* Primary() const;

    engine::ServiceToken m_instance;
    std::shared_ptr<TextTranslationServiceAggregator> m_aggregator;
    std::optional<LocalisationLangID> m_currentLanguageID;
    bool m_bInitialised = false;
};

// Marks a scene object whose plain text or text mesh keeps its own font when the fonts are refreshed.
class PreventFontChanges : public engine::Component
{
    ENGINE_COMPONENT(PreventFontChanges, "Brisko.Services.Localisation.TextTranslation.PreventFontChanges")
};
} // namespace Brisko::Services::Localisation::TextTranslation
