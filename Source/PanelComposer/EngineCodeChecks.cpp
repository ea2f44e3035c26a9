// The checks of EngineCode: everything the generated code takes from the
// description, the form and the loaded libraries is checked here first, and
// gathered into the plan the writers read.
#include "PanelComposer/EngineCodePlan.h"

#include "PanelComposer/FuncLib.h"
#include "PanelComposer/repApplication.h"

#include "Twips.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace korrin::panelcomposer::engine_code {

// The conversions a description may name, and the enumerator of each in
// PanelConversion.h.
std::optional<QString> conversionEnumerator(const QString& name)
{
    static const std::map<QString, QString> names{
        {QString(), QStringLiteral("None")},      {QStringLiteral("CStr"), QStringLiteral("CStr")},
        {QStringLiteral("CInt"), QStringLiteral("CInt")}, {QStringLiteral("CDbl"), QStringLiteral("CDbl")},
        {QStringLiteral("CBool"), QStringLiteral("CBool")}, {QStringLiteral("Val"), QStringLiteral("Val")},
    };
    const auto it = names.find(name);
    return it == names.end() ? std::nullopt : std::optional<QString>(it->second);
}

namespace {

QString described(const repGUIObject& object)
{
    return QStringLiteral("The GUI object %1 (number %2)").arg(object.Name(), QString::number(object.ID()));
}

// The rectangle of a control relative to the form (pixels), or nullopt when
// it or a widget it lies in is placed by a layout.
std::optional<QRect> rectInForm(const DesignForm& form, const FormControl& control)
{
    if (!control.HasGeometry)
        return std::nullopt;
    QRect rect = control.Rect;
    for (int parent = control.Parent; parent >= 0;) {
        const FormControl& p = *form.Controls().at(static_cast<std::size_t>(parent));
        if (!p.HasGeometry)
            return std::nullopt;
        rect.translate(p.Rect.topLeft());
        parent = p.Parent;
    }
    return rect;
}

// The names the generated code of the form uses for its own things, which
// the form class (declared in the panel's namespace) and the names it
// declares must not take: each with what it is.
const std::vector<std::pair<QString, QString>>& formCodeNames()
{
    static const std::vector<std::pair<QString, QString>> names = [] {
        std::vector<std::pair<QString, QString>> list{
            {QStringLiteral("ui"), QStringLiteral("the form's controls")},
            {QStringLiteral("PrivateInitialization"), QStringLiteral("the hand-written initialization")},
            {QStringLiteral("clsUserApp"), QStringLiteral("the panel's application class")},
            {QStringLiteral("clsImpFuncs"), QStringLiteral("the class of the implemented functions")},
            {QStringLiteral("kUserAppAnchor"), QStringLiteral("the object that tells the plug-in's file")},
            {QStringLiteral("shared"), QStringLiteral("the parameter that makes the form")},
        };
        // Types, namespaces and members of PanelForm the form's code names
        // without qualifying them.
        for (const char* name : {"PanelForm", "PanelApp", "PanelShared", "PanelProperty", "Conversion", "Integer",
                                 "IUserApp", "IKorrin", "QString", "QRect", "QWidget", "QtPrivate", "Qt", "Ui", "std",
                                 "korrin", "AddObject", "AddProperty", "MakeButtonObject", "ReportMouseUps",
                                 "ReportChanges"})
            list.emplace_back(QLatin1String(name), QStringLiteral("a name the generated code uses"));
        return list;
    }();
    return names;
}

// The names the form class declares must differ from one another, and the

} // namespace

QString identifierError(const QString& what, const QString& name)
{
    const QString problem = CppText::IdentifierProblem(name);
    return problem.isEmpty() ? QString()
                             : QStringLiteral("%1 \"%2\" cannot be a name of the generated code: %3.").arg(what, name,
                                                                                                            problem);
}

QString checkObjects(const repApplication& app, const DesignForm& form, CodePlan& plan)
{
    for (int i = 1; i <= app.GUIObjects(); ++i) {
        CodeObject o;
        o.object = app.GUIObject(i);
        const repGUIObject& object = *o.object;
        if (QString e = identifierError(described(object) + QStringLiteral(" is bound to a control whose name"),
                                        object.EngName());
            !e.isEmpty())
            return e;
        o.control = form.GetControlByNameAndIndex(object.EngName(), object.EngCtrlIndx());
        if (!o.control)
            return QStringLiteral("%1 is bound to the control %2, which the form %3 does not hold.")
                .arg(described(object),
                     object.EngCtrlIndx() >= 0
                         ? QStringLiteral("%1(%2)").arg(object.EngName(), QString::number(object.EngCtrlIndx()))
                         : object.EngName(),
                     plan.FormFileName);
        if (QString e = identifierError(QStringLiteral("The control %1 of the form has an object name, and").arg(
                                            o.control->Caption()),
                                        o.control->ObjectName);
            !e.isEmpty())
            return e;
        // The form's controls are members of the class uic writes, beside
        // its own routines.
        if (o.control->ObjectName == QLatin1String("setupUi") || o.control->ObjectName == QLatin1String("retranslateUi"))
            return QStringLiteral("The control %1 of the form is named \"%2\", the name of a routine of the class the "
                                  "form's header declares. Rename the control.")
                .arg(o.control->Caption(), o.control->ObjectName);
        const std::optional<QRect> rect = rectInForm(form, *o.control);
        if (!rect)
            return QStringLiteral("%1 is bound to the control %2, which a layout of the form places: the panel's "
                                  "objects need places of their own. Take the control out of the layout.")
                .arg(described(object), o.control->Caption());
        o.twips = QRect(PixelsToTwips(rect->x()), PixelsToTwips(rect->y()), PixelsToTwips(rect->width()),
                        PixelsToTwips(rect->height()));
        o.source = o.object;
        if (!o.IsLead()) {
            std::shared_ptr<repGUIObject> lead;
            for (int j = 1; j <= app.GUIObjects() && !lead; ++j)
                if (app.GUIObject(j)->EngName() == object.EngName() && app.GUIObject(j)->EngCtrlIndx() == 0)
                    lead = app.GUIObject(j);
            if (!lead)
                return QStringLiteral("%1 is element %2 of the control array %3, whose element 0 is no GUI object: "
                                      "the elements share the properties of element 0. Bind element 0 first.")
                    .arg(described(object), QString::number(object.EngCtrlIndx()), object.EngName());
            o.source = lead;
        } else {
            for (int p = 1; p <= object.Properties(); ++p) {
                const repProperty& property = *object.AppProperty(p);
                const QString owner = QStringLiteral("The property %1 of %2").arg(property.Name(), object.Name());
                if (QString e = identifierError(owner + QStringLiteral(" has a name, and"), property.Name());
                    !e.isEmpty())
                    return e;
                // A property kept in a store is a field of a record whose
                // texts are QStrings.
                if (property.Name() == QLatin1String("QString"))
                    return owner + QStringLiteral(" is named \"QString\", the type of the stores' texts in the "
                                                  "generated code. Rename the property.");
                if (!property.bIsStandard)
                    continue;
                if (property.strMapsTo.trimmed().isEmpty())
                    return owner + QStringLiteral(" is a standard property that maps to no property of its "
                                                  "control. Choose one under \"Maps to:\".");
                for (const QString& conversion : {property.strConversionToString, property.strConversionFromString})
                    if (!conversionEnumerator(conversion))
                        return owner
                               + QStringLiteral(" names the conversion \"%1\"; a conversion is CStr, CInt, CDbl, "
                                                "CBool, Val or none.")
                                     .arg(conversion);
            }
        }
        plan.Objects.push_back(o);
    }
    // The slots of each control array's store: enough for every element the
    // form holds.
    for (const CodeObject* lead : plan.Leads()) {
        if (lead->Index() != 0)
            continue;
        int members = 0;
        int highest = 0;
        for (const auto& control : form.Controls())
            if (control->Name == lead->EngName() && control->Index >= 0) {
                ++members;
                highest = std::max(highest, control->Index);
            }
        plan.ArraySlots[lead->EngName()] = std::max(members, highest) + 1;
    }
    return QString();
}

// form's from the names its code uses for other things.
QString checkClassNames(const CodePlan& plan)
{
    std::map<QString, QString> taken;
    for (const auto& [name, what] : formCodeNames())
        taken.emplace(name, what);
    if (const auto it = taken.find(plan.Form); it != taken.end())
        return QStringLiteral("The form's name \"%1\" cannot name the form's class: it is %2. Rename the form.")
            .arg(plan.Form, it->second);
    taken.emplace(plan.Form, QStringLiteral("the form class"));
    const auto take = [&taken](const QString& name, const QString& what) -> QString {
        const auto [it, added] = taken.emplace(name, what);
        if (added)
            return QString();
        return QStringLiteral("The generated code would declare \"%1\" twice: for %2 and for %3. Rename one of "
                              "them.")
            .arg(name, it->second, what);
    };
    for (const CodeObject& o : plan.Objects) {
        const QString object = QStringLiteral("the GUI object %1").arg(o.object->Name());
        if (QString e = take(o.Constant(), object); !e.isEmpty())
            return e;
        if (!o.IsLead())
            continue;
        for (const auto& property : o.Properties())
            if (QString e = take(o.PropertyConstant(*property),
                                 QStringLiteral("the property %1 of %2").arg(property->Name(), object));
                !e.isEmpty())
                return e;
        const QString control = QStringLiteral("the control %1 of %2").arg(o.EngName(), object);
        for (const QString& name : {o.StoreType(), o.Store(), o.Update()})
            if (QString e = take(name, control); !e.isEmpty())
                return e;
    }
    return QString();
}

QString checkFunctions(const repApplication& app, CodePlan& plan)
{
    for (int i = 1; i <= app.ImpFuncs(); ++i) {
        const auto function = app.impFunc(i);
        if (QString e = identifierError(QStringLiteral("The implemented function %1 is implemented by a routine whose "
                                                       "name,")
                                            .arg(function->Name()),
                                        function->ImpName());
            !e.isEmpty())
            return e;
        // The routines are declared outside any namespace, beside the
        // panel's namespace and the names the headers declare there.
        QString problem = function->ImpName() == plan.Namespace ? QStringLiteral("it names the panel's namespace")
                                                                 : CppText::GlobalNameProblem(function->ImpName());
        if (!problem.isEmpty() || function->ImpName() == QLatin1String("Ui"))
            return QStringLiteral("The implemented function %1 is implemented by a routine named \"%2\", which the "
                                  "generated code declares outside any namespace, where %3. Choose another routine "
                                  "name.")
                .arg(function->Name(), function->ImpName(),
                     problem.isEmpty() ? QStringLiteral("the form's header uses it for the namespace of its controls")
                                       : problem);
        plan.Functions.push_back(function);
    }
    return QString();
}

QString checkLibraries(const std::vector<std::shared_ptr<FuncLib>>& libraries,
                       const std::vector<LibraryFile>& listed, const QString& projectFolder, CodePlan& plan)
{
    // Takes the module's file into the plan: a C++ source file whose path
    // from the project folder can be written into engine_sources.cmake.
    const auto take = [&](const QString& module, const QString& shownPath, const QFileInfo& info) -> QString {
        // The panel compiles the file; a built library cannot be taken in.
        static const QStringList sourceSuffixes{QStringLiteral("cpp"), QStringLiteral("cc"), QStringLiteral("cxx"),
                                                QStringLiteral("c++")};
        if (!sourceSuffixes.contains(info.suffix(), Qt::CaseInsensitive))
            return QStringLiteral("The function library's module %1 names the file \"%2\", which is no C++ "
                                  "source file (.cpp, .cc, .cxx): a panel compiles the source files of the "
                                  "libraries it takes in.")
                .arg(module, shownPath);
        const QString relative = QDir(projectFolder).relativeFilePath(info.absoluteFilePath());
        if (const QString problem = CppText::FileNameProblem(relative); !problem.isEmpty())
            return QStringLiteral("The function library's module %1 names the source file \"%2\", whose path "
                                  "cannot be written into engine_sources.cmake: %3. Rename or move the file.")
                .arg(module, CppText::CommentText(relative), problem);
        plan.Libraries.push_back({CppText::CommentText(module), relative});
        return QString();
    };
    // A source file of a loaded library, looked for beside its descriptor.
    const auto takeFromLibrary = [&](const FuncLib& library, const FuncLib::SourceFile& file) -> QString {
        const QString path = QDir(library.DescriptorFolder).absoluteFilePath(file.PathName);
        const QFileInfo info(path);
        if (file.PathName.trimmed().isEmpty() || !info.isFile() || !info.isReadable())
            return QStringLiteral("The function library's module %1 names the source file \"%2\", which is no "
                                  "readable file (looked for as %3).")
                .arg(file.ModuleName, file.PathName, QDir::toNativeSeparators(path));
        return take(file.ModuleName, file.PathName, info);
    };
    // The loaded libraries' entry of a module: the first library's.
    const auto offered = [&libraries](const QString& module) -> std::pair<const FuncLib*, const FuncLib::SourceFile*> {
        for (const auto& library : libraries)
            for (const FuncLib::SourceFile& file : library->collSrcFiles)
                if (CppText::CommentText(file.ModuleName) == module)
                    return {library.get(), &file};
        return {nullptr, nullptr};
    };

    // Modules are known by name as engine_sources.cmake writes it: the
    // panel holds each once.
    QSet<QString> modules;
    // The modules the panel took in before stay, whichever libraries are
    // loaded now: the generated code may call their routines.
    for (const LibraryFile& module : listed) {
        if (modules.contains(module.ModuleName))
            continue;
        modules.insert(module.ModuleName);
        const QString path = QDir(projectFolder).absoluteFilePath(module.RelativePath);
        const QFileInfo info(path);
        if (info.isFile() && info.isReadable()) {
            if (QString e = take(module.ModuleName, module.RelativePath, info); !e.isEmpty())
                return e;
            continue;
        }
        // Its file is gone: a loaded library that lists the module brings
        // it again.
        if (const auto [library, file] = offered(module.ModuleName); library) {
            if (QString e = takeFromLibrary(*library, *file); !e.isEmpty())
                return e;
            continue;
        }
        return QStringLiteral("The panel holds the function library module %1, whose source file \"%2\" is no "
                              "readable file (looked for as %3). Put the file back, load the module's function "
                              "library again, or take the module out of the panel by deleting its two lines from "
                              "engine_sources.cmake.")
            .arg(module.ModuleName, module.RelativePath, QDir::toNativeSeparators(path));
    }
    // The loaded libraries' modules the panel does not hold yet, in the
    // order they were loaded.
    for (const auto& library : libraries) {
        for (const FuncLib::SourceFile& file : library->collSrcFiles) {
            // A module taken in already is not taken again.
            const QString module = CppText::CommentText(file.ModuleName);
            if (modules.contains(module))
                continue;
            modules.insert(module);
            if (QString e = takeFromLibrary(*library, file); !e.isEmpty())
                return e;
        }
    }
    return QString();
}

} // namespace korrin::panelcomposer::engine_code
