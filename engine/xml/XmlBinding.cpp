#include "engine/xml/XmlBinding.h"

namespace engine::xml::detail
{

std::string Prefix(std::string_view i_segment, const std::string& i_error)
{
    if (i_segment.empty())
    {
        return i_error;
    }
    // A bare value message ("'x' is not ...") belongs to the segment; anything else is a deeper path.
    const bool bValueMessage = !i_error.empty() && i_error.front() == '\'';
    return std::string(i_segment) + (bValueMessage ? ": " : "/") + i_error;
}

bool CheckRoot(const XmlElement& i_root, const std::string& i_expected, std::string& o_error)
{
    if (i_expected.empty())
    {
        o_error = "the type declares no root element name";
        return false;
    }
    if (i_root.Name() != i_expected)
    {
        o_error = "root element is <" + i_root.Name() + ">, expected <" + i_expected + ">";
        return false;
    }
    return true;
}

void SetError(std::string* o_error, const std::string& i_message)
{
    if (o_error != nullptr)
    {
        *o_error = i_message;
    }
}

} // namespace engine::xml::detail
