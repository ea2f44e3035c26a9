// Small helpers shared by the dialogs: naming controls, recording their
// design positions (twips), and laying them out with Qt layouts.
//
// A dialog records each control's design rectangle with Place() and, once
// every control exists, calls LayOut(): the rectangles give the order,
// grouping and relative sizes of a grid layout per container, never pixel
// geometry, so texts are never cut whatever the font.
#pragma once

#include "Twips.h"

#include <QWidget>

#include <initializer_list>
#include <memory>

class QDialog;
class QFont;
class QHBoxLayout;
class QLineEdit;

namespace korrin {
class repType;
}

namespace korrin::dialog_layout {

// The title of the editors' message boxes: the program's name.
QString MessageTitle();

// The name of a type, empty for none.
QString TypeName(const std::shared_ptr<repType>& type);

// Records `w`'s design rectangle (left, top, width, height in twips); LayOut
// turns the rectangles of a container's controls into its grid.
void Place(QWidget* w, int left, int top, int width, int height);

// Names a control after its design name, so callers and tests find it.
template <class W>
W* Named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// Marks `w` as one of a set of controls shown one set at a time in one
// place (the fields of a type's kinds): controls of different sets
// (numbers above 0) may share grid cells.
void MarkAlternative(QWidget* w, int set);

// A dialog with a title, the program's icon and a close box but no minimise
// or maximise button. Its size comes from its layout (LayOut); width and
// height (twips) are the design's and only bound the first size from below.
void MakeFixedDialog(QDialog& dialog, const QString& caption, int width, int height);

// Lays out every container under `top` whose controls were placed with
// Place(): each container gets a grid whose rows and columns follow the
// edges of its controls' design rectangles (edges closer than a small
// tolerance are one line). Text fields, lists and buttons keep their
// design width as their least width; labels and check boxes take the width
// of their text. Controls shown one kind at a time may share cells.
// The window can grow but not shrink below what its layout needs.
void LayOut(QWidget& top);

// Whether the name box holds a name; when it is empty (or only blanks),
// says so in a warning naming `what` ("use case", "LSC", ...), puts the
// focus back in the box and answers false: names become labels in the
// charts and identifiers in generated models.
bool NameGiven(QLineEdit& box, const QString& what);

// Gives the keyboard focus to the first enabled, editable text field of
// `dialog` in tab order, unless a control already holds it.
void FocusFirstField(QDialog& dialog);

// The system's fixed-pitch font at `points`.
QFont FixedFont(int points);

// A row of buttons (or other controls) at the right edge, in the given
// order, for the foot of a dialog laid out by hand.
QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> buttons);

} // namespace korrin::dialog_layout
