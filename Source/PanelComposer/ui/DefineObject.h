// "Properties...": binds the control selected on the form to a GUI object
// (the one bound to it already, or a new one named after the control) and
// opens the "GUI Object" dialog on it. A new object joins the description
// on OK; "Delete Object" removes the object the dialog showed.
#pragma once

#include <memory>

class QWidget;

namespace korrin::panelcomposer {

class ComposerSession;
struct FormControl;

namespace DefineProperty {

// `selected` is the control selected on the form (none when nothing is).
void DefineObject(ComposerSession& session, const std::shared_ptr<const FormControl>& selected,
                  QWidget* parent = nullptr);

} // namespace DefineProperty
} // namespace korrin::panelcomposer
