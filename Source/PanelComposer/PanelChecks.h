// What the panel's developer is warned of before Korrin meets the panel:
// a GUI object ID that Korrin's description reader refuses, two controls of
// the form bound by one key (engName and engIndex, as a control array's
// element copied in the designer gives), and two GUI objects bound to one
// control. The tool takes them all the same; it warns when such a thing is
// made (an ID given in the object dialog, a form read that holds such
// controls, a description loaded) and at Save to XML and Generate code
// (which refuses two objects of one control itself, naming both).
#pragma once

#include <QString>
#include <QStringList>

namespace korrin::panelcomposer {

class DesignForm;
class repApplication;

namespace PanelChecks {

// Whether Korrin's description reader takes `id` as a GUI object's ID (the
// reader's own rule: 0 to 999).
bool KorrinTakesObjectID(int id);
// The line about the GUI object `name` of the ID `id` when Korrin refuses
// that ID; empty otherwise.
QString ObjectIDLine(const QString& name, int id);
// A line for each GUI object whose ID Korrin refuses.
QStringList ObjectIDLines(const repApplication& app);
// A line for each key that two or more controls of the form share.
QStringList ControlKeyLines(const DesignForm& form);
// A line for each control that two or more GUI objects are bound to.
QStringList BoundObjectLines(const repApplication& app);
// Every line of the description and, when given, the form.
QStringList AllLines(const repApplication& app, const DesignForm* form);
// One warning that lists `lines`; nothing when there are none.
void Warn(const QStringList& lines);

} // namespace PanelChecks
} // namespace korrin::panelcomposer
