// "Properties...": binds the control selected on the form to a GUI object
// (the one bound to it already, or a new one named after the control) and
// opens the "GUI Object" dialog on it. A new object is proposed the next
// free number and joins the description on OK; "Delete Object" removes the
// object the dialog showed.
#pragma once

#include <memory>

class QWidget;

namespace korrin::panelcomposer {

class ComposerSession;
class repApplication;
class repGUIObject;
struct FormControl;

namespace DefineProperty {

// The number proposed for `object`, a new GUI object: for element k of a
// control array whose element 0 the description holds, that element's
// number plus k (the generated code reports element k so) when no object
// holds it; otherwise one above the highest number the description's
// objects hold (1 when none holds a positive one), or, past the largest
// number Korrin reads (999), the lowest positive number no object holds.
int NewObjectID(const repApplication& app, const repGUIObject& object);

// `selected` is the control selected on the form (none when nothing is).
void DefineObject(ComposerSession& session, const std::shared_ptr<const FormControl>& selected,
                  QWidget* parent = nullptr);

} // namespace DefineProperty
} // namespace korrin::panelcomposer
