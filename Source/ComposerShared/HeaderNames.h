// The names the headers the generated code includes take for themselves,
// which names of the generated code must not be (HeaderNames.cpp says where
// the lists come from).
#pragma once

#include <QSet>
#include <QString>

namespace korrin::composer {

// The macros: no name of the generated code may be one.
const QSet<QString>& MacroNames();

// The names declared outside any namespace that a function or namespace of
// the same name, declared there too, would clash with: types, namespaces,
// variables, enumerators, templates and functions without parameters
// ("size_t", "std", "environ", "rand", "QString", "IUserApp", "main", ...).
const QSet<QString>& GlobalNames();

} // namespace korrin::composer
