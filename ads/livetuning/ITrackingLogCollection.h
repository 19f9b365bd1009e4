#pragma once

namespace Brisko::Services::Rules
{
class PopupLog;
class RuleLog;
class StatManager;

// Supplies the value sources that rule clauses read. The logs belong to whoever implements
// this; the rule manager only borrows them.
class ITrackingLogCollection
{
public:
    virtual ~ITrackingLogCollection() = default;

    virtual RuleLog* GetRuleLog() = 0;
    virtual PopupLog* GetPopupLog() = 0;
    virtual StatManager* GetStatManager() = 0;
};
} // namespace Brisko::Services::Rules
