// Creates the assignments of play-in: a property or time assignment when
// "Store" or "Store Time" is chosen in the property menu, a functional
// assignment with a given variable, and a new functional assignment that
// the user completes in the assignment dialog. The Create members only
// build the element (its place and row at the chart's cursor, fixed now);
// the caller adds its instances and places it.
//
// The variable of a new assignment is asked for by name: an existing name
// of the chart reuses that variable; an empty answer or Cancel keeps the
// new variable's default name.
//
// The assignment dialog is modeless: it holds its handler (a shared
// pointer) until it finishes, and the handler then adds a confirmed new
// assignment to its chart, inside the construct under construction. The
// new assignment takes its ID then, when it enters the chart: what the
// dialog or anything else added to the chart meanwhile (a synchronized
// object's lifeline) has taken IDs of its own.
#pragma once

#include <functional>
#include <memory>

namespace korrin {

class IAppObject;
class repAssignment;
class repFunctionInfo;
class repLSC;
class repProperty;
class repVariable;

class utlAssignmentHandler : public std::enable_shared_from_this<utlAssignmentHandler> {
public:
    std::shared_ptr<repAssignment> CreatePropertyAssignment(const std::shared_ptr<repLSC>& lsc,
                                                            const std::shared_ptr<IAppObject>& obj,
                                                            const std::shared_ptr<repProperty>& prop);
    // The object is not stored; the caller uses it for the participant.
    std::shared_ptr<repAssignment> CreateTimeAssignment(const std::shared_ptr<repLSC>& lsc,
                                                        const std::shared_ptr<IAppObject>& obj);
    std::shared_ptr<repAssignment> CreateFullFuncAssignment(const std::shared_ptr<repLSC>& lsc,
                                                            const std::shared_ptr<repVariable>& variable,
                                                            const repFunctionInfo& term);

    // A new assignment at the chart's cursor with the given variable, or a
    // variable the user names; nullptr when no variable can be made.
    static std::shared_ptr<repAssignment> NewAssignment(repLSC& lsc, const std::shared_ptr<repVariable>& variable);

    // A new functional assignment completed in the dialog (the handler must
    // be held by a shared pointer). Nothing without a dialog.
    void AddFunctionalAssignment(const std::shared_ptr<repLSC>& lsc);
    // Opens the dialog on an assignment of the chart; assignment mode is on
    // until it finishes.
    void ViewAssmtProperties(const std::shared_ptr<repLSC>& lsc, const std::shared_ptr<repAssignment>& assignment);
    // The dialog ended.
    void DialogFinished(bool canceled);
    // Play-out bound a symbolic instance of the object: a property
    // assignment on it takes the replacement.
    static void ReplaceObject(repAssignment& assignment, const IAppObject& obj,
                              const std::shared_ptr<IAppObject>& replacement);

    bool NewAssignmentPending() const { return m_newAssignment; }

    // Opens the assignment dialog modelessly; `editMode` when the
    // assignment is in its chart already. The dialog keeps `handler` until
    // it calls DialogFinished. Kept across releases of the managers.
    using DialogOpener = std::function<void(const std::shared_ptr<utlAssignmentHandler>& handler,
                                            const std::shared_ptr<repLSC>& lsc,
                                            const std::shared_ptr<repAssignment>& assignment, bool editMode)>;
    static void SetDialogOpener(DialogOpener opener);
    static bool HasDialog();

private:
    void finishDialog();

    bool m_newAssignment = false;
    std::shared_ptr<repLSC> m_lsc;
    std::shared_ptr<repAssignment> m_assignment;
};

} // namespace korrin
