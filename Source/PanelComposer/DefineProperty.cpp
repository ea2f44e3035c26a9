/*
 * Finds the GUI object or form control that carries a given name and index. Both object lookups
 * run through one linear search of the application's list, so among duplicates the earlier object
 * wins; the control lookup is left to the form itself.
 */
#include "PanelComposer/DefineProperty.h"

#include "PanelComposer/DesignForm.h"
#include "PanelComposer/repApplication.h"
#include "PanelComposer/repGUIObject.h"

namespace korrin::panelcomposer::DefineProperty {

namespace {

std::shared_ptr<repGUIObject> firstObject(const repApplication& app, const QString& name, int index)
{
    // GUIObject counts from 1, so the last valid position equals GUIObjects().
    for (int i = 1; i <= app.GUIObjects(); ++i) {
        const auto object = app.GUIObject(i);
        if (object->EngName() == name && object->EngCtrlIndx() == index)
            return object;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<repGUIObject> GetGUIObjectOfControl(const repApplication& app, const FormControl& control)
{
    return firstObject(app, control.Name, control.Index);
}

std::shared_ptr<const FormControl> GetControlByNameAndIndex(const DesignForm& form, const QString& name, int index)
{
    return form.GetControlByNameAndIndex(name, index);
}

std::shared_ptr<repGUIObject> GetArrayLeadObject(const repApplication& app, const repGUIObject& object)
{
    return firstObject(app, object.EngName(), 0);
}

} // namespace korrin::panelcomposer::DefineProperty
