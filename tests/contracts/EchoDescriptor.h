// The descriptor of a test library with the one function Echo, as the
// tests of a plug-in's load through the program write it beside the library.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

namespace korrin::test {

// Writes the descriptor `file` of the library `title`.so beside it, with
// its class clsFuncs and the one function Echo.
inline void WriteEchoDescriptor(const QString& file, const QString& title)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << file.toStdString();
    out.write(QStringLiteral("<Function_Library><LibName>%1</LibName><Implemented_Functions><Implemented_Function>"
                             "<ID>1</ID><Name>Echo</Name><Description>Answers a text.</Description><ReturnType>"
                             "EngineVariant</ReturnType><BinaryOp>False</BinaryOp><Params></Params>"
                             "</Implemented_Function></Implemented_Functions><Source_Files><PathName>%1.so"
                             "</PathName><ModuleName>clsFuncs</ModuleName></Source_Files></Function_Library>")
                  .arg(title)
                  .toUtf8());
}

} // namespace korrin::test
