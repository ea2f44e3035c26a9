// Values of the description file that more than one of its readers takes.
#pragma once

#include "application/XmlItemReader.h"

#include <optional>

namespace korrin::panelcomposer {

// A 16-bit number read as the panels read number texts (a number rounded to
// the nearest whole one, halves to even); nullopt when the element is
// missing. A text that is no number, or a number outside -32768 to 32767,
// fails the reader.
std::optional<int> OptInteger16(XmlItemReader& reader, const QString& name);

} // namespace korrin::panelcomposer
