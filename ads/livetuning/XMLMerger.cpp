/*
 * Turns the children of an override into edits of an XML document held in memory. An instruction
 * passes through two steps: ProcessElem resolves its selector to one target element, then
 * ProcessFoundElem picks the edit by the instruction's element name and hands the children of a
 * "Modify" to ApplyOperation. No state is kept between calls, so instructions influence one
 * another solely through the document: a later selector sees what earlier instructions inserted,
 * changed or removed.
 */
#include "ads/livetuning/XMLMerger.h"

#include "engine/text/Format.h"

#include <stdexcept>
#include <string>

namespace Brisko::Services::LiveTuning
{
using engine::xml::XmlDocument;
using engine::xml::XmlElement;

namespace
{
constexpr const char* kPrefix = "XMLMerger::ProcessFoundElem Exception: ";

[[noreturn]] void Fail(const std::string& i_what, const XmlElement& i_operation, const XmlElement& i_element)
{
    throw std::invalid_argument(kPrefix + i_what + " '" + i_operation.OuterXml() + "' on '" + i_element.OuterXml() +
                                "'");
}

void ApplyOperation(const XmlElement& i_operation, XmlElement& io_element)
{
    const std::string name = i_operation.Name();
    const std::string attribute = i_operation.Attribute("attrib").value_or(std::string());
    const std::optional<std::string> newValue = i_operation.Attribute("newval");
    // A missing "attrib" has become an empty name above, so its presence is tested separately;
    // otherwise an operation without it would go on with an empty attribute name.
    const bool bHas = i_operation.HasAttribute("attrib") && io_element.HasAttribute(attribute);
    if (name == "ModifyAttribute")
    {
        if (!bHas || !newValue)
        {
            Fail("Modify processing error for", i_operation, io_element);
        }
        io_element.SetAttribute(attribute, *newValue);
    }
    else if (name == "AddAttribute")
    {
        // The reverse of "ModifyAttribute": the attribute must not exist yet. An empty "newval" is
        // accepted by both, as just its absence fails.
        if (!i_operation.HasAttribute("attrib") || bHas || !newValue)
        {
            Fail("Add processing error for", i_operation, io_element);
        }
        io_element.SetAttribute(attribute, *newValue);
    }
    else if (name == "DeleteAttribute")
    {
        if (!bHas)
        {
            Fail("Delete processing error for", i_operation, io_element);
        }
        io_element.RemoveAttribute(attribute);
    }
    else
    {
        Fail("Unknown operation", i_operation, io_element);
    }
}
} // namespace

XmlDocument& XMLMerger::ProcessOverride(XmlDocument& io_document, const XmlElement& i_override)
{
    for (const XmlElement& instruction : i_override.ChildElements())
    {
        ProcessElem(io_document, instruction);
    }
    return io_document;
}

void XMLMerger::ProcessElem(XmlDocument& io_document, const XmlElement& i_instruction)
{
    const std::optional<std::string> key = i_instruction.Attribute("key");
    if (!key)
    {
        throw std::invalid_argument("XMLMerger::ProcessElem Exception: No key in '" + i_instruction.OuterXml() + "'");
    }
    const std::optional<std::string> id = i_instruction.Attribute("id");
    // Presence decides for "id" and "childId", so an empty value still selects the narrower
    // lookup. An empty "childKey" counts as none and leaves this first match as the target.
    XmlElement found = id ? io_document.FindFirstWithAttribute(*key, *id) : io_document.FindFirst(*key);
    const std::string childKey = i_instruction.Attribute("childKey").value_or(std::string());
    if (found && !childKey.empty())
    {
        const std::optional<std::string> childId = i_instruction.Attribute("childId");
        found = childId ? found.FindDescendantWithAttribute(childKey, *childId) : found.FindDescendant(childKey);
    }
    // One test serves both lookups: a child that is not found replaces the parent match with
    // nothing, so the edit cannot fall back to the parent.
    if (!found)
    {
        throw std::invalid_argument("XMLMerger::ProcessElem Exception: No element found for '" +
                                    i_instruction.OuterXml() + "'");
    }
    ProcessFoundElem(i_instruction, found);
}

void XMLMerger::ProcessFoundElem(const XmlElement& i_instruction, XmlElement io_element)
{
    const std::string name = i_instruction.Name();
    if (name == "Delete")
    {
        io_element.Remove();
    }
    else if (name == "InsertAfter")
    {
        // The anchor moves to the copy just inserted, which keeps the children in their written
        // order: A and B after X give X, A, B. Inserting both after X would give X, B, A.
        XmlElement after = io_element;
        for (const XmlElement& child : i_instruction.ChildElements())
        {
            after = after.InsertCopyAfter(child);
        }
    }
    else if (name == "Modify")
    {
        // Operations see the result of those before them: deleting an attribute and then adding it
        // again passes, while adding it first fails because it still exists.
        for (const XmlElement& operation : i_instruction.ChildElements())
        {
            ApplyOperation(operation, io_element);
        }
    }
    else if (name == "Replace")
    {
        // Child elements after the first are ignored.
        const XmlElement replacement = i_instruction.FirstChildElement();
        if (!replacement)
        {
            throw std::invalid_argument(std::string(kPrefix) + "Replace without an element in '" +
                                        i_instruction.OuterXml() + "'");
        }
        io_element.ReplaceWithCopy(replacement);
    }
    else
    {
        throw std::invalid_argument(engine::text::Format("{0}Unknown instruction '{1}'", kPrefix, name));
    }
}
} // namespace Brisko::Services::LiveTuning
