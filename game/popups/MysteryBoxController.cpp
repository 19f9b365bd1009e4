/*
 * Runs the mystery dish popup from the tap to the reveal. OnElementMystery hands over the tapped
 * element, kept in m_element, from which the picture, the upgrade, the reveal voice and the close
 * take their level. A finished advert raises that element by one level and leaves the popup open;
 * ClosePopup then uncovers it, pays the experience and clears m_element. ClosePopup also puts the
 * advert offer back, so the next opening starts from it.
 */
#include "game/popups/MysteryBoxController.h"

#include "game/board/ElementManager.h"
#include "game/board/ElementScript.h"
#include "game/core/CoreNeighbours.h"
#include "game/core/InterfaceReport.h"
#include "game/economy/PlayerProfile.h"
#include "game/offers/KQAnalyticsEvent.h"
#include "game/offers/RewardedAdvert.h"
#include "game/presentation/AnimationEvents.h"
#include "game/presentation/SoundFactory.h"
#include "game/store/StoreAssetScript.h"
#include "game/store/StoreManager.h"

namespace
{
using Quellmoor::Services::Ads::EAdID;
using Quellmoor::Services::Analytics::KQEvents::EKQAnalyticsEventPopupType;
constexpr EAdID kAdID = EAdID::WatchAdToUpgradeMysteryBox;

void SendDecision(bool i_bAdvertButton)
{
    Quellmoor::Services::Analytics::KQEvents::SendRewardedOfferDecision(
        EKQAnalyticsEventPopupType::WatchAdToUpgradeMysteryBox, "watch_ad_to_upgrade_mystery_box",
        RewardedAdvert::MayShow(kAdID), i_bAdvertButton);
}

void PlayVoice(int i_level)
{
    if (SoundFactory* sounds = SoundFactory::Instance())
    {
        sounds->PlayElementSound(i_level);
    }
}
} // namespace

void MysteryBoxController::Awake()
{
    m_publication = engine::Publish<MysteryBoxController>(this);
    m_mystery = ElementScript::OnElementMystery.Subscribe([this](ElementScript* i_pElement)
                                                          { MysteryElementPressed(i_pElement); });
}

void MysteryBoxController::OnDestroy()
{
    m_mystery.Reset();
    m_publication = {};
}

// Gives 0 while no dish is held, so MysteryBoxHelper can ask even after the close.
int MysteryBoxController::ElementLevel() const
{
    return m_element ? m_element->ElementLevel() : 0;
}

// Switches between two layouts: the advert text with the upgrade button, or the continue button in
// their place.
void MysteryBoxController::OfferAdvert(bool i_bOffered)
{
    if (AdvertText)
    {
        AdvertText->SetActive(i_bOffered);
    }
    if (UpgradeButton)
    {
        UpgradeButton->gameObject().SetActive(i_bOffered);
    }
    if (ContinueButton)
    {
        ContinueButton->SetActive(!i_bOffered);
    }
}

// Sprites are indexed directly by level: with 30 of them, level 29 sets a picture and level 30
// leaves the one before in place. The name comes from the store item of the same level and also
// stays as it was when there is none.
void MysteryBoxController::ShowDish(int i_level)
{
    const ElementManager* elements = ElementManager::Instance();
    if (FoodImage && elements != nullptr && i_level >= 0 &&
        static_cast<std::size_t>(i_level) < elements->ElementsSprites.size())
    {
        FoodImage->SetSprite(elements->ElementsSprites[static_cast<std::size_t>(i_level)]);
    }
    const StoreManager* store = StoreManager::Instance();
    const StoreAssetScript* item = store != nullptr ? store->GetStoreAsset(i_level) : nullptr;
    if (FoodName && item != nullptr && item->AssetTitleText)
    {
        FoodName->SetText(item->AssetTitleText->text());
    }
}

void MysteryBoxController::MysteryElementPressed(ElementScript* i_pElement)
{
    m_element = i_pElement;
    // With an advert ready the layout is left alone, as ClosePopup has restored the offer.
    // Otherwise the continue button stands in while a routine waits for an advert; an earlier wait
    // is stopped first so that two do not run together.
    if (!RewardedAdvert::MayShow(kAdID))
    {
        OfferAdvert(false);
        StopAllCoroutines();
        StartCoroutine(CheckAdsAvailable());
    }
    ShowDish(ElementLevel());
    if (Group)
    {
        Group->SetActive(true);
    }
}

engine::Routine MysteryBoxController::CheckAdsAvailable()
{
    co_await RewardedAdvert::WaitUntilAvailable(kAdID);
    OfferAdvert(true);
}

void MysteryBoxController::UpgradePressed()
{
    if (!UpgradeButton || !UpgradeButton->interactable())
    {
        return;
    }
    ReportInterface("UpgradeButton", "MysteryBoxPopup");
    Quellmoor::Services::Analytics::KQEvents::ReportAdShow("MysteryBoxUpgrade");
    SendDecision(true);
    // The result can arrive after this component is gone. The reference then tests false, and the
    // sounds still have to come back.
    RewardedAdvert::Show(kAdID,
                         [self = engine::ObjectRef<MysteryBoxController>(this)](
                             const Brisko::Services::Ads::AdsModelLayer::AdResultPtr& i_result)
                         {
                             if (self)
                             {
                                 self->RewardAdCallback(i_result);
                             }
                             else
                             {
                                 RewardedAdvert::RestoreSounds();
                             }
                         });
}

void MysteryBoxController::RewardAdCallback(const Brisko::Services::Ads::AdsModelLayer::AdResultPtr& i_result)
{
    RewardedAdvert::RestoreSounds();
    // No result closes the popup with the dish at its present level. An outcome other than
    // Finished leaves it open with the offer still up.
    if (!i_result)
    {
        ClosePopup();
        return;
    }
    Quellmoor::Services::Analytics::KQEvents::ReportAdResult(*i_result);
    // A dish closed meanwhile (the quit) is not raised after its reveal.
    if (!i_result->IsOutcome(Brisko::Services::Ads::AdsModelLayer::EAdResultOutcome::Finished) || !m_element)
    {
        return;
    }
    // A level 4 dish becomes level 5, and the voice, the picture and the experience paid at the
    // close follow the new level. Withdrawing the offer afterwards keeps it to one upgrade per
    // opening.
    const int level = m_element->ElementLevel() + 1;
    m_element->UpgradeElement(level, ElementCoverType::Noof);
    PlayVoice(level);
    ShowDish(level);
    OfferAdvert(false);
}

void MysteryBoxController::ClosePopup()
{
    // Ends a wait for an advert that could otherwise change the layout after the close.
    StopAllCoroutines();
    if (m_element)
    {
        const int level = m_element->ElementLevel();
        m_element->UncoverElement();
        if (PlayerProfile* profile = PlayerProfile::Instance())
        {
            profile->AddExperience(level);
        }
    }
    if (Group)
    {
        Group->SetActive(false);
    }
    OfferAdvert(true);
    m_element = nullptr;
    ReportInterface("CloseButton", "MysteryBoxPopup");
    SendDecision(false);
    CoreNeighbours::Get().UploadAnalytics();
}

void MysteryBoxController::OnApplicationQuit()
{
    // ClosePopup clears m_element, so nothing is owed once it has run. With a dish still held, the
    // reveal and the experience come before the saves so that both are stored.
    if (!m_element)
    {
        return;
    }
    ClosePopup();
    if (ElementManager* elements = ElementManager::Instance())
    {
        elements->SaveGrid();
    }
    if (PlayerProfile* profile = PlayerProfile::Instance())
    {
        profile->SaveProfile();
    }
}

void MysteryBoxHelper::Awake()
{
    ReceiveAnimationEvent(*this, "AnimRevealDone", &MysteryBoxHelper::AnimRevealDone);
}

void MysteryBoxHelper::AnimRevealDone()
{
    // Climbs from the animated object itself through its parents to the nearest controller; with
    // none above it, no voice plays.
    const engine::GameObject* object = &gameObject();
    while (object != nullptr)
    {
        if (const auto* box = object->GetComponent<MysteryBoxController>())
        {
            PlayVoice(box->ElementLevel());
            return;
        }
        object = object->parent();
    }
}
