#pragma once

#include "core/connectivity/ConnectivityManager.h"

namespace Quellmoor::Services::Connectivity
{
// The app's connectivity manager. The root object creates it; nothing initialises it, so it stays inert.
class QuellmoorConnectivityManager : public Brisko::Services::Connectivity::ConnectivityManager
{
    ENGINE_COMPONENT(QuellmoorConnectivityManager, "Quellmoor.Services.Connectivity.QuellmoorConnectivityManager")

public:
    QuellmoorConnectivityManager();
    ~QuellmoorConnectivityManager() override;
};
} // namespace Quellmoor::Services::Connectivity
