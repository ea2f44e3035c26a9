// The pieces of generated code made from outside text: names from a panel's
// description or a library's descriptor become C++ identifiers only when
// they are valid ones, and texts become literals, comments and CMake
// arguments only escaped, so that no text can change what the generated
// code does.
#pragma once

#include <QString>

namespace korrin::composer::CppText {

// Why `name` cannot be a C++ identifier of the generated code: empty when it
// can. An identifier is a letter or '_' followed by letters, digits and '_'
// (ASCII), is no keyword of C++ or Qt ("class", "signals", ...) and no name
// the standard reserves (one holding "__", or '_' and a capital letter at
// its start).
QString IdentifierProblem(const QString& name);

// A C++ string literal holding the UTF-8 text exactly: quotes, backslashes,
// control characters and every byte outside printable ASCII are escaped.
QString StringLiteral(const QString& text);

// The text as one line of a comment: line breaks, other control characters
// and format characters (direction marks, which could show the code
// otherwise than it reads) become blanks, runs of blanks one, and a
// trailing backslash (which would join the next line to the comment) is
// dropped.
QString CommentText(const QString& text);

// The text inside a quoted argument of CMake, holding it exactly: quotes,
// backslashes, '$' and ';' are escaped, line breaks written as escapes.
QString CMakeEscaped(const QString& text);

// One CMake argument holding the text exactly: as it is when it is made of
// letters, digits and "._+-" alone, else quoted and escaped.
QString CMakeArgument(const QString& text);

} // namespace korrin::composer::CppText
