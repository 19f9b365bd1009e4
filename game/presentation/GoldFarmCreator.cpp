/*
 * Creates floating gold texts and lets them, like the full-board message, remove themselves when
 * their animation ends. Each Awake binds a named animation event to the method that destroys the
 * object, so the event name in the clip must match the string given here.
 */
#include "game/presentation/GoldFarmCreator.h"

#include "game/presentation/AnimationEvents.h"

void GoldProdController::Awake()
{
    ReceiveAnimationEvent(*this, "AnimEventEnd", &GoldProdController::AnimEventEnd);
}

void GoldProdController::Setup(const std::string& i_text)
{
    if (AmountText)
    {
        AmountText->SetText(i_text);
    }
}

void GoldProdController::AnimEventEnd()
{
    engine::Destroy(&gameObject());
}

void FullTextController::Awake()
{
    ReceiveAnimationEvent(*this, "AnimEventDone", &FullTextController::AnimEventDone);
}

void FullTextController::AnimEventDone()
{
    engine::Destroy(&gameObject());
}

GoldProdController* GoldFarmCreator::CreateSingle(float i_x, float i_y)
{
    engine::ObjectRef<engine::GameObject> text = engine::InstantiateObject(GoldProdTemplate);
    if (!text)
    {
        return nullptr;
    }
    text->SetParent(ParentObject.Get(), true);
    text->transform().SetPosition({i_x, i_y, 0.0f});
    text->transform().SetLocalScale(engine::Vector3::One());
    // Also null when the created object carries no GoldProdController, so callers must check
    // before Setup.
    return text->GetComponent<GoldProdController>();
}
