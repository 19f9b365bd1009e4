#pragma once

#include "engine/xml/XmlDocument.h"

namespace Brisko::Services::LiveTuning
{
// Applies one override's instructions to a document in memory. Every failure (an unknown
// instruction or operation, an unmet requirement, a selector without "key" or matching nothing,
// a "Replace" without a child element) throws std::invalid_argument and ends the override; the
// changes made before it stay in the document.
class XMLMerger
{
public:
    // Each instruction of the override, in order.
    static engine::xml::XmlDocument& ProcessOverride(engine::xml::XmlDocument& io_document,
                                                     const engine::xml::XmlElement& i_override);
    // Finds the element the instruction's selector names ("key", "id", "childKey", "childId") and applies it.
    static void ProcessElem(engine::xml::XmlDocument& io_document, const engine::xml::XmlElement& i_instruction);
    static void ProcessFoundElem(const engine::xml::XmlElement& i_instruction, engine::xml::XmlElement io_element);
};
} // namespace Brisko::Services::LiveTuning
