/*
 * Defines the defaulted constructor and destructor of a manager that adds no behaviour to its
 * base.
 */
#include "core/connectivity/QuellmoorConnectivityManager.h"

namespace Quellmoor::Services::Connectivity
{
QuellmoorConnectivityManager::QuellmoorConnectivityManager() = default;
QuellmoorConnectivityManager::~QuellmoorConnectivityManager() = default;
} // namespace Quellmoor::Services::Connectivity
