#pragma once

#include <optional>
#include <string>

namespace Brisko::Services::RemoteConfig
{
class RemoteConfigConnectionSettings
{
public:
    RemoteConfigConnectionSettings() = default;
    // A missing or empty text is the empty SKU.
    explicit RemoteConfigConnectionSettings(const std::optional<std::string>& i_sku) : SKU(i_sku.value_or("")) {}

    [[nodiscard]] std::string ToString() const { return "Remote Config Conn: SKU=" + SKU; }

    // The first part of every remote key.
    std::string SKU;
};
} // namespace Brisko::Services::RemoteConfig
