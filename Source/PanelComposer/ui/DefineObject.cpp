#include "PanelComposer/ui/DefineObject.h"

#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/ComposerTitle.h"
#include "PanelComposer/DefineProperty.h"
#include "PanelComposer/DesignForm.h"
#include "PanelComposer/repApplication.h"
#include "PanelComposer/repGUIObject.h"
#include "PanelComposer/ui/dlgAppObject.h"

#include "PromptService.h"
#include "application/XmlItemReader.h"
#include "application/clsLayout.h"

#include <QSet>

#include <algorithm>

namespace korrin::panelcomposer::DefineProperty {

int NewObjectID(const repApplication& app, const repGUIObject& object)
{
    QSet<int> held;
    // A number an object had (deleted since, or recorded by the file) is
    // not proposed again: Korrin's files name objects by number.
    int highest = app.HighestObjectGiven();
    for (int i = 1; i <= app.GUIObjects(); ++i) {
        held.insert(app.GUIObject(i)->ID());
        highest = std::max(highest, app.GUIObject(i)->ID());
    }
    // Korrin reads an object's number only up to this.
    constexpr int kLargest = XmlItemReader::kMaxRepNumber;
    if (object.EngCtrlIndx() > 0)
        if (const auto lead = GetArrayLeadObject(app, object); lead) {
            const int id = lead->ID() + object.EngCtrlIndx();
            if (id > 0 && id <= kLargest && !held.contains(id))
                return id;
        }
    if (highest < kLargest)
        return highest + 1;
    // The description holds at most 200 objects, so a free number is found
    // below the largest.
    int id = 1;
    while (held.contains(id))
        ++id;
    return id;
}

void DefineObject(ComposerSession& session, const std::shared_ptr<const FormControl>& selected, QWidget* parent)
{
    const auto app = session.Application();
    if (app->AppTypes() == 0) {
        Prompts::Get().MessageBox(QStringLiteral("You should define some types first."), MsgButtons::Ok,
                                  MsgIcon::None, kComposerTitle);
        return;
    }
    if (!session.Form()) {
        Prompts::Warning(QStringLiteral("No panel form is open.") + kLineBreak
                             + QStringLiteral("Open a panel project (File > Open Project...), select a control on its "
                                              "form and choose Properties... again."),
                         kComposerTitle);
        return;
    }
    if (!selected) {
        Prompts::Warning(QStringLiteral("No control is selected.") + kLineBreak
                             + QStringLiteral("Select a control on the form and choose Properties... again."),
                         kComposerTitle);
        return;
    }

    auto object = GetGUIObjectOfControl(*app, *selected);
    const bool found = object != nullptr;
    if (!found) {
        object = std::make_shared<repGUIObject>();
        object->SetstrName(selected->Name);
        object->SetEngName(selected->Name);
        object->SetExportsLayout(true);
        object->SetEngCtrlIndx(selected->Index);
        // Numbers identify the objects to Korrin: a free one spares the
        // question about an object without a number.
        object->SetID(NewObjectID(*app, *object));
        object->SetVBControl(selected);
        const auto layout = object->Layout();
        layout->SetTop(selected->TwipsTop());
        layout->SetHeight(selected->TwipsHeight());
        layout->SetLeft(selected->TwipsLeft());
        layout->SetWidth(selected->TwipsWidth());
    }

    switch (dlgAppObject::Edit(app, object, parent)) {
    case dlgAppObject::Outcome::Deleted:
        // The object the dialog showed, whatever its number.
        if (found)
            app->RemoveGUIObject(*object);
        break;
    case dlgAppObject::Outcome::Ok:
        if (!found)
            app->AddGUIObject(object);
        break;
    case dlgAppObject::Outcome::Canceled:
        break;
    }
    session.NotifyDescriptionChanged();
}

} // namespace korrin::panelcomposer::DefineProperty
