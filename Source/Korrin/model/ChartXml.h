// Reading helpers shared by the chart's file elements: required and optional
// values taken from the first descendant of their name, with error texts
// that name the element being read.
#pragma once

#include <QString>

#include <optional>
#include <vector>

class QDomElement;
class QDomNode;

namespace korrin::chartxml {

// A required 16-bit number. False (with *error set) when the element is
// missing or its text is not a 16-bit number; *value is then unchanged.
bool RequiredShort(const QDomNode& parent, const QString& name, const QString& what, int* value, QString* error);
// A required 32-bit number.
bool RequiredInt(const QDomNode& parent, const QString& name, const QString& what, int* value, QString* error);
// A required text.
bool RequiredText(const QDomNode& parent, const QString& name, const QString& what, QString* value, QString* error);
// A required Boolean ("True"/"False" in any case, or a number).
bool RequiredBool(const QDomNode& parent, const QString& name, const QString& what, bool* value, QString* error);

// An optional 16-bit number: nullopt when missing or unreadable.
std::optional<int> OptionalShort(const QDomNode& parent, const QString& name);

// The error text for a value of a 16- or 32-bit element that is not a
// number, or a number outside low to high.
QString NumberError(const QString& name, const QString& what, const QString& text, long long low, long long high);

// Every element named `name` below `parent`, in document order.
std::vector<QDomElement> DescendantsNamed(const QDomNode& parent, const QString& name);

} // namespace korrin::chartxml
