#pragma once

#include "core/assets/AssetSources.h"
#include "core/services/ServiceInitSettings.h"
#include "core/storage/DeviceStorageTypes.h"
#include "engine/event/Event.h"
#include "engine/object/Component.h"
#include "engine/object/ObjectRef.h"
#include "engine/object/ServiceRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Font.h"
#include "shell/localisation/LocalisationLangID.h"
#include "shell/localisation/LocalisationStructure.h"
#include "shell/localisation/TextTranslation/TextTranslator.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Brisko::Services::Localisation
{
// A loaded font and where it came from.
struct FontEntry
{
    engine::FontRef m_font;
    std::string m_sResourcePath;
    bool m_bEarlyFontOverride = false;
};

// Chooses and keeps the app's language, serves its fonts and flag pictures, refreshes the fonts of every
// text after each scene load and forwards translation requests to the text translator. Configured by the
// XML "localisationstructure" of the asset source handed to Init.
class LocalisationManager : public engine::Component, public Toolbox::DeviceStorage::IDeviceStorageUser
{
    ENGINE_COMPONENT(LocalisationManager, "Brisko.Services.Localisation.LocalisationManager")

public:
    static constexpr engine::ERegistryPolicy kRegistryPolicy = engine::ERegistryPolicy::LastWins;
    static constexpr const char* kStructureFileName = "localisationstructure";
    static constexpr const char* kSavedLanguagePref = "Option:Language";

    // Set on the scene.
    engine::ObjectRef<TextTranslation::TextTranslator> TextTranslatorInstance;

    static LocalisationManager* Get();
    [[nodiscard]] bool IsInitialised() const { return m_bInitialised; }
    [[nodiscard]] std::string GetID() const override { return "LocalisationManager"; }

    // Loads everything again on every call with settings; nothing without settings or while reads are banned.
    void Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>& i_settings, bool i_bForceReInit);
    void InitLanguageDuringEarlyAppStartup();
    static std::shared_ptr<ServicesFoundation::IServiceInitSettings> CreateDefaultInitSettings() { return nullptr; }

    [[nodiscard]] const LocalisationLangID& GetCurrentLanguage() const { return m_currentLangID; }
    [[nodiscard]] LocalisationStructure* GetStructure() const { return m_structure.get(); }
    [[nodiscard]] LocalisationConfig* GetConfig() const { return m_config; }

    void ChangeLanguage(const LocalisationLangID& i_langID);
    void ChangeLanguage(int i_langPositionIndex);
    void GoToNextLanguage();
    void SetForceToLanguage(const LocalisationLangID& i_langID);
    std::vector<LocalisationLangID> GetSupportedLanguageIDList();
    LocalisationLangID GetSupportedLanguageIDByPositionIndex(int i_index);
    int GetPositionIndexForCurrentLanguage();
    engine::SpriteRef GetLocFlagForLanguage(const LocalisationLangID& i_langID) const;

    virtual LocalisationLangID GetSavedLanguageKey();
    virtual void SaveCurrentLanguageSetting(const LocalisationLangID& i_languageKey);

    // Forwarders to the text translator: "?" (false) without one; nothing while it has no primary adapter.
    bool HasTranslationForTerm(const std::string& i_stringID);
    std::optional<std::string> GetTranslationForTerm(const std::string& i_stringID, bool i_bFixArabic);
    std::optional<std::string> GetFmtTranslationForTerm(const std::string& i_stringID,
                                                        const TranslationFmtArgs& i_fmtArgs);
    std::optional<std::string> GetLanguageNameInNativeTongue(const LocalisationLangID& i_langID);

    engine::FontRef GetMainFontForCurrentLanguage();
    virtual void UpdateFontsForAllTextInScene();
    void LoadLanguageSpecificResources(const LocalisationLangID& i_langID)
    {
        ManageLanguageSpecificResources(i_langID);
    }
    void SetAllowFontChangesForAllTextInScene(bool i_bAllow) { m_allowFontChangesForAllTextInScene = i_bAllow; }
    void PreventFontChangesOnTheseScenes(const std::vector<std::string>& i_sceneNames);
    void PreventFontChangesOnThisScene(const std::string& i_sceneName);

    void FireOnLanguageChangedViaGame();
    void FireOnLanguageChangedViaEditor();
    engine::Event<>& OnLanguageChangedViaGame() { return m_onLanguageChangedViaGame; }
    engine::Event<>& OnLanguageChangedViaEditor() { return m_onLanguageChangedViaEditor; }

    [[nodiscard]] const std::map<std::string, FontEntry>& GetLoadedFonts() const { return m_fontsByID; }

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    virtual LocalisationLangID ConvertEngineSystemLanguageToLocLanguageID(engine::SystemLanguage i_eLanguage);
    virtual std::optional<std::string> GetEarlyTranslation(const LocalisationLangID& i_langID,
                                                           const std::string& i_term);
    virtual engine::FontRef GetEarlyFontOverride(const LocalisationLangID& i_langID, const std::string* i_fontID);
    virtual void UnloadEarlyFontOverride(const LocalisationLangID& i_langID, const std::string& i_fontID,
                                         const engine::FontRef& i_font);
    virtual std::set<std::string> BuildSceneFontChangePreventionSet() { return {}; }

private:
    void CreateAndUseDefaultSettings();
    LocalisationLangID DetermineCurrentLanguage();
    void LoadFlags();
    void LoadDefaultFonts();
    void UnloadLanguageSpecificResources();
    void ManageLanguageSpecificResources(const LocalisationLangID& i_langID);
    // The font asset at the path, or null when it is missing or the path could leave the asset source.
    engine::FontRef LoadFont(const std::string& i_resourcePath) const;
    void OnSceneLoaded();
    // Asks the translator after a first Init(null, true); false when there is no translator.
    TextTranslation::TextTranslator* PrepForwarding();

    engine::ServiceToken m_instance;
    std::shared_ptr<Toolbox::AssetUtils::IAssetSource> m_settingsAssetSource;
    std::unique_ptr<LocalisationStructure> m_structure;
    LocalisationConfig* m_config = nullptr;
    LocalisationLangID m_currentLangID;
    LocalisationLangID m_forceLangID;
    std::unordered_map<LocalisationLangID, engine::SpriteRef> m_locFlagSpritesByLang;
    std::map<std::string, FontEntry> m_fontsByID;
    std::optional<std::set<std::string>> m_scenesWhichPreventFontChanges;
    bool m_allowFontChangesForAllTextInScene = true;
    bool m_bForceReInit = false;
    bool m_bInitialised = false;
    engine::Event<> m_onLanguageChangedViaEditor;
    engine::Event<> m_onLanguageChangedViaGame;
    engine::Subscription m_sceneLoadedSubscription;
};
} // namespace Brisko::Services::Localisation

namespace Quellmoor::Services::Localisation
{
// The app's localisation manager; it adds nothing.
class QuellmoorLocalisationManager : public Brisko::Services::Localisation::LocalisationManager
{
    ENGINE_COMPONENT(QuellmoorLocalisationManager, "Quellmoor.Services.Localisation.QuellmoorLocalisationManager")
};
} // namespace Quellmoor::Services::Localisation
