// The interface code of a panel, written from the description being
// composed and the project's form: C++ against the panel contracts, built on
// PanelSupport (PanelForm, PanelApp), for a plug-in Korrin loads by its
// title and ".clsUserApp".
//
// For a form F the project folder gets:
// - F_engine.h and F_engine.cpp: the form class F with the numbers of the
//   GUI objects and properties (id_g<object>, id_<control>_<property>), the
//   stores of the properties its controls do not hold, and the registration
//   of every object with its place, properties and reports. This part stands
//   between the lines "// //start engine code" and "// //end engine code" and
//   is replaced in place; the hand-written routines Update<control> (one per
//   control or control array) and PrivateInitialization are written after it
//   once, each under its marker line, only when that line is missing.
// - clsUserApp.h/.cpp (the plug-in class with its description file and the
//   dispatcher of the implemented functions), clsImpFuncs.h/.cpp (the
//   call-text parser and the declarations of the routines that implement
//   the functions), F_factory.cpp (the plug-in's factory) and
//   engine_sources.cmake (the generated files, the form and the source files
//   of the function library modules the panel holds): written anew each
//   time. A library's module, once listed, stays: the next runs read the
//   list back and keep its modules whether or not their libraries are
//   loaded, so a panel generated again in a later session still compiles
//   the routines its code calls. Deleting a module's lines from the list
//   takes it out of the panel.
// - CMakeLists.txt, the project file of a new panel: only into a folder
//   without one, and the developer's from then on (the panel controls a
//   form holds are added to its LIBS). It builds the plug-in inside Korrin's
//   tree (added with add_subdirectory) and on its own against an installed
//   Korrin (find_package(Korrin)).
//
// Generation checks everything first and gives no file at all when
// something stands in the way: a name that cannot be a C++ identifier (or
// is a macro of the headers), a name the generated code uses for its own
// things (the form named "QString" or "ui", a routine named "main" or like
// the panel's namespace, ...), a form file name or library source path
// that cannot be written into an include or engine_sources.cmake, a GUI
// object whose control the form lacks, a library source file that cannot be
// read, a generated file's name taken by another file.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace korrin::panelcomposer {

class DesignForm;
class FuncLib;
class repApplication;

class EngineCode {
public:
    // A generated file: its name in the project folder and its whole text.
    struct File {
        QString Name;
        QString Text;
    };
    // The text of a file of the project folder as it stands; a null text
    // when there is no such file.
    using ExistingText = std::function<QString(const QString& fileName)>;

    // `formPath` is the form's file (its folder is the project folder);
    // `descriptionPath` the description file, empty while there is none.
    EngineCode(const repApplication& app, const DesignForm& form, const QString& formPath,
               const QString& descriptionPath, const std::vector<std::shared_ptr<FuncLib>>& libraries);

    // The project file a new panel gets.
    static const QString kProjectFile;
    // The list of the panel's sources, which the project file includes.
    static const QString kSourcesFile;

    // The names of the generated files, in the order Generate gives them
    // (without the project file).
    QStringList FileNames() const;
    // The same for the form named `formName`.
    static QStringList FileNamesOf(const QString& formName);

    // Every generated file's text, the existing ones' outside parts kept,
    // and the project file last when `projectFile` asks for it; empty, with
    // `error` naming the first problem, when something stands in the way.
    std::vector<File> Generate(const ExistingText& existing, QString& error, bool projectFile = false) const;

private:
    const repApplication& m_app;
    const DesignForm& m_form;
    QString m_formPath;
    QString m_descriptionPath;
    std::vector<std::shared_ptr<FuncLib>> m_libraries;
};

} // namespace korrin::panelcomposer
