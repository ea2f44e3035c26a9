// The conversions a panel's description names between the value of a
// control's property and the text that crosses the contract: CStr, CInt,
// CDbl, CBool and Val, or none.
//
// Numbers are the contracts' number texts (NumberText.h): '.' as the
// decimal separator, 15 significant digits (7 for a single-precision
// value), whole numbers rounded halves to even. Booleans are "True" and
// "False", read in any case or as a number (zero is False).
//
//   conversion | text to value                 | value to text
//   none, CStr | the text                      | its natural text
//   CInt       | a 16-bit whole number         | that number's text
//   CDbl       | a number                      | its number text
//   CBool      | a Boolean                     | "True" or "False"
//   Val        | a number, 0 for no number     | its number text, 0 for none
//
// A value made from a text is then made to fit the property's type: a text
// for a number property is read as a number, rounded for a whole-number
// type and refused outside its range; a text for a Boolean is read as a
// Boolean; other types take Qt's own conversion.
#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

namespace korrin::panel {

enum class Conversion { None, CStr, CInt, CDbl, CBool, Val };

// The value that `text` stands for, fitted to a property of type `type`.
// Throws PanelError when the text does not convert or the value does not fit.
QVariant ValueFromText(const QString& text, Conversion conversion, QMetaType type);

// The text of a property's value. Throws PanelError when the value does not
// convert (CInt of a value outside the 16-bit range, CBool of a text that is
// no Boolean, a number that is not finite).
QString TextFromValue(const QVariant& value, Conversion conversion);

} // namespace korrin::panel
