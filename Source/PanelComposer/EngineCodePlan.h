// What the writers of a panel's interface code share (EngineCode and its
// files EngineCodeChecks.cpp, EngineCodeForm.cpp and EngineCodeFiles.cpp):
// the plan that the checks build from the description and the form, and
// that every writer reads, with the small text helpers they all use.
#pragma once

#include "ComposerShared/CppText.h"
#include "ComposerShared/MarkedFile.h"
#include "PanelComposer/ComposerTitle.h"
#include "PanelComposer/DesignForm.h"
#include "PanelComposer/repGUIObject.h"
#include "PanelComposer/repImpFunc.h"
#include "PanelComposer/repProperty.h"

#include "application/repType.h"

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace korrin::panelcomposer {

class FuncLib;
class repApplication;

namespace engine_code {

namespace CppText = composer::CppText;

inline const QString kCppSignLine = composer::SignLine(kComposerTitle, QStringLiteral("//"));
inline const QString kCMakeSignLine = composer::SignLine(kComposerTitle, QStringLiteral("#"));
inline const QString kInitMarker = QStringLiteral("// //PrivateInitialization");

inline QString tabs(int level)
{
    return QString(level, QLatin1Char('\t'));
}

// The lines of a file written whole, each ended by a line break.
inline QString wholeFile(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

// The conversions a description may name, and the enumerator of each in
// PanelConversion.h.
std::optional<QString> conversionEnumerator(const QString& name);

// One GUI object as the code reaches it.
struct CodeObject {
    std::shared_ptr<repGUIObject> object;
    // The object whose properties it has: itself, or element 0 of its
    // control array.
    std::shared_ptr<repGUIObject> source;
    std::shared_ptr<const FormControl> control;
    // The control's rectangle relative to the form, in twips.
    QRect twips;

    int Index() const { return object->EngCtrlIndx(); }
    bool IsLead() const { return Index() < 1; }
    QString EngName() const { return object->EngName(); }
    // EngName, with "_" and the index for an element of a control array.
    QString Key() const { return Index() >= 0 ? EngName() + QLatin1Char('_') + QString::number(Index()) : EngName(); }
    QString Constant() const { return QStringLiteral("id_g") + Key(); }
    QString PropertyConstant(const repProperty& property) const
    {
        return QStringLiteral("id_") + EngName() + QLatin1Char('_') + property.Name();
    }
    QString StoreType() const { return EngName() + QStringLiteral("Store"); }
    QString Store() const { return QStringLiteral("m") + EngName(); }
    QString Update() const { return QStringLiteral("Update") + EngName(); }
    QString ControlReference() const { return QStringLiteral("ui.") + control->ObjectName; }
    std::vector<std::shared_ptr<repProperty>> Properties() const
    {
        std::vector<std::shared_ptr<repProperty>> list;
        for (int i = 1; i <= source->Properties(); ++i)
            list.push_back(source->AppProperty(i));
        return list;
    }
};

// One function library module the panel holds: its source file.
struct LibraryFile {
    // The module's name as engine_sources.cmake writes it.
    QString ModuleName;
    // The path relative to the project folder.
    QString RelativePath;
};

inline bool isRange(const repProperty& property)
{
    return property.AppType() && property.AppType()->Kind() == type_kind::kRange;
}

// Everything the writers need, checked.
struct CodePlan {
    QString Form;
    QString Namespace;
    QString UiClass;
    QString UiHeader;
    QString FormFileName;
    QString DescriptionFileName;
    QSize ClientTwips;
    std::vector<CodeObject> Objects;
    std::vector<std::shared_ptr<repImpFunc>> Functions;
    std::vector<LibraryFile> Libraries;
    // The number of slots of each control array's store, by EngName.
    std::map<QString, int> ArraySlots;

    std::vector<const CodeObject*> Leads() const
    {
        std::vector<const CodeObject*> leads;
        for (const CodeObject& o : Objects)
            if (o.IsLead())
                leads.push_back(&o);
        return leads;
    }
};

// --- The checks (EngineCodeChecks.cpp) -----------------------------------
// Each fills its part of the plan and returns the first problem it finds,
// empty when there is none.

// Why `name` cannot be a name of the generated code, as a sentence about
// `what`; empty when it can.
QString identifierError(const QString& what, const QString& name);
QString checkObjects(const repApplication& app, const DesignForm& form, CodePlan& plan);
QString checkClassNames(const CodePlan& plan);
QString checkFunctions(const repApplication& app, CodePlan& plan);
// The function library modules the panel holds: those `listed` in its
// engine_sources.cmake (taken in by earlier runs, whichever libraries are
// loaded now), then those of the loaded libraries it lacks, each module
// once by name. A listed module whose file is gone is taken from a loaded
// library that lists it, else refused.
QString checkLibraries(const std::vector<std::shared_ptr<FuncLib>>& libraries,
                       const std::vector<LibraryFile>& listed, const QString& projectFolder, CodePlan& plan);

// --- The engine files (EngineCodeForm.cpp) -------------------------------
// The generated parts of F_engine.h and F_engine.cpp, and the stubs written
// once after them.
QStringList engineHeaderBlock(const CodePlan& plan);
QStringList engineSourceBlock(const CodePlan& plan);
QStringList updateStub(const CodePlan& plan, const CodeObject& o);
QStringList initializationStub(const CodePlan& plan);

// --- The files written anew (EngineCodeFiles.cpp) ------------------------
QString userAppHeader(const CodePlan& plan);
QString userAppSource(const CodePlan& plan);
QString impFuncsHeader(const CodePlan& plan);
QString impFuncsSource(const CodePlan& plan);
QString factorySource(const CodePlan& plan);
QString sourcesList(const CodePlan& plan, const QStringList& generated);
// The function library modules a text sourcesList wrote lists, in order.
std::vector<LibraryFile> listedModules(const QString& sourcesListText);
QString projectFileText(const CodePlan& plan, const QString& descriptionFile);

} // namespace engine_code

} // namespace korrin::panelcomposer
