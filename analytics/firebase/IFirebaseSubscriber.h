#pragma once

#include "engine/kits/firebase/FirebaseCoreKit.h"

namespace Brisko::ServiceProviders::TavrikAdaptersFirebase
{
using DependencyStatus = engine::kits::firebase::DependencyStatus;

// A component that needs the Firebase kits: it subscribes itself to the start-up manager and hears the
// dependency status once the kit has been checked (failures included).
class IFirebaseSubscriber
{
public:
    virtual ~IFirebaseSubscriber() = default;
    virtual void FirebaseSubscriber_Init() = 0;
    virtual void OnFirebaseReady(DependencyStatus i_eStatus) = 0;
};
} // namespace Brisko::ServiceProviders::TavrikAdaptersFirebase
