// Texts show as quoted texts in the tests' failure messages. One definition
// for every test file: test files of one executable may be compiled as one
// unit, where two copies of it would clash.
#pragma once

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
