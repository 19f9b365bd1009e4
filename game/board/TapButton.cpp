/*
 * Turns elapsed time and taps into requests for new dishes. Initialisation runs StartButton, which
 * copies the scene's settings into working values, hands out the dishes of the time away and then
 * lets Update count down. The countdown and the time away both end in SpawnElement, which chooses
 * cover and level and leaves the placing to GameManager. UpdateButton refreshes the shared full
 * flag that Update, the tap and the finger hint test before they act.
 */
#include "game/board/TapButton.h"

#include "engine/time/DeviceClock.h"
#include "engine/time/Random.h"
#include "engine/time/Time.h"
#include "game/board/ElementManager.h"
#include "game/board/TileManager.h"
#include "game/core/CoreNeighbours.h"
#include "game/core/GameManager.h"
#include "game/economy/PlayerProfile.h"

#include <algorithm>
#include <cmath>
#include <string>

engine::Event<> TapButton::OnTap;

namespace
{
constexpr int kOrdinaryLevel = 4;
constexpr int kMysteryFromTileLevel = 3;
constexpr int kLowestMysteryLevel = 5;

// An object left unset on the scene is skipped, so callers need no test of their own.
void Show(const engine::ObjectRef<engine::GameObject>& i_object, bool i_bShown)
{
    if (i_object)
    {
        i_object->SetActive(i_bShown);
    }
}
} // namespace

void TapButton::Awake()
{
    m_publication = engine::Publish<TapButton>(this);
    m_gameInitialised = GameManager::OnGameInitialised.Subscribe([this] { StartButton(); });
    // Either event can change the number of free cells. Both may arrive before StartButton, while
    // the working period is still 0, which is why RefreshDisplay tests it before dividing.
    m_tileCreated = TileManager::OnTileCreated.Subscribe([this](int, int) { UpdateButton(); });
    m_elementCreated = ElementManager::OnElementCreated.Subscribe([this] { UpdateButton(); });
    if (DishButtonMask)
    {
        // RefreshDisplay scales from this height, so it has to be read before the first SetHeight
        // changes it.
        m_fullSize = DishButtonMask->height();
    }
}

void TapButton::OnDestroy()
{
    m_gameInitialised.Reset();
    m_tileCreated.Reset();
    m_elementCreated.Reset();
    m_publication.Reset();
}

void TapButton::OnEnable()
{
    StartCoroutine(FingerHint());
}

void TapButton::StartButton()
{
    if (const ElementManager* elements = ElementManager::Instance())
    {
        const auto cover = static_cast<std::size_t>(ElementCoverType::Better3);
        // A list too short for this cover gives a null sprite instead of a read past its end.
        const engine::SpriteRef sprite =
            cover < elements->CoverSprites.size() ? elements->CoverSprites[cover] : nullptr;
        for (const engine::ObjectRef<engine::Image>& image : {DishImage, DishSilhouette})
        {
            if (image)
            {
                image->SetSprite(sprite);
            }
        }
    }
    // The working values must be set before SpawnWhileAway, which divides by the period and rolls
    // against the mystery chance.
    m_currentTapPerDish = TapPerDish;
    m_currentMysteryChancePerDish = MysteryChance;
    Show(MysteryMask, true);
    Show(FasterMask, true);
    SpawnWhileAway();
    m_timer = m_currentTapPerDish;
    UpdateButton();
    // Set last: Update and the resume path do nothing until the values above are ready.
    m_gameStarted = true;
}

void TapButton::Update()
{
    if (!m_gameStarted)
    {
        return;
    }
    UpdateButton();
    if (m_isFull)
    {
        return;
    }
    // A hold only freezes the passing of time; a tap still shortens the countdown and can make a
    // dish due.
    const float delta = CoreNeighbours::Get().TutorialHoldsSpawner() ? 0.0f : engine::Time::deltaTime();
    m_timer -= delta;
    if (TimerText)
    {
        // Rounded up, so 0.3 seconds left shows 1 rather than 0.
        TimerText->SetText(std::to_string(static_cast<int>(std::ceil(m_timer))));
    }
    if (m_timer <= 0.0f)
    {
        // Time below zero is not carried over: two taps at 0.5 leave -1.5 and still bring one
        // dish.
        m_timer = m_currentTapPerDish;
        SpawnElement(false);
    }
}

void TapButton::ButtonTapped()
{
    if (m_isFull)
    {
        return;
    }
    CoreNeighbours::Get().PlaySound(ICoreNeighbours::ESound::TapToSpeedDish);
    if (ButtonAnimator)
    {
        ButtonAnimator->SetTrigger("tap");
    }
    m_lastTapTimer = 0.0f;
    m_timer -= 1.0f;
    OnTap.Raise();
}

void TapButton::SpawnElement(bool i_mute)
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    bool mystery = false;
    if (profile != nullptr && profile->TileLevel() >= kMysteryFromTileLevel)
    {
        // The roll is 0..99: "below the chance" makes a chance of 0 give none and 100 give all.
        mystery = static_cast<float>(engine::Random::Range(0, 100)) < m_currentMysteryChancePerDish;
    }
    ElementCoverType cover = ElementCoverType::Better3;
    int level = kOrdinaryLevel;
    if (mystery)
    {
        // The top mystery level is the player's element level less 4, but at least 6. Range leaves
        // out its upper bound, hence the + 1: element level 12 gives 5 to 8, element level 9 gives
        // 5 or 6.
        const int reduced = (profile != nullptr ? profile->ElementLevel() : 0) - 4;
        const int highest = reduced > 5 ? reduced : 6;
        cover = ElementCoverType::Mystery;
        level = engine::Random::Range(kLowestMysteryLevel, highest + 1);
    }
    if (GameManager* game = GameManager::Instance())
    {
        game->SpawnElement(cover, level);
    }
    if (!i_mute)
    {
        CoreNeighbours::Get().PlaySound(mystery ? ICoreNeighbours::ESound::MysteryDishLands
                                                : ICoreNeighbours::ESound::NewDishLands);
    }
}

void TapButton::SpawnWhileAway()
{
    const PlayerProfile* profile = PlayerProfile::Instance();
    const ElementManager* elements = ElementManager::Instance();
    // The period test also keeps the division below from dividing by zero.
    if (profile == nullptr || elements == nullptr || !profile->FTUEStoreCompleted() || !(m_currentTapPerDish > 0.0f))
    {
        return;
    }
    // UTC on both sides, as the profile keeps its exit time, so clock-zone changes are no time away.
    const double away = (engine::DeviceClock::UtcNow() - profile->ExitTime()).TotalSeconds();
    // A clock set back behind the exit time gives a negative span and no dishes.
    if (!(away > 0.0))
    {
        return;
    }
    // In double and clamped to the free cells: a far-ahead clock cannot overflow the count.
    const double dishes = std::floor(away / static_cast<double>(m_currentTapPerDish));
    // With 95 seconds away and a period of 10, 9 dishes are due; 4 free cells cut that to 4.
    const auto count =
        static_cast<std::size_t>(std::min(dishes, static_cast<double>(elements->GetEmptySpace().size())));
    for (std::size_t i = 0; i < count && elements->HasEmptySpace(); ++i)
    {
        SpawnElement(true);
    }
}

void TapButton::UpdateButton()
{
    const ElementManager* elements = ElementManager::Instance();
    // Without an element manager the board counts as full, which stops countdown and taps.
    m_isFull = elements == nullptr || !elements->HasEmptySpace();
    Show(TimerBubble, !m_isFull);
    if (m_isFull)
    {
        // Holding the timer at the full period means a freed cell waits a whole countdown for its
        // dish.
        m_timer = m_currentTapPerDish;
        m_lastTapTimer = 0.0f;
    }
    RefreshDisplay();
}

void TapButton::RefreshDisplay()
{
    if (m_currentTapPerDish != 0.0f && DishButtonMask)
    {
        // The mask grows as time runs out: with a full height of 200 and 2.5 of 10 seconds left it
        // is 150 high.
        DishButtonMask->SetHeight(m_fullSize - m_fullSize * (m_timer / m_currentTapPerDish));
    }
    Show(FullTextGO, m_isFull);
}

void TapButton::OnApplicationPause(bool i_bPaused)
{
    if (!i_bPaused && m_gameStarted)
    {
        SpawnWhileAway();
    }
}

engine::Routine TapButton::FingerHint()
{
    m_lastTapTimer = 0.0f;
    while (true)
    {
        if (m_isFull)
        {
            Show(TapFinger, false);
        }
        else
        {
            if (CoreNeighbours::Get().TutorialHoldsSpawner())
            {
                m_lastTapTimer = 0.0f;
            }
            else
            {
                // Capped at the delay, so the wait stops growing once the finger is due; a tap
                // sets it back to 0.
                m_lastTapTimer = std::min(m_lastTapTimer + engine::Time::deltaTime(), TapFingerHintDelay);
            }
            Show(TapFinger, m_lastTapTimer >= TapFingerHintDelay);
        }
        co_await engine::WaitForEndOfFrame();
    }
}
