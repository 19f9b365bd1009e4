/*
 * Shows a dish's picture, name and description in two popups that share DishContent for filling
 * and clearing. The unlock popup opens by itself on OnElementLevelUp, while the biography is
 * filled by Setup and made visible by a separate call to Show.
 */
#include "game/popups/UnlockPopupController.h"

#include "game/core/CoreNeighbours.h"
#include "game/core/InterfaceReport.h"
#include "game/economy/PlayerProfile.h"
#include "game/popups/DishContent.h"
#include "game/presentation/SoundFactory.h"

engine::Event<> UnlockPopupController::OnUnlockPopupClose;

namespace
{
void SetShown(const engine::ObjectRef<engine::GameObject>& i_group, bool i_bShown)
{
    if (i_group)
    {
        i_group->SetActive(i_bShown);
    }
}
} // namespace

void UnlockPopupController::Awake()
{
    m_elementLevelUp = PlayerProfile::OnElementLevelUp.Subscribe([this](int i_level) { UpdatePopup(i_level); });
}

void UnlockPopupController::UpdatePopup(int i_newLevel)
{
    // Filled before it is shown, so the previous content is not seen.
    DishContent{FoodImage, FoodName, FoodBio}.Show(i_newLevel);
    SetShown(Group, true);
}

void UnlockPopupController::ClosePopup()
{
    ReportInterface("CloseButton", "NewFoodPopup");
    CoreNeighbours::Get().UploadAnalytics();
    DishContent{FoodImage, FoodName, FoodBio}.Clear();
    SetShown(Group, false);
    // Raised last, so handlers find the popup already cleared and hidden.
    OnUnlockPopupClose.Raise();
}

void BioPopupController::Setup(int i_level)
{
    // Fills the content and plays the voice but does not touch visibility.
    DishContent{FoodImage, FoodName, FoodBio}.Show(i_level);
    if (SoundFactory* sounds = SoundFactory::Instance())
    {
        sounds->PlayElementSound(i_level);
    }
}

void BioPopupController::Show(bool i_bShown)
{
    SetShown(Group, i_bShown);
    ReportInterface("ShowBioButton", "ShopPopup");
}

void BioPopupController::ClosePopup()
{
    DishContent{FoodImage, FoodName, FoodBio}.Clear();
    SetShown(Group, false);
    ReportInterface("CloseButton", "BioPopup");
}
