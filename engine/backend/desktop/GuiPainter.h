#pragma once

#include "engine/backend/desktop/DrawList.h"
#include "engine/gui/Gui.h"

#include <vector>

namespace engine::backend::desktop
{
// The draw items of the last GUI pass, in drawing order, to paint over the composed frame: a texture as a
// fill of its pixels' mean colour, a label as text, a button as a dark plate under its text, each tinted by
// the GUI colour of its call.
std::vector<DrawItem> GuiDrawItems(const ImmediateGui& i_gui);
} // namespace engine::backend::desktop
