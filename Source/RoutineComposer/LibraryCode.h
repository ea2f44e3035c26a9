// The C++ code of a function library, generated from the edited library:
//
// - clsFuncs.h: the class clsFuncs, which implements IFunctionLib;
// - clsFuncs.cpp: the call-text parsing through the shared codec and the
//   dispatcher of ApplyFunction, which calls the routine of the first
//   function (in library order) whose exported name the call text names and
//   answers "Not implemented" for any other name; then one stub per routine
//   (a name and a number of parameters: functions sharing a routine may name
//   its parameters differently), written only when no routine of that name
//   and number of parameters stands outside the generated part, which the
//   developer fills in;
// - LibraryFactory.cpp: the plug-in factory creating "<title>.clsFuncs";
// - CMakeLists.txt: the plug-in <title> with its sources and descriptor,
//   built inside Korrin's tree (added with add_subdirectory) or on its own
//   against an installed Korrin (find_package(Korrin)).
//
// In both clsFuncs files the generated part stands between the marker
// lines (composer::MarkedFile) and is replaced in place, so the developer's
// code outside it survives; the factory and the CMake file are written
// whole, each marked as the tool's by its first line (composer::SignLine). Everything lives in the
// namespace <title>. Generated text is indented with tabs.
#pragma once

#include <QMap>
#include <QString>

namespace korrin::routinecomposer {

class repFuncLib;
class repImpFunc;

class LibraryCode {
public:
    static const QString kHeaderFile;
    static const QString kSourceFile;
    static const QString kFactoryFile;
    static const QString kCMakeFile;

    // The file names the generation writes, in order.
    static QStringList FileNames();

    // Why the library's code cannot be generated under the plug-in title
    // `title` (also its namespace and build target): a title, routine name
    // or parameter name that is no valid C++ identifier (or is a macro), a
    // title CMake or the generated code keeps for itself ("all", "test",
    // "LIBS", "std", "IFunctionLib", ...), a routine named like the class,
    // repeated parameter names, or a type that is not loaded; the text names
    // the function. Empty when it can be.
    static QString Check(const repFuncLib& library, const QString& title);

    // Why `name` cannot be a function's implementation name, the routine
    // the generated code calls: no valid C++ identifier (empty, a keyword,
    // a macro, ...) or the name of the library's class. Empty when it can.
    static QString RoutineNameProblem(const QString& name);

    // The routine's signature as the stub defines it:
    // "Dist(std::string X, std::string Y)".
    static QString Signature(const repImpFunc& function);

    // Generates the files. `existing` holds the files' texts as they stand
    // (a name missing for a file not written yet); `descriptorFile` is the
    // descriptor's file name beside them. On success `files` holds every
    // file's new text and the result is empty; otherwise the result names
    // the problem (Check's, a descriptor file name CMake cannot take as it
    // is, or a file that is not the tool's) and `files` is untouched.
    static QString Generate(const repFuncLib& library, const QString& title, const QString& descriptorFile,
                            const QMap<QString, QString>& existing, QMap<QString, QString>& files);
};

} // namespace korrin::routinecomposer
