// The pieces of generated code made from outside text: names from the
// library's descriptor become C++ identifiers only when they are valid
// ones, and texts become string literals, comments and CMake arguments only
// escaped, so that no text can change what the generated code does.
#pragma once

#include <QString>

namespace korrin::routinecomposer::CppText {

// Why `name` cannot be an identifier of the generated code; empty when it
// can. An identifier is an ASCII letter or '_' followed by letters, digits
// and '_'; it is no keyword or alternative token of C++ and no name the
// standard reserves (a double underscore, or '_' and a capital letter at
// its start).
QString IdentifierProblem(const QString& name);

// A C++ string literal holding the UTF-8 text exactly: quotes, backslashes
// and every byte outside printable ASCII are escaped.
QString StringLiteral(const QString& text);

// The text as the rest of one comment line: line breaks, other control
// characters and format characters (direction marks) become blanks, runs of blanks one, blanks at the ends go, and
// a trailing backslash (which would join the next line to the comment) is
// dropped.
QString CommentText(const QString& text);

// One CMake argument holding the text exactly: as it is when it is made of
// letters, digits and "._+-" alone, else quoted with quotes, backslashes,
// '$', ';' and line breaks escaped.
QString CMakeArgument(const QString& text);

} // namespace korrin::routinecomposer::CppText
