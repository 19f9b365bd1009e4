#pragma once

#include "engine/object/ObjectRef.h"
#include "engine/render/Animator.h"

// The animation event of the receiver's own animator calls the operation while the receiver lives; nothing
// without an animator.
template <class T>
void ReceiveAnimationEvent(T& io_receiver, const char* i_function, void (T::*i_operation)())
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
