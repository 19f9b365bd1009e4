/*
 * Picks the game's language, stores the choice in the preferences and keeps fonts, flags and the
 * text translator in step with it. Init must run first with real settings: it loads the language
 * structure, selects the configuration for the build and passes the result of
 * DetermineCurrentLanguage to ChangeLanguage. Switches by index, to the next language or by force
 * end in ChangeLanguage too, which swaps the fonts, informs the translator and raises the change
 * event. Loaded fonts are shared through m_fontsByID, from which the scene pass takes the main
 * font for text objects.
 */
#include "shell/localisation/LocalisationManager.h"

#include "core/assets/AssetLoadingUtil.h"
#include "core/storage/DeviceStorageManager.h"
#include "core/toolbox/logging/BriskoLogger.h"
#include "core/toolbox/utils/TextUtils.h"
#include "engine/device/Application.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/object/GameObject.h"
#include "engine/object/SceneManager.h"
#include "engine/object/Services.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Widgets.h"

namespace Brisko::Services::Localisation
{
using Toolbox::AssetUtils::AssetLoadingUtil;
using Toolbox::DeviceStorage::DeviceStorageManager;
using Toolbox::DeviceStorage::EStorageOperationType;
using Toolbox::Logging::BriskoLogger;

namespace
{
constexpr std::string_view kTag = "LocalisationManager";

// Asset names from the XML stay inside their asset source: no rooted paths, no "..".
bool IsContainedAssetName(const std::string& i_name)
{
    // Just the presence of a normalised name matters here; an absent one means the name is
    // refused.
    return engine::Resources::NormaliseName(i_name).has_value();
}

LocalisationConfig MakeConfig(std::string i_id, std::vector<std::string> i_langIDs)
{
    LocalisationConfig config;
    config.m_ID = std::move(i_id);
    for (std::string& langID : i_langIDs)
    {
        // The strings are moved out of the by-value parameter, which is not used again after the
        // loop.
        config.m_supportedLanguages.push_back(LanguageSlot{std::move(langID), 0});
    }
    return config;
}
} // namespace

LocalisationManager* LocalisationManager::Get()
{
    return engine::Published<LocalisationManager>();
}

void LocalisationManager::Awake()
{
    m_instance = engine::Publish<LocalisationManager>(this);
}

void LocalisationManager::Start()
{
    m_instance = engine::Publish<LocalisationManager>(this);
}

// Builds the set of excluded scenes before subscribing, so the first scene event already finds it.
// The handler captures this, which is why OnDisable has to give the subscription up.
void LocalisationManager::OnEnable()
{
    m_scenesWhichPreventFontChanges = BuildSceneFontChangePreventionSet();
    m_sceneLoadedSubscription = engine::SceneManager::sceneLoaded().Subscribe(
        [this](engine::Scene, engine::LoadSceneMode) { OnSceneLoaded(); });
}

void LocalisationManager::OnDisable()
{
    m_sceneLoadedSubscription = {};
}

void LocalisationManager::OnSceneLoaded()
{
    // Scenes can load before Init has run; there is no structure to take a font from yet, so the
    // event is dropped.
    if (!m_bInitialised)
    {
        return;
    }
    if (!m_scenesWhichPreventFontChanges)
    {
        m_scenesWhichPreventFontChanges = BuildSceneFontChangePreventionSet();
    }
    UpdateFontsForAllTextInScene();
}

// Null settings or banned storage reads leave the manager exactly as it was, including its
// initialised flag. Otherwise the order matters: translator settings, structure, configuration,
// language, then flags and default fonts, as each step reads what the earlier ones set up.
void LocalisationManager::Init(const std::shared_ptr<ServicesFoundation::IServiceInitSettings>& i_settings,
                               bool i_bForceReInit)
{
    if (i_settings == nullptr || DeviceStorageManager::AreReadsBanned())
    {
        return;
    }
    m_settingsAssetSource = i_settings->GetServiceConfigAssetSource();
    m_bForceReInit = i_bForceReInit;
    // The translator gets its settings before ChangeLanguage below asks it to switch language.
    if (TextTranslation::TextTranslator* translator = TextTranslatorInstance.Get())
    {
        translator->Init(i_settings, m_bForceReInit);
    }

    m_structure.reset();
    if (std::optional<LocalisationStructure> loaded =
            AssetLoadingUtil::LoadXMLDataFromAssetSource<LocalisationStructure>(m_settingsAssetSource.get(),
                                                                                kStructureFileName))
    {
        m_structure = std::make_unique<LocalisationStructure>(std::move(*loaded));
    }
    // The pointer may refer into the structure just released, so it is cleared before a new
    // configuration is looked up.
    m_config = nullptr;
    if (m_structure)
    {
        m_config = m_structure->GetLocalisationConfig(engine::Application::IsDebugBuild() ? "DEV" : "RELEASE");
    }
    // A structure that loaded but has no configuration for this build is replaced as a whole by
    // the defaults, languages and fonts included.
    if (!m_structure || m_config == nullptr)
    {
        CreateAndUseDefaultSettings();
    }

    // m_bForceReInit is still set at this point, so a forced Init reloads the resources even when
    // the language comes out the same as before.
    ChangeLanguage(DetermineCurrentLanguage());
    LoadFlags();
    // Runs after ChangeLanguage because that call empties m_fontsByID; defaults loaded earlier
    // would be unloaded again.
    LoadDefaultFonts();

    m_bForceReInit = false;
    // Font passes and scene events do nothing until this is set, so on a first Init the pass
    // started by ChangeLanguage above returns early.
    m_bInitialised = true;
    DeviceStorageManager::OnDeviceStorageUsed(this, EStorageOperationType::Read);
}

// Builds a minimal structure in memory with English as its one language. Debug builds also list
// "StringIds" as a supported slot, but it gets no entry in the language list.
void LocalisationManager::CreateAndUseDefaultSettings()
{
    m_structure = std::make_unique<LocalisationStructure>();
    m_structure->m_locConfigList.push_back(MakeConfig("DEFAULT-DEV", {"StringIds", "English"}));
    m_structure->m_locConfigList.push_back(MakeConfig("DEFAULT-RELEASE", {"English"}));
    m_structure->m_langList.emplace_back("English", engine::SystemLanguage::English, "");
    // The address is taken after both configurations are in the vector, since a later push_back
    // could reallocate it and leave the pointer dangling. Index 0 is the debug entry, 1 the
    // release entry.
    m_config = &m_structure->m_locConfigList[engine::Application::IsDebugBuild() ? 0 : 1];
}

void LocalisationManager::LoadFlags()
{
    m_locFlagSpritesByLang.clear();
    if (m_config == nullptr || !m_structure)
    {
        return;
    }
    for (const LanguageSlot& slot : m_config->GetSupportedLanguages())
    {
        const LanguageInfo* info = m_structure->GetLanguageInfo(slot.GetLangID());
        // A supported slot without a language entry, such as "StringIds" in the default settings,
        // gets no flag.
        if (info == nullptr)
        {
            continue;
        }
        engine::SpriteRef flag;
        if (IsContainedAssetName(info->GetFlagIconName()))
        {
            bool found = false;
            flag = AssetLoadingUtil::LoadAssetFromAssetSource<engine::Sprite>(m_settingsAssetSource.get(),
                                                                              info->GetFlagIconName(), found);
        }
        else if (!info->GetFlagIconName().empty())
        {
            BriskoLogger::LogWarningFmt(kTag, "Loc: refused flag asset name '{0}'", info->GetFlagIconName());
        }
        // Stored even when the flag is null. GetLocFlagForLanguage answers null for both a missing
        // entry and an empty flag, so callers see no difference.
        m_locFlagSpritesByLang[LocalisationLangID(info->GetLangID())] = flag;
    }
}

void LocalisationManager::LoadDefaultFonts()
{
    if (!m_structure)
    {
        return;
    }
    for (const LanguageFont& font : m_structure->GetDefaultFontList())
    {
        // Fonts the current language has already loaded under the same ID win; the defaults just
        // fill the gaps.
        if (m_fontsByID.contains(font.GetFontID()))
        {
            continue;
        }
        // A font that failed to load still takes its ID here with a null reference, so readers of
        // the map must check the font itself.
        m_fontsByID[font.GetFontID()] = FontEntry{LoadFont(font.GetResourcePath()), font.GetResourcePath(), false};
    }
}

// Null means an empty path, a refused name or a failed load. The found flag is required by the
// loader but not read, as the returned reference tells enough.
engine::FontRef LocalisationManager::LoadFont(const std::string& i_resourcePath) const
{
    if (i_resourcePath.empty())
    {
        return nullptr;
    }
    if (!IsContainedAssetName(i_resourcePath))
    {
        BriskoLogger::LogWarningFmt(kTag, "Loc: refused font asset name '{0}'", i_resourcePath);
        return nullptr;
    }
    bool found = false;
    return AssetLoadingUtil::LoadAssetFromAssetSource<engine::Font>(m_settingsAssetSource.get(), i_resourcePath, found);
}

// Sets a language ahead of Init, without saving it or loading fonts. Does nothing once a language
// is set, so it can't override a later choice.
void LocalisationManager::InitLanguageDuringEarlyAppStartup()
{
    if (m_currentLangID.NotEqualsString(kInvalidLangID))
    {
        return;
    }
    m_currentLangID = DetermineCurrentLanguage();
    FireOnLanguageChangedViaGame();
}

// Tries the forced language, then the saved one, then the device's, and falls back to English. For
// example, with the default settings a saved "Arabic" is missing from the structure, so the result
// is "English" and the device language is not consulted.
LocalisationLangID LocalisationManager::DetermineCurrentLanguage()
{
    if (m_forceLangID.NotEqualsString(kInvalidLangID))
    {
        BriskoLogger::LogWarningFmt(kTag, "Loc: Forcing language to [{0}]", m_forceLangID.GetIDValue());
        return m_forceLangID;
    }
    std::string key;
    const LocalisationLangID saved = GetSavedLanguageKey();
    // A saved "StringIds" is passed over like a missing preference, so that choice does not carry
    // over to the next start.
    if (saved.NotEqualsString(kInvalidLangID) && saved.NotEqualsString(kStringIdsLangID))
    {
        // Without a structure there is nothing to check against, so the saved id is taken as it
        // is.
        if (!m_structure || m_structure->LanguageInfoExists(saved.GetIDValue()))
        {
            BriskoLogger::Log(kTag, "Loc: Changing language to saved option: '" + saved.GetIDValue() + "'");
            key = saved.GetIDValue();
        }
        else
        {
            BriskoLogger::LogWarningFmt(
                kTag, "Loc: Failed to use saved option as is no longer in localisation structure: {0}",
                saved.GetIDValue());
            key = "English";
        }
        return LocalisationLangIDBuilder::New(key);
    }

    BriskoLogger::LogFmt(kTag, "Loc: saved language option {0} is not valid", saved.GetIDValue());
    const engine::SystemLanguage device = engine::SystemInfo::Language();
    const std::string deviceName = engine::GetEnumTable(device).ToString(device);
    const LanguageInfo* info = m_structure ? m_structure->GetLanguageInfo(device, true) : nullptr;
    // No matching entry, or no structure at all, becomes "Invalid", which sends the next check
    // into the conversion from the engine's own language value.
    key = info != nullptr ? info->GetLangID() : std::string(kInvalidLangID);
    if (key == kInvalidLangID || key == kStringIdsLangID)
    {
        BriskoLogger::LogFmt(kTag, "Loc: Cannot get language key from system language {0}. Attempting to convert...",
                             deviceName);
        const LocalisationLangID converted = ConvertEngineSystemLanguageToLocLanguageID(device);
        if (converted.EqualsString(kInvalidLangID))
        {
            BriskoLogger::LogFmt(
                kTag, "Loc: Could not convert the system language {0} to a valid language key. Defaulting to english",
                deviceName);
            key = "English";
        }
        else
        {
            BriskoLogger::LogFmt(kTag, "Loc: Changing language to converted language {0} (converted from {1})",
                                 converted.GetIDValue(), deviceName);
            key = converted.GetIDValue();
        }
    }
    else if (!m_structure || m_structure->LanguageInfoExists(key))
    {
        BriskoLogger::Log(kTag, "Loc: Changing language to use device system language: '" + key + "'");
    }
    else
    {
        BriskoLogger::LogWarningFmt(
            kTag, "Loc: Failed to use device system language as is no longer in localisation structure: {0}", key);
        key = "English";
    }
    return LocalisationLangIDBuilder::New(key);
}

LocalisationLangID LocalisationManager::ConvertEngineSystemLanguageToLocLanguageID(engine::SystemLanguage i_eLanguage)
{
    return LocalisationLangIDBuilder::New(
        EngineSystemLanguageHelper().TryToConvertEngineSystemLanguageIDToLocalisationLangID(i_eLanguage));
}

std::optional<std::string> LocalisationManager::GetEarlyTranslation(const LocalisationLangID& /*i_langID*/,
                                                                    const std::string& /*i_term*/)
{
    return std::nullopt;
}

// As long as this answers null, a font entry with an empty resource path adds nothing to
// m_fontsByID.
engine::FontRef LocalisationManager::GetEarlyFontOverride(const LocalisationLangID& /*i_langID*/,
                                                          const std::string* /*i_fontID*/)
{
    return nullptr;
}

// Called for fonts flagged as early overrides, in place of the normal asset unload.
void LocalisationManager::UnloadEarlyFontOverride(const LocalisationLangID& /*i_langID*/,
                                                  const std::string& /*i_fontID*/, const engine::FontRef& /*i_font*/)
{
}

// Ignores "Invalid", and skips a repeat of the current language unless a forced Init is running or
// the translator has no language yet. The latter lets Init finish the job after
// InitLanguageDuringEarlyAppStartup has set the same id.
void LocalisationManager::ChangeLanguage(const LocalisationLangID& i_langID)
{
    if (i_langID.EqualsString(kInvalidLangID))
    {
        return;
    }
    TextTranslation::TextTranslator* translator = TextTranslatorInstance.Get();
    // A missing translator counts as having its language; otherwise each repeated call would
    // reload the fonts.
    const bool translatorHasLanguage = translator == nullptr || translator->GetCurrentLanguage().has_value();
    if (i_langID == m_currentLangID && translatorHasLanguage && !m_bForceReInit)
    {
        return;
    }
    BriskoLogger::Log(kTag, "Loc: ChangeLanguage() call. Setting Lang to: '" + i_langID.GetIDValue() + "'");
    // Must come before m_currentLangID changes, because early overrides are released under the
    // outgoing language's id.
    UnloadLanguageSpecificResources();
    m_currentLangID = i_langID;
    SaveCurrentLanguageSetting(i_langID);
    ManageLanguageSpecificResources(i_langID);
    if (translator != nullptr)
    {
        translator->ChangeLanguage(i_langID);
    }
    // Raised last, so listeners that query the manager or translator see the new language.
    FireOnLanguageChangedViaGame();
}

// An index without a slot yields "Invalid", which the other overload ignores, so the language
// stays as it is.
void LocalisationManager::ChangeLanguage(int i_langPositionIndex)
{
    ChangeLanguage(GetSupportedLanguageIDByPositionIndex(i_langPositionIndex));
}

void LocalisationManager::GoToNextLanguage()
{
    if (m_config == nullptr)
    {
        return;
    }
    if (const LanguageSlot* next = m_config->GetNextSupportedLanguageAfterThis(m_currentLangID.GetIDValue()))
    {
        ChangeLanguage(LocalisationLangIDBuilder::New(next->GetLangID()));
    }
}

// The forced id is kept, so a later Init returns to it ahead of the saved and device languages. It
// is also saved as the player's choice, and passing "Invalid" does not lift it.
void LocalisationManager::SetForceToLanguage(const LocalisationLangID& i_langID)
{
    if (i_langID.EqualsString(kInvalidLangID))
    {
        return;
    }
    m_forceLangID = i_langID;
    ChangeLanguage(i_langID);
}

std::vector<LocalisationLangID> LocalisationManager::GetSupportedLanguageIDList()
{
    std::vector<LocalisationLangID> ids;
    if (m_config != nullptr)
    {
        for (const LanguageSlot& slot : m_config->GetSupportedLanguages())
        {
            // A blank slot id becomes "Invalid" instead of being dropped, which keeps list
            // positions in step with the slots.
            ids.push_back(LocalisationLangIDBuilder::New(slot.GetLangID()));
        }
    }
    return ids;
}

LocalisationLangID LocalisationManager::GetSupportedLanguageIDByPositionIndex(int i_index)
{
    const LanguageSlot* slot = m_config != nullptr ? m_config->GetSupportedLanguageByPositionIndex(i_index) : nullptr;
    return slot != nullptr ? LocalisationLangIDBuilder::New(slot->GetLangID()) : LocalisationLangIDTypes::INVALID();
}

// Counts from 0 in the order of the supported list: with the default settings English is 1 in a
// debug build and 0 in a release build. Gives -1 when the current language is not in the list.
int LocalisationManager::GetPositionIndexForCurrentLanguage()
{
    const std::vector<LocalisationLangID> ids = GetSupportedLanguageIDList();
    for (std::size_t i = 0; i < ids.size(); ++i)
    {
        if (ids[i] == m_currentLangID)
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

engine::SpriteRef LocalisationManager::GetLocFlagForLanguage(const LocalisationLangID& i_langID) const
{
    const auto it = m_locFlagSpritesByLang.find(i_langID);
    return it != m_locFlagSpritesByLang.end() ? it->second : nullptr;
}

LocalisationLangID LocalisationManager::GetSavedLanguageKey()
{
    // A preference that was never written reads as "Invalid", which DetermineCurrentLanguage
    // treats as no saved choice.
    return LocalisationLangID(engine::Prefs::GetString(kSavedLanguagePref, kInvalidLangID));
}

void LocalisationManager::SaveCurrentLanguageSetting(const LocalisationLangID& i_languageKey)
{
    if (i_languageKey.EqualsString(kInvalidLangID))
    {
        return;
    }
    engine::Prefs::SetString(kSavedLanguagePref, i_languageKey.GetIDValue());
    engine::Prefs::Save();
}

TextTranslation::TextTranslator* LocalisationManager::PrepForwarding()
{
    if (!m_bInitialised)
    {
        Init(nullptr, true);
    }
    return TextTranslatorInstance.Get();
}

// Answers false without a translator, where the string queries below answer "?" so that the gap
// shows up on screen.
bool LocalisationManager::HasTranslationForTerm(const std::string& i_stringID)
{
    TextTranslation::TextTranslator* translator = PrepForwarding();
    return translator != nullptr && translator->HasTranslationForTerm(i_stringID);
}

std::optional<std::string> LocalisationManager::GetTranslationForTerm(const std::string& i_stringID, bool i_bFixArabic)
{
    TextTranslation::TextTranslator* translator = PrepForwarding();
    return translator != nullptr ? translator->GetTranslationForTerm(i_stringID, i_bFixArabic) : "?";
}

std::optional<std::string> LocalisationManager::GetFmtTranslationForTerm(const std::string& i_stringID,
                                                                         const TranslationFmtArgs& i_fmtArgs)
{
    TextTranslation::TextTranslator* translator = PrepForwarding();
    return translator != nullptr ? translator->GetFmtTranslationForTerm(i_stringID, i_fmtArgs) : "?";
}

std::optional<std::string> LocalisationManager::GetLanguageNameInNativeTongue(const LocalisationLangID& i_langID)
{
    TextTranslation::TextTranslator* translator = PrepForwarding();
    return translator != nullptr ? translator->GetLanguageNameInNativeTongue(i_langID) : "?";
}

void LocalisationManager::UnloadLanguageSpecificResources()
{
    for (auto& [fontID, entry] : m_fontsByID)
    {
        if (!entry.m_font)
        {
            continue;
        }
        // The release route must match the way the font was obtained, which the flag recorded at
        // load time.
        if (entry.m_bEarlyFontOverride)
        {
            UnloadEarlyFontOverride(m_currentLangID, fontID, entry.m_font);
        }
        else
        {
            AssetLoadingUtil::UnloadAsset(entry.m_font);
        }
    }
    // Null entries go too, so the next language starts from an empty map and its fonts aren't
    // skipped as already present.
    m_fontsByID.clear();
}

void LocalisationManager::ManageLanguageSpecificResources(const LocalisationLangID& i_langID)
{
    if (!m_structure)
    {
        return;
    }
    const LanguageInfo* info = m_structure->GetLanguageInfo(i_langID.GetIDValue());
    if (info == nullptr)
    {
        return;
    }
    // A language with fonts of its own replaces the default list here entirely; the two are not
    // merged.
    const std::vector<LanguageFont>& fonts =
        info->GetFontList().empty() ? m_structure->GetDefaultFontList() : info->GetFontList();
    for (const LanguageFont& font : fonts)
    {
        // For a repeated font ID the first entry that loads wins. One that fails stores nothing,
        // so a later entry with the same ID still gets its turn.
        if (m_fontsByID.contains(font.GetFontID()))
        {
            continue;
        }
        const bool isOverride = font.GetResourcePath().empty();
        engine::FontRef loaded =
            isOverride ? GetEarlyFontOverride(i_langID, &font.GetFontID()) : LoadFont(font.GetResourcePath());
        if (loaded)
        {
            m_fontsByID[font.GetFontID()] = FontEntry{std::move(loaded), font.GetResourcePath(), isOverride};
        }
    }
}

// Uses the language's main font, or the structure's default one if the language names none. This
// looks up loaded fonts and loads nothing itself, so a main font absent from m_fontsByID gives
// null.
engine::FontRef LocalisationManager::GetMainFontForCurrentLanguage()
{
    if (!m_structure)
    {
        return GetEarlyFontOverride(m_currentLangID, nullptr);
    }
    const LanguageInfo* info = m_structure->GetLanguageInfo(m_currentLangID.GetIDValue());
    const LanguageFont* main = info != nullptr ? info->GetMainFont() : nullptr;
    if (main == nullptr)
    {
        main = m_structure->GetMainDefaultFont();
    }
    if (main == nullptr)
    {
        return nullptr;
    }
    const auto it = m_fontsByID.find(main->GetFontID());
    return it != m_fontsByID.end() ? it->second.m_font : nullptr;
}

void LocalisationManager::UpdateFontsForAllTextInScene()
{
    if (!m_bInitialised || !m_allowFontChangesForAllTextInScene)
    {
        return;
    }
    // The active scene's name decides for the whole pass, whichever scene the event was raised
    // for.
    if (m_scenesWhichPreventFontChanges &&
        m_scenesWhichPreventFontChanges->contains(engine::SceneManager::GetActiveScene().name()))
    {
        return;
    }
    const engine::FontRef font = GetMainFontForCurrentLanguage();
    // Without a font the texts keep the one they have.
    if (!font)
    {
        return;
    }
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>(true))
    {
        // A PreventFontChanges component on the same object exempts that text; one on a parent is
        // not looked for.
        if (text->GetComponent<TextTranslation::PreventFontChanges>() == nullptr)
        {
            text->SetFont(font);
        }
    }
    for (engine::TextMesh* mesh : engine::FindObjectsOfType<engine::TextMesh>(true))
    {
        if (mesh->GetComponent<TextTranslation::PreventFontChanges>() != nullptr)
        {
            continue;
        }
        mesh->SetFont(font);
        if (engine::MeshRenderer* renderer = mesh->GetComponent<engine::MeshRenderer>())
        {
            // The renderer holds its own material name, so it is set along with the font to keep
            // the two matched.
            renderer->SetMaterialName(font->m_sMaterialName);
        }
    }
}

// Takes effect from the next font pass; texts whose font was already changed are not put back.
void LocalisationManager::PreventFontChangesOnTheseScenes(const std::vector<std::string>& i_sceneNames)
{
    if (i_sceneNames.empty())
    {
        return;
    }
    if (!m_scenesWhichPreventFontChanges)
    {
        m_scenesWhichPreventFontChanges.emplace();
    }
    m_scenesWhichPreventFontChanges->insert(i_sceneNames.begin(), i_sceneNames.end());
}

void LocalisationManager::PreventFontChangesOnThisScene(const std::string& i_sceneName)
{
    if (Toolbox::Utils::IsNullOrWhiteSpace(i_sceneName))
    {
        return;
    }
    if (!m_scenesWhichPreventFontChanges)
    {
        m_scenesWhichPreventFontChanges.emplace();
    }
    m_scenesWhichPreventFontChanges->insert(i_sceneName);
}

// Listeners run before the font pass, so text objects they create or alter are covered by it as
// well.
void LocalisationManager::FireOnLanguageChangedViaGame()
{
    m_onLanguageChangedViaGame.Raise();
    UpdateFontsForAllTextInScene();
}

// Raises the editor's own event in place of the game's, followed by the same font pass; the
// language itself is not changed here.
void LocalisationManager::FireOnLanguageChangedViaEditor()
{
    m_onLanguageChangedViaEditor.Raise();
    UpdateFontsForAllTextInScene();
}
} // namespace Brisko::Services::Localisation
