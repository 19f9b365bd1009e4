#pragma once

#include "engine/object/ObjectRef.h"
#include "engine/ui/Widgets.h"

// A dish level's picture (the dish grid's sprite) and its name and description (its store item's title and
// body); what the new-food and biography popups show. Levels without a picture or item show none.
struct DishContent
{
    engine::ObjectRef<engine::Image> m_image;
    engine::ObjectRef<engine::Text> m_name;
    engine::ObjectRef<engine::Text> m_bio;

    void Show(int i_level) const;
    void Clear() const;
};
