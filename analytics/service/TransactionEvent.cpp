/*
 * Turns the server type into text and adds up the real-currency amounts of a transaction.
 */
#include "analytics/service/TransactionEvent.h"

#include <array>

namespace Brisko::Services::Analytics::AnalyticsTransactionEvents
{
std::string TransactionEvent::GetTransactionServerTypeAsString(ETransactionServerType i_eType)
{
    // Indexed by the enumerator's value, so the order must match the enumeration: GOOGLE is 3 and
    // picks the fourth entry. A value of 9 fails the range check and comes back as "9".
    static constexpr std::array<const char*, 8> s_names{"UNKNOWN", "APPLE", "AMAZON",  "GOOGLE",
                                                        "VALVE",   "APP",   "SAMSUNG", "HUAWEI"};
    const auto value = static_cast<std::int32_t>(i_eType);
    if (value >= 0 && value < static_cast<std::int32_t>(s_names.size()))
    {
        return s_names[static_cast<std::size_t>(value)];
    }
    return std::to_string(value);
}

Product_RealCurrency TransactionEvent::GetTotalRealCurrencySpent_InMajorValue() const
{
    double total = 0.0;
    std::optional<std::string> code;
    for (const Product_RealCurrency& entry : m_fields.m_productsSpent.GetRealCurrencyProducts())
    {
        total += entry.GetRealCurrencyAmount();
        // Overwritten on each pass with no conversion: 2.0 in USD followed by 3.0 in EUR gives 5.0
        // under EUR.
        code = entry.GetRealCurrencyISOCode();
    }
    return Product_RealCurrency(std::move(code), total);
}
} // namespace Brisko::Services::Analytics::AnalyticsTransactionEvents
