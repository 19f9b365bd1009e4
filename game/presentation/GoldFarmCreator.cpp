#include "game/presentation/GoldFarmCreator.h"

#include "engine/render/Animator.h"

namespace
{
// The animation event of the object's animator calls the operation while the receiver lives.
template <class T>
void ReceiveEvent(T& io_receiver, const char* i_function, void (T::*i_operation)())
{
    if (auto* animator = io_receiver.template GetComponent<engine::Animator>())
    {
        animator->SetEventHandler(i_function,
                                  [receiver = engine::ObjectRef<T>(&io_receiver), i_operation]
                                  {
                                      if (receiver)
                                      {
                                          (receiver.Get()->*i_operation)();
                                      }
                                  });
    }
}
} // namespace

void GoldProdController::Awake()
{
    ReceiveEvent(*this, "AnimEventEnd", &GoldProdController::AnimEventEnd);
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
    ReceiveEvent(*this, "AnimEventDone", &FullTextController::AnimEventDone);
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
    return text->GetComponent<GoldProdController>();
}
