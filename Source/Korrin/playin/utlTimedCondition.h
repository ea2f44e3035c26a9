// "Time Constraint..." of the property menu: a timed condition synchronized
// with the object, whose time section the user completes in the Condition
// Section dialog. The call waits (the user interface keeps running) until
// the dialog ends, by OK, Cancel or its close box; while it waits a second
// timed condition is refused.
#pragma once

#include <functional>
#include <memory>

namespace korrin {

class clsCondSectionEdit;
class IAppObject;
class repCondition;
class repLSC;

class utlTimedCondition {
public:
    // Shows the section dialog on the edit and waits for it; true when the
    // user confirmed (the edit's OK was taken). Installed by the windows.
    using SectionAsker = std::function<bool(clsCondSectionEdit& edit, repLSC& lsc)>;
    static void SetSectionAsker(SectionAsker asker);

    // The timed condition, not yet placed, or none (cancelled, refused while
    // another one waits, or the chart went away meanwhile). Hot outside the
    // prechart whatever the editing temperature; forbidden when the cursor
    // stands in the forbidden area.
    static std::shared_ptr<repCondition> CreateTimedCondition(const std::shared_ptr<IAppObject>& obj, repLSC& lsc);
    static bool Waiting();
};

} // namespace korrin
