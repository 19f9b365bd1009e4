/*
 * Gives both identifier types their validated text and their null-aware comparison. The
 * constructors lead to ValidatedID, so a blank text never gets into an id, and both AreEqual
 * methods share one template.
 */
#include "core/services/ServiceIdentifiers.h"

#include "core/toolbox/logging/BriskoLogger.h"
#include "core/toolbox/utils/TextUtils.h"

namespace Brisko::Services::ServicesFoundation
{
using Brisko::Toolbox::Logging::BriskoLogger;

namespace
{
constexpr const char* kInvalid = "Invalid";

// Keeps a usable text exactly as given, without trimming. A blank one is replaced by the text of
// the INVALID constants, so the resulting id compares equal to them.
std::string ValidatedID(std::string_view i_id, const char* i_className)
{
    if (!Toolbox::Utils::IsNullOrWhiteSpace(i_id))
    {
        return std::string(i_id);
    }
    BriskoLogger::Assert(false, i_className,
                         std::string("Trying to create a ") + i_className + " with a NULL or WhiteSpace ID string!");
    return kInvalid;
}

template <typename T>
bool NullAwareEqual(const T* i_a, const T* i_b)
{
    if (i_a == nullptr || i_b == nullptr)
    {
        // At least one pointer is null here, so this is true just when both are.
        return i_a == i_b;
    }
    return *i_a == *i_b;
}
} // namespace

// A string_view must not be built from a null char pointer, so null is turned into an empty view
// first.
BriskoServiceID::BriskoServiceID(const char* i_id)
    : BriskoServiceID(i_id != nullptr ? std::string_view(i_id) : std::string_view())
{
}

BriskoServiceID::BriskoServiceID(std::string_view i_id) : m_ID(ValidatedID(i_id, "BriskoServiceID")) {}

bool BriskoServiceID::AreEqual(const BriskoServiceID* i_a, const BriskoServiceID* i_b)
{
    return NullAwareEqual(i_a, i_b);
}

ServiceProviderID::ServiceProviderID(const char* i_id)
    : ServiceProviderID(i_id != nullptr ? std::string_view(i_id) : std::string_view())
{
}

ServiceProviderID::ServiceProviderID(std::string_view i_id) : m_ID(ValidatedID(i_id, "ServiceProviderID")) {}

bool ServiceProviderID::AreEqual(const ServiceProviderID* i_a, const ServiceProviderID* i_b)
{
    return NullAwareEqual(i_a, i_b);
}

} // namespace Brisko::Services::ServicesFoundation
