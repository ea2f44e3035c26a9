// The files EngineCode writes whole each time: clsUserApp, clsImpFuncs, the
// plug-in's factory, engine_sources.cmake, and the project file of a new
// panel.
#include "PanelComposer/EngineCodePlan.h"

#include <QSet>

#include <algorithm>

namespace korrin::panelcomposer::engine_code {

namespace {

// The comment line of a function library module in engine_sources.cmake,
// before the module's name, and the start of the line of its file.
const QString kModuleComment = QStringLiteral("# The function library module");
// sourcesList writes both texts and listedModules searches for them. Changing either one makes
// lists already in project folders unreadable, and their modules would be lost at the next run.
// The opening quote belongs to this prefix; the closing one is added and removed separately.
const QString kListedFile = QStringLiteral("\"${CMAKE_CURRENT_LIST_DIR}/");

// The text a quoted CMake argument holds, its escapes undone.
QString cmakeUnescaped(const QString& text)
{
    // Works from left to right in one pass so that an escaped backslash is used up before the
    // letter after it is looked at: backslash, backslash, n gives a backslash and an n, not a line
    // break. Replacing the escapes one kind after another would get this wrong.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text.at(i);
        // A backslash at the very end has nothing to escape and is kept as it is. Before a
        // character other than n, r or t the backslash is dropped and the character stays, which
        // covers escaped quotes, dollar signs and backslashes.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            c = text.at(++i);
            if (c == QLatin1Char('n'))
                c = QLatin1Char('\n');
            else if (c == QLatin1Char('r'))
                c = QLatin1Char('\r');
            else if (c == QLatin1Char('t'))
                c = QLatin1Char('\t');
        }
        out += c;
    }
    return out;
}

// The parameter names of a routine: the function's own where each is a
// name of its own, else Param1, Param2, ...
QStringList parameterNames(const repImpFunc& function)
{
    // Parameters are numbered from 1 in the description but from 0 in this list, hence the k - 1
    // further down.
    QStringList names;
    for (int k = 1; k <= function.Params(); ++k)
        names << function.ParamName(k);
    // The choice is made for the whole routine, never name by name: parameters "Level" and "Level"
    // become Param1 and Param2, and so do "Level" and "2nd". Mixing the two kinds could make a
    // substitute clash with a real parameter called "Param2". A function without parameters passes
    // and gives an empty list.
    const bool usable = std::all_of(names.begin(), names.end(), [&names](const QString& n) {
        return CppText::IdentifierProblem(n).isEmpty() && names.count(n) == 1;
    });
    if (!usable)
        for (int k = 1; k <= function.Params(); ++k)
            names[k - 1] = QStringLiteral("Param%1").arg(k);
    return names;
}

} // namespace

// Declares the three members that differ from panel to panel: which form to make, which
// description file to name and which functions to dispatch. userAppSource defines them, so a
// changed signature must be changed in both texts.
QString userAppHeader(const CodePlan& plan)
{
    // The sign line has to stay first: Generate compares it with the first line of the file in the
    // folder before it lets the new text replace that file.
    return wholeFile(
        {kCppSignLine,
         QStringLiteral("// The panel's application class clsUserApp, which the program creates by the"),
         QStringLiteral("// plug-in's title and \".clsUserApp\": PanelApp's members on the form %1,").arg(plan.Form),
         QStringLiteral("// with the description file and the implemented functions."),
         QStringLiteral("#pragma once"),
         QString(),
         QStringLiteral("#include \"PanelApp.h\""),
         QString(),
         QStringLiteral("#include <memory>"),
         QStringLiteral("#include <string>"),
         QString(),
         QStringLiteral("namespace %1 {").arg(plan.Namespace),
         QString(),
         QStringLiteral("class clsUserApp : public korrin::panel::PanelApp {"),
         QStringLiteral("protected:"),
         tabs(1) + QStringLiteral("// HideGUI, ShowGUI, InfoMode, SetGUIObject, GetGUIValue, Korrin,"),
         tabs(1) + QStringLiteral("// HighlightObject, ClearObject, GetObjectPosition, GetObjectLayout and"),
         tabs(1) + QStringLiteral("// TerminateGUI are PanelApp's, on the form made here."),
         tabs(1)
             + QStringLiteral("std::unique_ptr<korrin::panel::PanelForm> CreateForm(korrin::panel::PanelShared& shared) "
                              "override;"),
         tabs(1) + QStringLiteral("// AppDataXMLFile: the description file, beside the plug-in."),
         tabs(1) + QStringLiteral("std::string DescriptionFile() const override;"),
         tabs(1) + QStringLiteral("// ApplyFunction: the implemented functions by their names; \"Not"),
         tabs(1) + QStringLiteral("// implemented\" for any other name."),
         tabs(1) + QStringLiteral("std::string ApplyImpFunction(const korrin::contract::FuncInfoType& FuncInfo) override;"),
         QStringLiteral("};"),
         QString(),
         QStringLiteral("} // namespace %1").arg(plan.Namespace)});
}

// Just the form's name, the namespace, the description file's name and the chain of function tests
// vary; the rest is fixed text. The list is left open inside the body of ApplyImpFunction, and the
// lines after the loop close it.
QString userAppSource(const CodePlan& plan)
{
    QStringList l{kCppSignLine,
                  QStringLiteral("#include \"clsUserApp.h\""),
                  QString(),
                  QStringLiteral("#include \"%1_engine.h\"").arg(plan.Form),
                  QStringLiteral("#include \"LibraryFolder.h\""),
                  QStringLiteral("#include \"clsImpFuncs.h\""),
                  QString(),
                  QStringLiteral("namespace %1 {").arg(plan.Namespace),
                  QString(),
                  QStringLiteral("namespace {"),
                  QString(),
                  QStringLiteral("// An object of the plug-in: its address tells which file the plug-in is."),
                  QStringLiteral("const char kUserAppAnchor = 0;"),
                  QString(),
                  QStringLiteral("} // namespace"),
                  QString(),
                  QStringLiteral("std::unique_ptr<korrin::panel::PanelForm> clsUserApp::CreateForm(korrin::panel::"
                                 "PanelShared& shared)"),
                  QStringLiteral("{"),
                  tabs(1) + QStringLiteral("return std::make_unique<%1>(shared);").arg(plan.Form),
                  QStringLiteral("}"),
                  QString(),
                  QStringLiteral("std::string clsUserApp::DescriptionFile() const"),
                  QStringLiteral("{"),
                  tabs(1)
                      + QStringLiteral("return korrin::panel::FileBesideLibrary(&kUserAppAnchor, %1);")
                            .arg(CppText::StringLiteral(plan.DescriptionFileName)),
                  QStringLiteral("}"),
                  QString(),
                  QStringLiteral("std::string clsUserApp::ApplyImpFunction(const korrin::contract::FuncInfoType& "
                                 "FuncInfo)"),
                  QStringLiteral("{")};
    // Each function becomes one test that returns at once. A function "Add" implemented by addTwo
    // with two parameters gives a test for "Add" and the line return ::addTwo(FuncInfo.Params[1],
    // FuncInfo.Params[2]); If two functions bear the same name, the first in the plan answers.
    for (const auto& function : plan.Functions) {
        QStringList arguments;
        // The generated index starts at 1 as well, because Params holds the call's parameters from
        // 1 to MAX_PARAMS.
        for (int k = 1; k <= function->Params(); ++k)
            arguments << QStringLiteral("FuncInfo.Params[%1]").arg(k);
        // The name is compared as a text, so it goes through StringLiteral and need not be a C++
        // identifier. The routine's name must be one, which checkFunctions has made sure of. The
        // leading :: reaches the routine outside the panel's namespace even if a name inside it is
        // the same.
        l << tabs(1) + QStringLiteral("if (FuncInfo.FuncName == %1)").arg(CppText::StringLiteral(function->Name()))
          << tabs(2)
                 + QStringLiteral("return ::%1(%2);").arg(function->ImpName(), arguments.join(QStringLiteral(", ")));
    }
    // Reached when none of the tests matched, and the whole body when the plan holds no functions,
    // so the generated routine returns a value on each path.
    l << tabs(1) + QStringLiteral("return \"Not implemented\";") << QStringLiteral("}") << QString()
      << QStringLiteral("} // namespace %1").arg(plan.Namespace);
    return wholeFile(l);
}

// Writes the parser class inside the panel's namespace and closes that namespace before the
// routines are declared, so that they match both the :: calls of userAppSource and the definitions
// in the library sources.
QString impFuncsHeader(const CodePlan& plan)
{
    QStringList l{kCppSignLine,
                  QStringLiteral("// The call-text parser of the panel's implemented functions, and the routines"),
                  QStringLiteral("// that implement them. A routine takes the call's parameters as texts and"),
                  QStringLiteral("// gives its result as a text (NumberText.h converts numbers); it throws to"),
                  QStringLiteral("// fail the call. The routines are defined, outside any namespace, by the"),
                  QStringLiteral("// source files of the function libraries the panel takes in (listed in"),
                  QStringLiteral("// engine_sources.cmake) or by the developer's own code."),
                  QStringLiteral("#pragma once"),
                  QString(),
                  QStringLiteral("#include \"CallText.h\""),
                  QString(),
                  QStringLiteral("#include <optional>"),
                  QStringLiteral("#include <string>"),
                  QString(),
                  QStringLiteral("namespace %1 {").arg(plan.Namespace),
                  QString(),
                  QStringLiteral("class clsImpFuncs {"),
                  QStringLiteral("public:"),
                  tabs(1) + QStringLiteral("static constexpr int MAX_PARAMS = korrin::contract::MAX_PARAMS;"),
                  QString(),
                  tabs(1) + QStringLiteral("// FunctionInfo: the call text parsed by the shared codec, the function's"),
                  tabs(1) + QStringLiteral("// name and its parameters 1 to MAX_PARAMS (empty where missing); nullopt"),
                  tabs(1) + QStringLiteral("// for a text that holds no call."),
                  tabs(1)
                      + QStringLiteral("std::optional<korrin::contract::FuncInfoType> FunctionInfo(const std::string& "
                                       "FuncXML) const;"),
                  QStringLiteral("};"),
                  QString(),
                  QStringLiteral("} // namespace %1").arg(plan.Namespace)};
    // Several functions may share one routine. The key is routine name and parameter count:
    // addTwo/2 is declared once however many functions use it, while addTwo/3 is an overload with
    // its own declaration. A slash cannot occur in an identifier, so two different routines never
    // give the same key. The first function supplies the comment and the parameter names.
    QSet<QString> declared;
    for (const auto& function : plan.Functions) {
        const QString key = function->ImpName() + QLatin1Char('/') + QString::number(function->Params());
        if (declared.contains(key))
            continue;
        declared.insert(key);
        QStringList parameters;
        for (const QString& name : parameterNames(*function))
            parameters << QStringLiteral("const std::string& ") + name;
        QString comment = function->Name();
        if (const QString description = CppText::CommentText(function->Description()); !description.isEmpty())
            comment += QStringLiteral(": ") + description;
        // CommentText runs over the joined text because the function's name was put in raw; the
        // description has been through it already, to find out whether there is anything to add
        // after the colon.
        l << QString() << QStringLiteral("// ") + CppText::CommentText(comment)
          << QStringLiteral("std::string %1(%2);").arg(function->ImpName(), parameters.join(QStringLiteral(", ")));
    }
    return wholeFile(l);
}

// The generated member just forwards to the shared codec, so how a call text is parsed does not
// depend on the panel. The namespace is the one thing taken from the plan.
QString impFuncsSource(const CodePlan& plan)
{
    return wholeFile({kCppSignLine,
                      QStringLiteral("#include \"clsImpFuncs.h\""),
                      QString(),
                      QStringLiteral("namespace %1 {").arg(plan.Namespace),
                      QString(),
                      QStringLiteral("std::optional<korrin::contract::FuncInfoType> clsImpFuncs::FunctionInfo(const "
                                     "std::string& FuncXML) const"),
                      QStringLiteral("{"),
                      tabs(1) + QStringLiteral("return korrin::contract::FunctionInfo(FuncXML);"),
                      QStringLiteral("}"),
                      QString(),
                      QStringLiteral("} // namespace %1").arg(plan.Namespace)});
}

// The function has C linkage so that its exported name stays unmangled and can be looked up by
// name in the loaded library. It stands outside the panel's namespace, which is why clsUserApp is
// written with its qualifier.
QString factorySource(const CodePlan& plan)
{
    return wholeFile(
        {kCppSignLine,
         QStringLiteral("// The factory of the panel's plug-in: it makes clsUserApp, which the program"),
         QStringLiteral("// creates by the plug-in's title and \".clsUserApp\"."),
         QStringLiteral("#include \"IUserApp.h\""),
         QStringLiteral("#include \"PluginFactory.h\""),
         QStringLiteral("#include \"clsUserApp.h\""),
         QString(),
         QStringLiteral("extern \"C\" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className, const char* "
                        "interfaceId, int* result)"),
         QStringLiteral("{"),
         tabs(1) + QStringLiteral("using korrin::contract::Creatable;"),
         tabs(1) + QStringLiteral("return korrin::contract::CreateObject(className, interfaceId, result,"),
         tabs(2) + QStringLiteral("Creatable<%1::clsUserApp, IUserApp>{\"clsUserApp\"});").arg(plan.Namespace),
         QStringLiteral("}")});
}

// The file is both CMake input and the record of the modules the panel holds, so its layout is
// bound to listedModules: "set(" at the very start of its line, two lines for each module, and a
// closing parenthesis alone on the last line.
QString sourcesList(const CodePlan& plan, const QStringList& generated)
{
    const QString variable = plan.Form + QStringLiteral("_ENGINE_SOURCES");
    QStringList l{kCMakeSignLine,
                  QStringLiteral("# The sources of the panel %1: the generated interface code, the form, and").arg(
                      plan.Form),
                  QStringLiteral("# the source files of the function libraries it takes in. A library's module"),
                  QStringLiteral("# stays in the list once it is taken in, whether or not its library is loaded"),
                  QStringLiteral("# again: delete its two lines to take it out of the panel. The project's CMake"),
                  QStringLiteral("# file includes this file and builds the list as a plug-in with uic:"),
                  QStringLiteral("#   include(${CMAKE_CURRENT_SOURCE_DIR}/engine_sources.cmake)"),
                  QStringLiteral("#   korrin_add_plugin(NAME <title> SOURCES ${%1}").arg(variable),
                  QStringLiteral("#     LIBS AppContract PanelSupport Qt6::Widgets FILES <description file>)"),
                  QStringLiteral("#   set_target_properties(<title> PROPERTIES AUTOUIC ON)"),
                  QStringLiteral("set(%1").arg(variable)};
    // `generated` also names this list itself, which must not be one of its own sources; the
    // suffix test leaves it out.
    for (const QString& name : generated)
        if (!name.endsWith(QLatin1String(".cmake")))
            l << tabs(1) + QStringLiteral("\"${CMAKE_CURRENT_LIST_DIR}/%1\"").arg(CppText::CMakeEscaped(name));
    // The form is listed as a source so that AUTOUIC finds it and makes the header the engine code
    // includes.
    l << tabs(1) + QStringLiteral("\"${CMAKE_CURRENT_LIST_DIR}/%1\"").arg(CppText::CMakeEscaped(plan.FormFileName));
    // For module Tanks with the path ../lib/tanks.cpp this writes the comment line ending in
    // "module Tanks" and then the quoted path that starts at CMAKE_CURRENT_LIST_DIR. Nothing may
    // come between the two lines, or the module is not recognised when the list is read back.
    for (const LibraryFile& file : plan.Libraries)
        l << tabs(1) + kModuleComment + QLatin1Char(' ') + CppText::CommentText(file.ModuleName)
          << tabs(1) + kListedFile + CppText::CMakeEscaped(file.RelativePath) + QLatin1Char('"');
    l << QStringLiteral(")");
    return wholeFile(l);
}

// The reverse of the module part of sourcesList. It does not report lines it cannot read but
// passes over them, so an entry damaged by hand is left out of the result and is not carried over
// as a held module.
std::vector<LibraryFile> listedModules(const QString& sourcesListText)
{
    std::vector<LibraryFile> modules;
    const QStringList lines = sourcesListText.split(QLatin1Char('\n'));
    // The list stands between "set(" and the line ")"; each module is its
    // comment line followed by its file's line.
    qsizetype i = 0;
    // Without a "set(" line the index ends at the size of the list, the next loop does not run and
    // the result is empty.
    while (i < lines.size() && !lines.at(i).startsWith(QLatin1String("set(")))
        ++i;
    // Starts on the line after "set(". The bound is i + 1 because an entry needs a second line; a
    // module comment on the last line of a cut-off file is thus not read past the end.
    for (++i; i + 1 < lines.size() && lines.at(i).trimmed() != QLatin1String(")"); ++i) {
        const QString comment = lines.at(i).trimmed();
        if (!comment.startsWith(kModuleComment))
            continue;
        const QString module = comment.mid(kModuleComment.size());
        // After the fixed words there must be a blank or nothing at all. A comment that goes on
        // with "modules are ..." is ordinary text and no entry. A module with an empty name still
        // counts.
        if (!module.isEmpty() && !module.startsWith(QLatin1Char(' ')))
            continue;
        const QString file = lines.at(i + 1).trimmed();
        // The prefix has 27 characters, so a line with an empty path has 28 and is refused: at
        // least one character must stand between the slash and the closing quote. A refused line
        // is not skipped, as it may itself be the comment of the next module.
        if (!file.startsWith(kListedFile) || !file.endsWith(QLatin1Char('"')) || file.size() <= kListedFile.size() + 1)
            continue;
        // Cuts the prefix and the closing quote, then undoes the escapes, so the path returns as
        // checkLibraries gave it: relative to the project folder and ready to be resolved against
        // it.
        modules.push_back({module.trimmed(), cmakeUnescaped(file.mid(kListedFile.size()).chopped(1))});
        // Steps over the file's line, which has been used; the loop's own increment then moves on
        // to the line after it.
        ++i;
    }
    return modules;
}

// The project file of a new panel: the plug-in <form> from the list of
// engine_sources.cmake, with the description file beside it. Its first
// line says it is the developer's, so it is never taken for a generated
// file.
QString projectFileText(const CodePlan& plan, const QString& descriptionFile)
{
    // Must be built exactly as in sourcesList, since this file reads the variable that the
    // included list sets.
    const QString variable = plan.Form + QStringLiteral("_ENGINE_SOURCES");
    // The test for korrin_add_plugin separates the two ways to build: inside Korrin's tree the
    // command exists and the project lines are skipped, on its own find_package has to supply it.
    // The last entry leaves the call of korrin_add_plugin open, and both branches below must close
    // its parenthesis.
    QStringList l{
        QStringLiteral("# Written by %1 for the panel %2 and yours from then on: \"Generate code\"").arg(kComposerTitle,
                                                                                                       plan.Form),
        QStringLiteral("# writes this file only into a folder that has none."),
        QStringLiteral("# The panel %1 as a plug-in, %1.so, built from the code %2").arg(plan.Form, kComposerTitle),
        QStringLiteral("# generates into this folder (engine_sources.cmake lists it) with its"),
        QStringLiteral("# description file beside it: Korrin opens it through File > Open GUI"),
        QStringLiteral("# Application.... Added to Korrin's tree with add_subdirectory, it builds"),
        QStringLiteral("# with the tree's korrin_add_plugin; on its own it finds an installed Korrin:"),
        QStringLiteral("#   cmake -S <this folder> -B <build folder> -DCMAKE_PREFIX_PATH=<Korrin's install folder>"),
        QStringLiteral("#   cmake --build <build folder>"),
        QStringLiteral("if(NOT COMMAND korrin_add_plugin)"),
        QStringLiteral("  cmake_minimum_required(VERSION 3.25)"),
        QStringLiteral("  project(%1 LANGUAGES CXX)").arg(plan.Form),
        QStringLiteral("  find_package(Korrin REQUIRED)"),
        QStringLiteral("endif()"),
        QStringLiteral("include(${CMAKE_CURRENT_SOURCE_DIR}/engine_sources.cmake)"),
        QStringLiteral("korrin_add_plugin(NAME %1").arg(plan.Form),
        QStringLiteral("  SOURCES ${%1}").arg(variable)};
    // A description file korrin_add_plugin cannot take (its name holds a
    // list separator, a generator expression, ...) is left to the
    // developer, and the file says so.
    const QString problem = descriptionFile.isEmpty() ? QString() : CppText::CMakeArgumentProblem(descriptionFile);
    // Without a usable description file the FILES argument is left out altogether and the call is
    // closed after LIBS.
    if (descriptionFile.isEmpty() || !problem.isEmpty()) {
        l << QStringLiteral("  LIBS AppContract PanelSupport Qt6::Widgets)");
        // This remark follows the closed call, so it cannot disturb the arguments. It is left out
        // when there is no description file, as there is nothing to copy then.
        if (!problem.isEmpty())
            l << QStringLiteral("# The description file %1 is not listed under FILES (%2): copy it beside %3.so.")
                     .arg(CppText::CommentText(descriptionFile), problem, plan.Form);
    } else {
        // The path is relative to the project folder and may lead out of it, such as
        // ../data/d.xml. CMakeArgument writes it in a form CMake reads as one argument.
        l << QStringLiteral("  LIBS AppContract PanelSupport Qt6::Widgets")
          << QStringLiteral("  FILES %1)").arg(CppText::CMakeArgument(descriptionFile));
    }
    // Comes after korrin_add_plugin because the target has to exist before its properties can be
    // set. The target bears the form's name, which is why Generate tests that name with
    // TargetNameProblem before it asks for this text.
    l << QStringLiteral("set_target_properties(%1 PROPERTIES AUTOUIC ON)").arg(plan.Form);
    return wholeFile(l);
}


} // namespace korrin::panelcomposer::engine_code
