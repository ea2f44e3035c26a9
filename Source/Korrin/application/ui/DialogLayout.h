// Small helpers shared by the model editors: naming controls, placing them
// at their design positions given in twips, and the fixed dialog style.
#pragma once

#include "Twips.h"

#include <QWidget>

#include <memory>

class QDialog;
class QFont;

namespace korrin {
class repApplication;
class repType;
}

namespace korrin::dialog_layout {

// The title of the editors' message boxes: the program's name.
QString MessageTitle();

// The application model the editors work on.
std::shared_ptr<repApplication> CurrentApplication();

// The name of a type, empty for none.
QString TypeName(const std::shared_ptr<repType>& type);

// Places `w` at left, top with width by height, all in twips.
inline void Place(QWidget* w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// Names a control after its design name, so callers and tests find it.
template <class W>
W* Named(W* widget, const QString& name)
{
    widget->setObjectName(name);
    return widget;
}

// A fixed-size dialog of width by height twips with a title and a close
// box but no minimise or maximise button.
void MakeFixedDialog(QDialog& dialog, const QString& caption, int width, int height);

// Widens every label and check box of `dialog` that is narrower than its
// text, keeping its place: the design's widths were measured for a
// narrower font. Called once the controls are placed.
void FitTexts(QDialog& dialog);

// The system's fixed-pitch font at `points`.
QFont FixedFont(int points);

} // namespace korrin::dialog_layout
