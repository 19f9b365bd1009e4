/*
 * Drives the settings popup and writes the sound choices to the player profile. Both toggles
 * follow the same path: flip the profile's flag, redraw the on and off objects from the profile,
 * then raise OnSettingsChanged. Opening activates the popup's own object, whose OnEnable does the
 * same redraw. The support link is built separately by SupportMailLink, and ContactSupport opens
 * it only when the address is accepted.
 */
#include "game/popups/SettingsController.h"

#include "engine/device/Application.h"
#include "engine/log/Console.h"
#include "engine/text/UrlEscape.h"
#include "game/core/CoreNeighbours.h"
#include "game/core/InterfaceReport.h"
#include "game/economy/PlayerProfile.h"

engine::Event<> SettingsController::OnSettingsChanged;

namespace
{
constexpr std::string_view kScreen = "SettingsPopup";

// The form escape writes a space as "+" and every real "+" as "%2B", so each "+" left is a space.
std::string EscapeMailText(std::string_view i_text)
{
    std::string escaped = engine::text::EscapeUrlForm(i_text);
    std::string out;
    // For example, "a b+c" is form-escaped to "a+b%2Bc" and leaves here as "a%20b%2Bc".
    for (const char c : escaped)
    {
        if (c == '+')
        {
            out += "%20";
        }
        else
        {
            out += c;
        }
    }
    return out;
}

void Show(const engine::ObjectRef<engine::GameObject>& i_object, bool i_bShown)
{
    if (i_object)
    {
        i_object->SetActive(i_bShown);
    }
}
} // namespace

std::optional<std::string> SettingsController::SupportMailLink(std::string_view i_address)
{
    // The address goes into the link unescaped, which is why these characters refuse it. An empty
    // address passes and gives a link with no recipient.
    if (i_address.find_first_of("?&\r\n") != std::string_view::npos)
    {
        return std::nullopt;
    }
    return "mailto:" + std::string(i_address) + "?subject=" + EscapeMailText("Skillet Stack Issue") +
           "&body=" + EscapeMailText("Please describe your issue. Attach screenshots if possible!");
}

void SettingsController::OpenSettings()
{
    ReportInterface("OpenPopup", kScreen);
    gameObject().SetActive(true);
}

void SettingsController::CloseSettings()
{
    ReportInterface("ClosePopup", kScreen);
    CoreNeighbours::Get().UploadAnalytics();
    gameObject().SetActive(false);
}

void SettingsController::MusicToggled()
{
    ReportInterface("MusicToggle", kScreen, "TOGGLE");
    // The flag is stored before the event, so listeners that read the profile see the new value.
    // Without a profile nothing flips, yet the event is still raised.
    if (PlayerProfile* profile = PlayerProfile::Instance())
    {
        profile->SetMusicOn(!profile->MusicOn());
    }
    UpdateButtons();
    OnSettingsChanged.Raise();
}

void SettingsController::SFXToggled()
{
    ReportInterface("SFXToggle", kScreen, "TOGGLE");
    if (PlayerProfile* profile = PlayerProfile::Instance())
    {
        profile->SetSFXOn(!profile->SFXOn());
    }
    UpdateButtons();
    OnSettingsChanged.Raise();
}

void SettingsController::OpenCredits()
{
    ReportInterface("OpenPopup", kScreen);
    Show(CreditsPopup, true);
}

void SettingsController::CloseCredits()
{
    ReportInterface("ClosePopup", "CredtisPopup");
    Show(CreditsPopup, false);
}

void SettingsController::ContactSupport()
{
    const std::optional<std::string> link = SupportMailLink(SupportAddress);
    if (!link)
    {
        engine::Console::Warning("SettingsController: the support address is refused: it holds \"?\", \"&\" or a "
                                 "line break");
        return;
    }
    engine::Application::OpenURL(*link);
}

void SettingsController::UpdateButtons()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    // With no profile both sounds are drawn as on. One object of each pair is shown and the other
    // hidden.
    const bool music = profile == nullptr || profile->MusicOn();
    const bool sfx = profile == nullptr || profile->SFXOn();
    Show(MusicToggleOn, music);
    Show(MusicToggleOff, !music);
    Show(SFXToggleOn, sfx);
    Show(SFXToggleOff, !sfx);
}
