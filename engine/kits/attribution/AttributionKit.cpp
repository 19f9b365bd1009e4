/*
 * Holds the one attribution kit the process shares, behind a mutex, and creates the local kit on
 * the first Get that finds none. It also turns attribute values into text.
 */
#include "engine/kits/attribution/AttributionKit.h"

#include "engine/kits/attribution/LocalAttributionKit.h"
#include "engine/text/Invariant.h"

#include <mutex>

namespace engine::kits::attribution
{
namespace
{
std::mutex s_mutex;
std::shared_ptr<IAttributionKit> s_kit;
} // namespace

std::shared_ptr<IAttributionKit> AttributionKit::Get()
{
    std::lock_guard lock(s_mutex);
    if (!s_kit)
    {
        s_kit = std::make_shared<LocalAttributionKit>();
    }
    // The caller shares ownership, so a kit it holds stays alive after Set replaces it.
    return s_kit;
}

void AttributionKit::Set(std::shared_ptr<IAttributionKit> i_kit)
{
    std::lock_guard lock(s_mutex);
    s_kit = std::move(i_kit);
}

std::string ToText(const AttributeValue& i_value)
{
    // std::visit needs an overload for every alternative of AttributeValue; a new type in the
    // variant needs one here too.
    struct Visitor
    {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool i_b) const { return i_b ? "true" : "false"; }
        std::string operator()(std::int32_t i_i) const { return std::to_string(i_i); }
        std::string operator()(std::int64_t i_i) const { return std::to_string(i_i); }
        std::string operator()(float i_f) const { return engine::text::ToString(i_f); }
        std::string operator()(double i_d) const { return engine::text::ToString(i_d); }
        std::string operator()(const std::string& i_s) const { return i_s; }
    };
    return std::visit(Visitor{}, i_value);
}
} // namespace engine::kits::attribution
