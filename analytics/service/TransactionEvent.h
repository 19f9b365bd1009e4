/*
 * Describes one purchase as a value object that can't be edited through its own methods once
 * built. A caller fills a Fields structure, including the list of amounts spent, and moves it into
 * a TransactionEvent, whose getters then expose the parts read-only. Totals and the server type's
 * text are worked out on request from those fields and are not stored.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Services::Analytics::AnalyticsTransactionEvents
{
// The values run from 0 without gaps because they also serve as indexes into the table of names. A
// new enumerator needs a matching entry at the same position there.
enum class ETransactionServerType : std::int32_t
{
    UNKNOWN = 0,
    APPLE = 1,
    AMAZON = 2,
    GOOGLE = 3,
    VALVE = 4,
    APP = 5,
    SAMSUNG = 6,
    HUAWEI = 7,
};

class TransactionProduct
{
public:
    // Virtual, so that deleting a derived product through a base pointer runs the right
    // destructor.
    virtual ~TransactionProduct() = default;
};

// An amount in one currency's major unit.
class Product_RealCurrency final : public TransactionProduct
{
public:
    Product_RealCurrency() = default;
    // The code is taken by value and moved, so a caller passing a temporary string pays for no
    // copy. An empty optional means that no currency is known.
    Product_RealCurrency(std::optional<std::string> i_isoCode, double i_amount)
        : m_realCurrencyISOCode(std::move(i_isoCode)), m_realCurrencyAmount(i_amount)
    {
    }
    [[nodiscard]] const std::optional<std::string>& GetRealCurrencyISOCode() const { return m_realCurrencyISOCode; }
    [[nodiscard]] double GetRealCurrencyAmount() const { return m_realCurrencyAmount; }

private:
    std::optional<std::string> m_realCurrencyISOCode;
    double m_realCurrencyAmount = 0.0;
};

class TransactionProductList final : public TransactionProduct
{
public:
    TransactionProductList() = default;
    explicit TransactionProductList(std::vector<Product_RealCurrency> i_realCurrencies)
        : m_realCurrencies(std::move(i_realCurrencies))
    {
    }
    // Returns a reference into this list, valid only as long as the list itself lives.
    [[nodiscard]] const std::vector<Product_RealCurrency>& GetRealCurrencyProducts() const { return m_realCurrencies; }

private:
    std::vector<Product_RealCurrency> m_realCurrencies;
};

// A purchase report handed to every adapter. Nothing in the app makes one yet.
class TransactionEvent
{
public:
    // Naming each field at the call site keeps the many strings from being swapped, as could
    // easily happen in a long constructor argument list.
    struct Fields
    {
        std::string m_transactionName;
        std::string m_productID;
        ETransactionServerType m_eTransactionServerType = ETransactionServerType::UNKNOWN;
        std::string m_transactionID;
        std::string m_transactionReceipt;
        std::string m_transactionType;
        TransactionProductList m_productsSpent;
    };

    TransactionEvent() = default;
    explicit TransactionEvent(Fields i_fields) : m_fields(std::move(i_fields)) {}

    [[nodiscard]] const std::string& GetTransactionName() const { return m_fields.m_transactionName; }
    [[nodiscard]] const std::string& GetProductID() const { return m_fields.m_productID; }
    [[nodiscard]] const std::string& GetTransactionID() const { return m_fields.m_transactionID; }
    [[nodiscard]] const std::string& GetTransactionReceipt() const { return m_fields.m_transactionReceipt; }
    [[nodiscard]] const std::string& GetTransactionType() const { return m_fields.m_transactionType; }
    [[nodiscard]] const TransactionProductList& GetProductsSpent() const { return m_fields.m_productsSpent; }

    // The enumerator's name, or the decimal digits for a value outside the enumeration.
    static std::string GetTransactionServerTypeAsString(ETransactionServerType i_eType);
    // Forwards the stored type to the static overload, so both give the same text.
    [[nodiscard]] std::string GetTransactionServerTypeAsString() const
    {
        return GetTransactionServerTypeAsString(m_fields.m_eTransactionServerType);
    }

    // The sum of the amounts in list order under the last entry's code; an empty list gives 0 and no code.
    [[nodiscard]] Product_RealCurrency GetTotalRealCurrencySpent_InMajorValue() const;

private:
    Fields m_fields;
};
} // namespace Brisko::Services::Analytics::AnalyticsTransactionEvents
