/*
 * Plays the offers one small step per Think. An open popup comes first and uses up the think; only
 * when none is open may a new offer be opened, and only when there is none to open may the session
 * end. The waiting count and the advert flag are shared by the popup handlers and cleared once no
 * popup is open. Opening a popup and answering it therefore fall in different thinks.
 */
#include "game/sim/OfferTaker.h"

#include "engine/object/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Widgets.h"
#include "game/board/ElementManager.h"
#include "game/board/ElementScript.h"
#include "game/economy/PlayerProfile.h"
#include "game/popups/CoinDoublerController.h"
#include "game/popups/MysteryBoxController.h"
#include "game/popups/PrestigeManager.h"
#include "game/popups/WelcomePopupController.h"
#include "game/sim/BoardLook.h"

namespace
{
bool IsActive(const engine::GameObject* i_object)
{
    return i_object != nullptr && i_object->activeSelf();
}

bool CanPress(const engine::Button* i_button)
{
    return i_button != nullptr && i_button->gameObject().activeSelf() && i_button->IsInteractable();
}

bool PressChild(const engine::GameObject& i_group, const char* i_name)
{
    const engine::GameObject* child = i_group.FindChild(i_name);
    auto* button = child != nullptr ? child->GetComponent<engine::Button>() : nullptr;
    // False when the child or its button is missing, as well as when the press itself is refused.
    return button != nullptr && button->Press();
}

// The doubler clock is below what the popup offers to top up.
bool DoublerWanted(const CoinDoublerController& i_doubler, const PlayerProfile& i_profile)
{
    // One hour less than the full allowance, in seconds: 2 hours times 3 uses gives (6 - 1) * 3600
    // = 18000.
    const float offeredBelow =
        (static_cast<float>(i_doubler.HoursPerDouble * i_doubler.AllowedNumber) - 1.0f) * 3600.0f;
    return i_profile.CoinDoublerTime() < offeredBelow;
}
} // namespace

OfferTaker::OfferTaker(engine::backend::HeadlessRunner& io_runner) : m_runner(io_runner) {}

bool OfferTaker::Think()
{
    // The chain stops at the first open popup, so one think never acts on two of them.
    if (WelcomePopup() || MysteryPopup() || PrestigePopup() || DoublerPopup())
    {
        return true;
    }
    m_iWaited = 0;
    m_bAdvertAsked = false;
    return OpenOffer() || Leave();
}

bool OfferTaker::OutOfPatience()
{
    // With a patience of 6 the seventh waiting think is the first to answer true. The count is not
    // reset here, so a close that did not work is tried again on the next think.
    return ++m_iWaited > kPatience;
}

bool OfferTaker::AdvertOrClose(engine::Button* i_pAdvert, const engine::GameObject& i_popup)
{
    if (!m_bAdvertAsked && CanPress(i_pAdvert))
    {
        // A refused press leaves the flag false, so the advert is tried again next time. After an
        // accepted press, further thinks count towards closing the popup.
        m_bAdvertAsked = i_pAdvert->Press();
    }
    else if (OutOfPatience())
    {
        PressChild(i_popup, "CloseButton");
    }
    return true;
}

bool OfferTaker::WelcomePopup()
{
    auto* welcome = engine::FindObjectOfType<WelcomePopupController>(true);
    if (welcome == nullptr || !welcome->IsShown())
    {
        return false;
    }
    return AdvertOrClose(welcome->DoubleButton.Get(), *welcome->Group);
}

bool OfferTaker::MysteryPopup()
{
    MysteryBoxController* mystery = MysteryBoxController::Instance();
    if (mystery == nullptr || !IsActive(mystery->Group.Get()))
    {
        return false;
    }
    if (!m_bAdvertAsked && CanPress(mystery->UpgradeButton.Get()))
    {
        m_bAdvertAsked = mystery->UpgradeButton->Press();
    }
    else if (IsActive(mystery->ContinueButton.Get()) || OutOfPatience())
    {
        PressChild(*mystery->Group, IsActive(mystery->ContinueButton.Get()) ? "ContinueButton" : "CloseButton");
    }
    return true;
}

bool OfferTaker::PrestigePopup()
{
    PrestigeManager* prestige = PrestigeManager::Instance();
    if (prestige == nullptr || !IsActive(prestige->PrestigePopup.Get()))
    {
        return false;
    }
    // The prestige button takes the advert's place here, with the same single press and patience.
    return AdvertOrClose(prestige->DoPrestigeButton.Get(), *prestige->PrestigePopup);
}

bool OfferTaker::DoublerPopup()
{
    auto* doubler = engine::FindObjectOfType<CoinDoublerController>(true);
    if (doubler == nullptr || !doubler->gameObject().activeSelf())
    {
        return false;
    }
    // The popup's routine offers the advert within a second of opening.
    if (!m_bAdvertAsked && CanPress(doubler->DoubleButton.Get()))
    {
        m_bAdvertAsked = doubler->DoubleButton->Press();
    }
    else if (m_bAdvertAsked || OutOfPatience())
    {
        PressChild(doubler->gameObject(), "CloseButton");
    }
    return true;
}

bool OfferTaker::OpenOffer()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    if (profile == nullptr)
    {
        return false;
    }
    const double now = engine::Time::timeAsDouble();
    if (PrestigeManager* prestige = PrestigeManager::Instance();
        prestige != nullptr && now >= m_dNextPrestigeLook && IsActive(prestige->PrestigeButton.Get()))
    {
        // Pushed forward before opening, so a popup closed without success is not reopened at
        // once: opened at 100 s, it is next considered at 160 s.
        m_dNextPrestigeLook = now + kRetrySeconds;
        prestige->OpenPrestigePopup();
        return true;
    }
    if (auto* doubler = engine::FindObjectOfType<CoinDoublerController>(true);
        doubler != nullptr && now >= m_dNextDoublerLook && DoublerWanted(*doubler, *profile))
    {
        m_dNextDoublerLook = now + kRetrySeconds;
        doubler->OpenPopup();
        return true;
    }
    const ElementManager* elements = ElementManager::Instance();
    // A mystery dish is tapped only when the board is full and offers neither a merge nor a plain
    // cover to open, so it is the last move left.
    if (elements != nullptr && !elements->HasEmptySpace() && !BoardLook::HasMerge(*elements) &&
        !BoardLook::HasPlainCovered(*elements))
    {
        if (const auto cell = BoardLook::FirstMystery(*elements))
        {
            if (ElementScript* dish = elements->GetElementScriptAt(*cell))
            {
                dish->ElementInitialTap();
                return true;
            }
        }
    }
    return false;
}

bool OfferTaker::Leave()
{
    const double now = engine::Time::timeAsDouble();
    // The negative start marks a session not yet begun; the first call to get here starts the
    // clock.
    if (m_dSessionStart < 0.0)
    {
        m_dSessionStart = now;
    }
    if (now - m_dSessionStart < kSessionSeconds)
    {
        return false;
    }
    // The runner is paused before it is resumed with the time away. Since popups and offers come
    // first, a session can run longer than kSessionSeconds before this is reached.
    m_runner.Pause();
    m_runner.Resume(kAwaySeconds);
    m_dSessionStart = now;
    return true;
}
