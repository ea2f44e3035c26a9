// The lookups that bind the form's controls and the description's GUI
// objects: a control and an object match when the object's EngName equals
// the control's name and its EngCtrlIndx the control's index (-1 outside any
// control array). Element 0 of a control array is its lead object, whose
// properties the other elements share.
#pragma once

#include <memory>

class QString;

namespace korrin::panelcomposer {

class DesignForm;
struct FormControl;
class repApplication;
class repGUIObject;

namespace DefineProperty {

// The first GUI object bound to `control`; null when none is.
std::shared_ptr<repGUIObject> GetGUIObjectOfControl(const repApplication& app, const FormControl& control);
// The first control of `form` with that name and index; null when none.
std::shared_ptr<const FormControl> GetControlByNameAndIndex(const DesignForm& form, const QString& name, int index);
// The first GUI object of the same control array with index 0; null when
// the model holds none (the element then stands for itself).
std::shared_ptr<repGUIObject> GetArrayLeadObject(const repApplication& app, const repGUIObject& object);

} // namespace DefineProperty
} // namespace korrin::panelcomposer
