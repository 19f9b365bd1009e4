#pragma once

#include "engine/backend/HeadlessRunner.h"

namespace engine
{
class Button;
class GameObject;
} // namespace engine

// The simulated player's side of the rewarded offers, as a player who likes them takes them: watches the
// advert of every offer shown (offline earnings doubled, a mystery dish raised), keeps the coin doubler
// topped up, prestiges at its first chance, opens the mystery dishes of a stuck board, and leaves the game
// for kAwaySeconds after every kSessionSeconds of play (which brings the offline earnings). Buttons are
// pressed as the scene binds them; a mystery dish is touched as the board's input touches it.
class OfferTaker
{
public:
    static constexpr double kSessionSeconds = 3600.0;
    static constexpr double kAwaySeconds = 3600.0;
    // Thinks an open popup may wait for its advert button before the player closes it.
    static constexpr int kPatience = 6;
    // Game seconds between two openings of the doubler or the prestige popup (the advert may not be offered).
    static constexpr double kRetrySeconds = 60.0;

    explicit OfferTaker(engine::backend::HeadlessRunner& io_runner);

    // One look; true when it did something (the player does nothing else in this think).
    bool Think();

private:
    bool WelcomePopup();
    bool MysteryPopup();
    bool PrestigePopup();
    bool DoublerPopup();
    bool OpenOffer();
    bool Leave();
    // Watches the popup's advert once it is offered; closes the popup when the player's patience runs out.
    bool AdvertOrClose(engine::Button* i_pAdvert, const engine::GameObject& i_popup);
    // Counts a think spent waiting on an open popup; true once the player's patience ran out.
    bool OutOfPatience();

    engine::backend::HeadlessRunner& m_runner;
    double m_dSessionStart = -1.0;
    double m_dNextDoublerLook = 0.0;
    double m_dNextPrestigeLook = 0.0;
    int m_iWaited = 0;
    bool m_bAdvertAsked = false;
};
