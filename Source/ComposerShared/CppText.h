// The pieces of generated code made from outside text: names from a panel's
// description or a library's descriptor become C++ identifiers only when
// they are valid ones that no header of the generated code takes for
// itself, file names are written only when an include and CMake take them
// as they are, and texts become literals, comments and CMake arguments only
// escaped, so that no text can change what the generated code does.
#pragma once

#include <QString>

namespace korrin::composer::CppText {

// Why `name` cannot be a C++ identifier of the generated code: empty when it
// can. An identifier is a letter or '_' followed by letters, digits and '_'
// (ASCII), is no keyword of C++ or Qt ("class", "signals", ...) and no name
// the standard reserves (one holding "__", or '_' and a capital letter at
// its start), and no macro of the headers the generated code includes
// ("NULL", "EOF", "errno", "Q_OBJECT", ...).
QString IdentifierProblem(const QString& name);

// Why `name` cannot name a function or namespace of the generated code
// declared outside any namespace: IdentifierProblem's reasons, a start with
// '_', or a name the headers the code includes declare there ("std",
// "size_t", "rand", "QString", "IUserApp", "main", ...).
QString GlobalNameProblem(const QString& name);

// Why the file name `name` cannot be written into generated code as it is:
// into a C++ include or comment, or a quoted CMake argument. Line breaks and
// other control characters, quotes, backslashes and ';' (which CMake splits
// lists on however it is escaped) and "$<" (a generator expression) are
// refused. Empty when it can be.
QString FileNameProblem(const QString& name);

// Why `text` cannot be an argument of korrin_add_plugin in a generated CMake
// file: FileNameProblem's reasons, or a keyword of korrin_add_plugin
// ("LIBS", "NO_INSTALL", ...), which it would take as that keyword.
QString CMakeArgumentProblem(const QString& text);

// Why `name` cannot be the name of a generated CMake target:
// CMakeArgumentProblem's reasons, or a name CMake keeps for its own targets
// ("all", "test", "install", ...).
QString TargetNameProblem(const QString& name);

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
