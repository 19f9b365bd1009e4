#pragma once

#include <string>

namespace Brisko::Toolbox::Logging
{
// Marks a class whose objects log under their own class name.
// The tag is GetLoggerUserTypeName(): by default the object's dynamic
// class name without namespaces or enclosing classes, as the platform's
// short type name writes it ("AdManager"; a class template instance
// reads "Name`N" for N template arguments). Override it only where a
// different tag is wanted.
class IBriskoLoggerUser
{
public:
    virtual ~IBriskoLoggerUser() = default;
    virtual std::string GetLoggerUserTypeName() const;
};
} // namespace Brisko::Toolbox::Logging
