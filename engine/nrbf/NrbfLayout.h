#pragma once

#include "engine/nrbf/NrbfFormat.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf
{

class LibrarySet;

// Declared type of a member as the writer records it.
struct MemberSpec
{
    BinaryType m_eBinary = BinaryType::Primitive;
    PrimitiveType m_ePrimitive = PrimitiveType::None;
    std::string m_sClass;
    std::string_view m_sLibrary;
    // Adds the libraries this member's type needs, transitively.
    void (*m_collect)(LibrarySet&) = nullptr;
};

// The once-built description of a stored class: its name, library and members in order.
struct ClassLayout
{
    std::string m_sName;
    std::string_view m_sLibrary;
    std::vector<std::string_view> m_memberNames;
    std::vector<MemberSpec> m_members;
};

// The libraries a graph needs, gathered before writing so that each library record precedes
// every record that names it. Guards against recursive types by remembering visited layouts.
class LibrarySet
{
public:
    void Add(std::string_view i_library)
    {
        if (i_library.empty())
        {
            return;
        }
        for (std::string_view known : m_libraries)
        {
            if (known == i_library)
            {
                return;
            }
        }
        m_libraries.push_back(i_library);
    }

    // False when the layout was already visited.
    bool Visit(const ClassLayout* i_layout)
    {
        for (const ClassLayout* known : m_visited)
        {
            if (known == i_layout)
            {
                return false;
            }
        }
        m_visited.push_back(i_layout);
        return true;
    }

    void AddLayout(const ClassLayout& i_layout)
    {
        if (!Visit(&i_layout))
        {
            return;
        }
        Add(i_layout.m_sLibrary);
        for (const MemberSpec& member : i_layout.m_members)
        {
            Add(member.m_sLibrary);
            if (member.m_collect != nullptr)
            {
                member.m_collect(*this);
            }
        }
    }

    const std::vector<std::string_view>& Libraries() const { return m_libraries; }

private:
    std::vector<std::string_view> m_libraries;
    std::vector<const ClassLayout*> m_visited;
};

} // namespace engine::nrbf
