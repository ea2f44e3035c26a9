// Makes the widgets a panel form may hold, by the class name the form gives
// them: the Qt widget classes of the designer's palette and our panel
// controls (by their class name, with or without their namespace).
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace korrin::panelcomposer::ControlFactory {

// Whether the factory knows the class.
bool Knows(const QString& className);
// A new widget of the class, owned by `parent`; null for a class the
// factory does not know.
QWidget* Create(const QString& className, QWidget* parent);
// The names of the properties of the class (its meta-object's, inherited
// ones included), sorted without regard to case; empty for a class the
// factory does not know.
QStringList PropertyNames(const QString& className);
// Whether the class is a button (push, tool, check or radio button): the
// user presses it.
bool IsButton(const QString& className);

} // namespace korrin::panelcomposer::ControlFactory
