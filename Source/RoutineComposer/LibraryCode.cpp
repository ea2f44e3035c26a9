/*
 * Generates the C++ and CMake files of a function library's plug-in from its descriptor. Generate
 * first has the library, the title and the descriptor's file name checked, then renews the marked
 * block of the header and the source, adds a stub for each routine the source does not hold yet,
 * and writes the factory and the CMake file whole. The helpers put the title, routine names and
 * parameter names into the code as they are, so they depend on Check having passed. Functions and
 * parameters are counted from 1 throughout.
 */
#include "RoutineComposer/LibraryCode.h"

#include "ComposerShared/CppText.h"
#include "ComposerShared/MarkedFile.h"
#include "RoutineComposer/RoutineTitle.h"
#include "RoutineComposer/repFuncLib.h"
#include "RoutineComposer/repImpFunc.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <optional>

namespace korrin::routinecomposer {

// The generated source and factory include "clsFuncs.h" as fixed text, not through this constant,
// and the class name is fixed text as well. Renaming the header means changing those strings too;
// the CMake file follows the constants by itself.
const QString LibraryCode::kHeaderFile = QStringLiteral("clsFuncs.h");
const QString LibraryCode::kSourceFile = QStringLiteral("clsFuncs.cpp");
const QString LibraryCode::kFactoryFile = QStringLiteral("LibraryFactory.cpp");
const QString LibraryCode::kCMakeFile = QStringLiteral("CMakeLists.txt");

namespace {

namespace CppText = composer::CppText;
using composer::MarkedFile;

const QString T = QStringLiteral("\t");

QString functionLabel(const repImpFunc& f)
{
    return QStringLiteral("The function %1 (ID %2)").arg(f.Name()).arg(f.ID());
}

// The comment opening a marked file's generated part: what the file holds,
// then who writes which lines.
QStringList markedFileNote(const QStringList& what)
{
    // The note goes inside the generated block, so it is itself written anew on each run, and a
    // change of wording here reaches existing files the next time they are generated.
    QStringList lines;
    for (const QString& line : what)
        lines << QStringLiteral("// ") + line;
    lines << QStringLiteral("// RoutineComposer writes the lines between the two engine-code markers")
          << QStringLiteral("// anew each time it generates the library's code; the lines outside them")
          << QStringLiteral("// are the developer's and stay as they are.");
    return lines;
}

// Takes nothing from the library but its title, so adding or changing functions leaves the
// header's block as it was. The routines are not declared here; the source declares them for its
// own use.
QStringList headerBlock(const QString& title)
{
    QStringList lines =
        markedFileNote({QStringLiteral("The class of the function library %1, which Korrin creates as").arg(title),
                        QStringLiteral("%1.clsFuncs.").arg(title)});
    lines << QStringLiteral("#pragma once") << QString() << QStringLiteral("#include \"CallText.h\"")
          << QStringLiteral("#include \"ContractTypes.h\"") << QStringLiteral("#include \"IFunctionLib.h\"")
          << QString() << QStringLiteral("#include <optional>") << QStringLiteral("#include <string>") << QString()
          << QStringLiteral("namespace %1 {").arg(title) << QString()
          << QStringLiteral("class clsFuncs : public IFunctionLib {") << QStringLiteral("public:")
          << T + QStringLiteral("// The call text parsed by the shared call-text codec.")
          << T + QStringLiteral("std::optional<korrin::contract::FuncInfoType> FunctionInfo(const std::string& "
                                "FuncXML) const;")
          << T + QStringLiteral("// Calls the routine of the first function whose name the call text")
          << T + QStringLiteral("// names; \"Not implemented\" for a name no function has. A call text")
          << T + QStringLiteral("// that does not parse, or a routine that throws, fails the call.")
          << T + QStringLiteral("korrin::contract::Status ApplyFunction(std::string& XMLFuncData, std::string& "
                                "result) override;")
          << QStringLiteral("};") << QString() << QStringLiteral("} // namespace %1").arg(title);
    return lines;
}

// A routine as C++ tells it from others: its name and its number of
// parameters (all of them texts).
QString routineKey(const repImpFunc& f)
{
    // With every parameter a std::string, the count alone tells overloads apart. A routine Sum
    // with two parameters gives "Sum/2". A "/" cannot stand in an identifier, so two different
    // routines cannot share a key.
    return f.ImpName() + QLatin1Char('/') + QString::number(f.Params());
}

// Gives, for a routine Sum with two parameters in the library Lib, Lib::Sum(FuncInfo->Params[1],
// FuncInfo->Params[2]). The namespace is needed: the call stands inside ApplyFunction, where a
// routine named like a local ("result") or a member ("FunctionInfo") would otherwise be hidden by
// it.
QString callOf(const repImpFunc& f, const QString& title)
{
    QStringList arguments;
    for (int j = 1; j <= f.Params(); ++j)
        arguments << QStringLiteral("FuncInfo->Params[%1]").arg(j);
    return QStringLiteral("%1::%2(%3)").arg(title, f.ImpName(), arguments.join(QStringLiteral(", ")));
}

QStringList sourceBlock(const repFuncLib& library, const QString& title)
{
    QStringList lines =
        markedFileNote({QStringLiteral("The function library %1: its dispatcher, and below the end").arg(title),
                        QStringLiteral("marker the routines that compute its functions (stubs to fill in).")});
    lines << QStringLiteral("#include \"clsFuncs.h\"") << QString() << QStringLiteral("#include \"NumberText.h\"")
          << QString() << QStringLiteral("namespace %1 {").arg(title) << QString();
    // The dispatcher stands above the developer's part, where the routines are defined, so without
    // these declarations its calls would not compile.
    if (library.ImpFuncs() > 0) {
        lines << QStringLiteral("// The routines, defined below the end marker.");
        // One declaration per routine: functions that share a routine may
        // name its parameters differently, but it is one C++ function.
        QSet<QString> declared;
        for (int i = 1; i <= library.ImpFuncs(); ++i) {
            const auto f = library.ImpFunc(i);
            // If one function has Sum(a, b) and a later one Sum(x, y), both have the key Sum/2 and
            // only the first is declared. A Sum with three parameters is an overload and gets a
            // declaration of its own.
            if (!declared.contains(routineKey(*f)))
                lines << QStringLiteral("std::string ") + LibraryCode::Signature(*f) + QLatin1Char(';');
            declared.insert(routineKey(*f));
        }
        lines << QString();
    }
    lines << QStringLiteral("std::optional<korrin::contract::FuncInfoType> clsFuncs::FunctionInfo(const "
                            "std::string& FuncXML) const")
          << QStringLiteral("{") << T + QStringLiteral("return korrin::contract::FunctionInfo(FuncXML);")
          << QStringLiteral("}") << QString()
          << QStringLiteral("korrin::contract::Status clsFuncs::ApplyFunction(std::string& XMLFuncData, "
                            "std::string& result)")
          << QStringLiteral("{") << T + QStringLiteral("try {")
          << T + T + QStringLiteral("const std::optional<korrin::contract::FuncInfoType> FuncInfo = "
                                    "FunctionInfo(XMLFuncData);")
          << T + T + QStringLiteral("if (!FuncInfo)") << T + T + T + QStringLiteral("return korrin::contract::Status::Failed;");
    // Without functions there is no "if" for an "else" to follow, so the answer is written as a
    // plain statement. The call text is still parsed first, and one that does not parse still
    // fails.
    if (library.ImpFuncs() == 0) {
        lines << T + T + QStringLiteral("result = \"Not implemented\";");
    } else {
        // One branch per function and not per routine: functions that share a routine each get a
        // branch with the same call. When two functions have the same name, the earlier one in the
        // library answers.
        for (int i = 1; i <= library.ImpFuncs(); ++i) {
            const auto f = library.ImpFunc(i);
            // The function's name is outside text that Check does not limit to an identifier, so
            // it goes in as an escaped literal; the routine's name in the call has passed Check
            // and stands bare.
            lines << T + T + (i == 1 ? QStringLiteral("if") : QStringLiteral("else if"))
                         + QStringLiteral(" (FuncInfo->FuncName == %1)").arg(CppText::StringLiteral(f->Name()))
                  << T + T + T + QStringLiteral("result = ") + callOf(*f, title) + QLatin1Char(';');
        }
        lines << T + T + QStringLiteral("else") << T + T + T + QStringLiteral("result = \"Not implemented\";");
    }
    // This return is reached for an unknown name too: such a call succeeds, with "Not implemented"
    // as its result. Failed is left for call text that does not parse and for exceptions, which
    // the catch keeps from leaving the plug-in's method.
    lines << T + T + QStringLiteral("return korrin::contract::Status::Ok;") << T + QStringLiteral("} catch (...) {")
          << T + T + QStringLiteral("return korrin::contract::Status::Failed;") << T + QStringLiteral("}")
          << QStringLiteral("}") << QString() << QStringLiteral("} // namespace %1").arg(title);
    return lines;
}

QStringList stubLines(const repImpFunc& f)
{
    // Names, descriptions and types pass through CommentText, since a line break in one of them
    // would end the comment and leave the rest standing as code.
    QStringList lines{QStringLiteral("// Function Name: ") + CppText::CommentText(f.ImpName()),
                      QStringLiteral("// Description: ") + CppText::CommentText(f.Description()),
                      QStringLiteral("// Exported Name: ") + CppText::CommentText(f.Name()),
                      QStringLiteral("// Params:")};
    for (int j = 1; j <= f.Params(); ++j)
        lines << QStringLiteral("// ") + T + CppText::CommentText(f.ParamName(j)) + QStringLiteral(": ")
                     + CppText::CommentText(f.ParamType(j).Name());
    lines << QStringLiteral("// Returns: ") + CppText::CommentText(f.ReturnType().Name())
          << QStringLiteral("std::string ") + LibraryCode::Signature(f) << QStringLiteral("{")
          << T + QStringLiteral("try {")
          << T + T + QStringLiteral("// Replace the following line with the function implementation.")
          << T + T + QStringLiteral("return \"Not Implemented\";") << T + QStringLiteral("} catch (...) {")
          << T + T + QStringLiteral("return \"Error Indication Value\";") << T + QStringLiteral("}")
          << QStringLiteral("}");
    // The comment lines hold outside text; stripped of trailing blanks
    // (an empty description leaves one).
    for (QString& line : lines)
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    return lines;
}

// Whether a routine of f's name and number of parameters stands in `text`
// (whatever its parameters are named, since the names do not make it
// another C++ function), where no identifier character precedes the name,
// so that a routine is not found inside a longer routine name.
bool holdsRoutine(const QString& text, const repImpFunc& f)
{
    QStringList params;
    for (int j = 1; j <= f.Params(); ++j)
        params << QStringLiteral("std::string\\s+[A-Za-z_][A-Za-z0-9_]*");
    // For Sum with two parameters this finds "Sum(std::string a, std::string b)" with any
    // parameter names and any blanks or line breaks between the parts. Parameters of another type,
    // such as const std::string&, do not match: that is another C++ function, and the one the
    // block declares would still lack its definition.
    const QRegularExpression pattern(QStringLiteral("(?<![A-Za-z0-9_])") + QRegularExpression::escape(f.ImpName())
                                     + QStringLiteral("\\(\\s*") + params.join(QStringLiteral("\\s*,\\s*"))
                                     + QStringLiteral("\\s*\\)"));
    return pattern.match(text).hasMatch();
}

// The sign line has to stay first, as Generate takes the first line of this text for its check of
// the existing file. extern "C" keeps the exported name unmangled, so that it can be looked up by
// name in the loaded plug-in.
QString factoryText(const QString& title)
{
    const QStringList lines{
        composer::SignLine(kRoutineTitle, QStringLiteral("//")),
        QStringLiteral("// The factory of the function library %1: one creatable class,").arg(title),
        QStringLiteral("// clsFuncs, as IFunctionLib (registered name %1.clsFuncs).").arg(title),
        QStringLiteral("#include \"PluginFactory.h\""),
        QStringLiteral("#include \"clsFuncs.h\""),
        QString(),
        QStringLiteral("extern \"C\" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className,"),
        T + QStringLiteral("const char* interfaceId, int* result)"),
        QStringLiteral("{"),
        T + QStringLiteral("using korrin::contract::Creatable;"),
        T + QStringLiteral("return korrin::contract::CreateObject(className, interfaceId, result,"),
        T + T + QStringLiteral("Creatable<%1::clsFuncs, IFunctionLib>{\"clsFuncs\"});").arg(title),
        QStringLiteral("}")};
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// As in the factory, the sign line must come first. The title goes in bare as project and plug-in
// name, which Check allows for; the descriptor's file name may hold blanks or other special
// characters and so is written as an escaped argument.
QString cmakeText(const QString& title, const QString& descriptorFile)
{
    const QStringList lines{
        composer::SignLine(kRoutineTitle, QStringLiteral("#")),
        QStringLiteral("# The function library %1 as a plug-in, %1.so, with its").arg(title),
        QStringLiteral("# descriptor beside it. Added to Korrin's tree with add_subdirectory, it"),
        QStringLiteral("# builds with the tree's korrin_add_plugin; on its own it finds an"),
        QStringLiteral("# installed Korrin:"),
        QStringLiteral("#   cmake -S <this folder> -B <build folder> -DCMAKE_PREFIX_PATH=<Korrin's install folder>"),
        QStringLiteral("#   cmake --build <build folder>"),
        QStringLiteral("if(NOT COMMAND korrin_add_plugin)"),
        QStringLiteral("  cmake_minimum_required(VERSION 3.25)"),
        QStringLiteral("  project(%1 LANGUAGES CXX)").arg(title),
        QStringLiteral("  find_package(Korrin REQUIRED)"),
        QStringLiteral("endif()"),
        QStringLiteral("korrin_add_plugin(NAME %1").arg(title),
        QStringLiteral("  SOURCES %1 %2 %3")
            .arg(LibraryCode::kHeaderFile, LibraryCode::kSourceFile, LibraryCode::kFactoryFile),
        QStringLiteral("  LIBS RoutineContract"),
        QStringLiteral("  FILES %1)").arg(CppText::CMakeArgument(descriptorFile))};
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

// The same four names are the keys Generate looks up in `existing` and sets in `files`; a further
// generated file has to be added in both places.
QStringList LibraryCode::FileNames()
{
    return {kHeaderFile, kSourceFile, kFactoryFile, kCMakeFile};
}

// Gives "Sum(std::string a, std::string b)", without return type or semicolon, which the callers
// add. holdsRoutine searches for this very spelling: if the form changes here and not there, stubs
// already written are no longer found and each run adds them again, defining the routines twice.
QString LibraryCode::Signature(const repImpFunc& function)
{
    QStringList params;
    for (int j = 1; j <= function.Params(); ++j)
        params << QStringLiteral("std::string ") + function.ParamName(j);
    return function.ImpName() + QLatin1Char('(') + params.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString LibraryCode::RoutineNameProblem(const QString& name)
{
    if (const QString problem = CppText::IdentifierProblem(name); !problem.isEmpty())
        return problem;
    // The routines stand in the same namespace as the library's class, so its name is already
    // taken there.
    if (name == repFuncLib::ModuleClass())
        return QStringLiteral("it is the name of the library's class");
    return QString();
}

// Returns the first problem found as a sentence for the user, empty when code can be generated.
// What passes here is written into the code unescaped, so a new use of a descriptor name in the
// code needs its check here.
QString LibraryCode::Check(const repFuncLib& library, const QString& title)
{
    // The title names the plug-in's build target and a namespace beside the
    // names the headers declare outside any namespace.
    QString problem = CppText::GlobalNameProblem(title);
    if (problem.isEmpty())
        problem = CppText::TargetNameProblem(title);
    if (!problem.isEmpty())
        return QStringLiteral("The library's plug-in name \"%1\" cannot name its code: %2.").arg(title, problem);
    for (int i = 1; i <= library.ImpFuncs(); ++i) {
        const auto f = library.ImpFunc(i);
        if (const QString problem = RoutineNameProblem(f->ImpName()); !problem.isEmpty())
            return QStringLiteral("%1 has the implementation name \"%2\", which cannot name a routine: %3.")
                .arg(functionLabel(*f), f->ImpName(), problem);
        // A fresh set for each function: two functions may both have a parameter "x", one function
        // may not. The comparison minds letter case, as C++ does, so "x" and "X" can stand
        // together.
        QSet<QString> names;
        for (int j = 1; j <= f->Params(); ++j) {
            const QString name = f->ParamName(j);
            if (const QString problem = CppText::IdentifierProblem(name); !problem.isEmpty())
                return QStringLiteral("%1 has a parameter %2 named \"%3\", which cannot name a parameter: %4.")
                    .arg(functionLabel(*f))
                    .arg(j)
                    .arg(name, problem);
            if (names.contains(name))
                return QStringLiteral("%1 has two parameters named \"%2\".").arg(functionLabel(*f), name);
            names.insert(name);
        }
        // Asked before the tests for missing types, so that when both would refuse, the user
        // learns which type to load.
        if (const QString type = f->UnloadedType(); !type.isEmpty())
            return QStringLiteral("%1 uses %2, which is not loaded: load the predefined types that declare it.")
                .arg(functionLabel(*f), type);
        if (!f->ReturnType().IsSet())
            return QStringLiteral("%1 has no return type.").arg(functionLabel(*f));
        for (int j = 1; j <= f->Params(); ++j)
            if (!f->ParamType(j).IsSet())
                return QStringLiteral("%1 has no type for parameter %2.").arg(functionLabel(*f)).arg(j);
    }
    return QString();
}

// Returns an error text, or empty with the four texts in `files`. Every refusal comes before the
// first block is changed, and `files` is assigned only at the end, so after an error the caller's
// map is as it was.
QString LibraryCode::Generate(const repFuncLib& library, const QString& title, const QString& descriptorFile,
                              const QMap<QString, QString>& existing, QMap<QString, QString>& files)
{
    if (const QString problem = Check(library, title); !problem.isEmpty())
        return problem;
    if (const QString problem = CppText::CMakeArgumentProblem(descriptorFile); !problem.isEmpty())
        return QStringLiteral("The descriptor's file name \"%1\" cannot be written into %2: %3. Save the descriptor "
                              "under another name.")
            .arg(CppText::CommentText(descriptorFile), kCMakeFile, problem);
    // A file the caller did not put into `existing` reads as empty text.
    const auto read = [&existing](const QString& name) { return existing.value(name, QString()); };
    QString error;
    std::optional<MarkedFile> header = MarkedFile::Read(kRoutineTitle, kHeaderFile, read(kHeaderFile), error);
    if (!header)
        return error;
    std::optional<MarkedFile> source = MarkedFile::Read(kRoutineTitle, kSourceFile, read(kSourceFile), error);
    if (!source)
        return error;
    const QString factory = factoryText(title);
    const QString cmake = cmakeText(title, descriptorFile);
    // These two files have no part of the developer's: the new text replaces the old one whole. So
    // the existing text and the new sign line go to SignProblem first, and an error from it stops
    // the run before anything is handed back.
    for (const auto& [name, text] : {std::pair{kFactoryFile, factory}, std::pair{kCMakeFile, cmake}}) {
        error = composer::SignProblem(kRoutineTitle, name, read(name), text.section(QLatin1Char('\n'), 0, 0));
        if (!error.isEmpty())
            return error;
    }

    header->SetBlock(headerBlock(title));
    source->SetBlock(sourceBlock(library, title));

    // One stub per signature that stands nowhere outside the generated
    // part yet, including the stubs written just before it.
    QString outside = source->Outside();
    QStringList stubs;
    // Example: functions 1 and 2 both use Sum with two parameters, and the source has no Sum yet.
    // Function 1 gets a stub, which is added to `outside`; function 2 then finds it there and is
    // skipped. A routine the developer has filled in is found the same way and left alone.
    for (int i = 1; i <= library.ImpFuncs(); ++i) {
        const auto f = library.ImpFunc(i);
        if (holdsRoutine(outside, *f))
            continue;
        const QStringList stub = stubLines(*f);
        stubs << QString() << stub;
        outside += QLatin1Char('\n') + stub.join(QLatin1Char('\n'));
    }
    // Without new stubs nothing is added, so repeated runs do not pile up empty namespace blocks.
    // New stubs get a namespace block of their own, which C++ allows to be reopened any number of
    // times; outside it they would not define the routines declared in the generated part.
    if (!stubs.isEmpty()) {
        QStringList lines{QString(), QStringLiteral("namespace %1 {").arg(title)};
        lines << stubs << QString() << QStringLiteral("} // namespace %1").arg(title);
        source->AddAfterBlock(lines);
    }

    QMap<QString, QString> out;
    out.insert(kHeaderFile, header->Text());
    out.insert(kSourceFile, source->Text());
    out.insert(kFactoryFile, factory);
    out.insert(kCMakeFile, cmake);
    files = std::move(out);
    return QString();
}

} // namespace korrin::routinecomposer
