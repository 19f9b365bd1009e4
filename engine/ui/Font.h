#pragma once

#include "engine/text/TextAnchor.h"

#include <memory>
#include <string>

namespace engine
{
// A font asset: its name and the material a text mesh draws it with.
struct Font
{
    std::string m_sName;
    std::string m_sMaterialName;
};

using FontRef = std::shared_ptr<const Font>;

inline FontRef MakeFont(std::string i_name)
{
    std::string material = i_name + " Material";
    return std::make_shared<const Font>(Font{std::move(i_name), std::move(material)});
}

} // namespace engine
