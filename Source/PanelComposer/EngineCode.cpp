#include "PanelComposer/EngineCode.h"

#include "ComposerShared/CppText.h"
#include "ComposerShared/MarkedFile.h"
#include "PanelComposer/ComposerTitle.h"
#include "PanelComposer/DesignForm.h"
#include "PanelComposer/FuncLib.h"
#include "PanelComposer/repApplication.h"
#include "PanelComposer/repGUIObject.h"
#include "PanelComposer/repImpFunc.h"
#include "PanelComposer/repProperty.h"

#include "Twips.h"
#include "application/repType.h"

#include <QDir>
#include <QFileInfo>
#include <QRect>
#include <QSet>

#include <algorithm>
#include <map>
#include <optional>

namespace korrin::panelcomposer {

namespace {

namespace CppText = composer::CppText;
using composer::MarkedFile;

const QString kCppSignLine = composer::SignLine(kComposerTitle, QStringLiteral("//"));
const QString kCMakeSignLine = composer::SignLine(kComposerTitle, QStringLiteral("#"));
const QString kInitMarker = QStringLiteral("// //PrivateInitialization");

QString tabs(int level)
{
    return QString(level, QLatin1Char('\t'));
}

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

// One source file of a loaded function library that the panel takes in.
struct LibraryFile {
    QString ModuleName;
    // The path relative to the project folder.
    QString RelativePath;
};

bool isRange(const repProperty& property)
{
    return property.AppType() && property.AppType()->Kind() == type_kind::kRange;
}

QString described(const repGUIObject& object)
{
    return QStringLiteral("The GUI object %1 (number %2)").arg(object.Name(), QString::number(object.ID()));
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

QString checkLibraries(const std::vector<std::shared_ptr<FuncLib>>& libraries, const QString& projectFolder,
                       CodePlan& plan)
{
    QSet<QString> modules;
    for (const auto& library : libraries) {
        for (const FuncLib::SourceFile& file : library->collSrcFiles) {
            // A module taken in already is not taken again.
            if (modules.contains(file.ModuleName))
                continue;
            modules.insert(file.ModuleName);
            const QString path = QDir(library->DescriptorFolder).absoluteFilePath(file.PathName);
            const QFileInfo info(path);
            if (file.PathName.trimmed().isEmpty() || !info.isFile() || !info.isReadable())
                return QStringLiteral("The function library's module %1 names the source file \"%2\", which is no "
                                      "readable file (looked for as %3).")
                    .arg(file.ModuleName, file.PathName, QDir::toNativeSeparators(path));
            // The panel compiles the file; a built library cannot be taken in.
            static const QStringList sourceSuffixes{QStringLiteral("cpp"), QStringLiteral("cc"), QStringLiteral("cxx"),
                                                    QStringLiteral("c++")};
            if (!sourceSuffixes.contains(info.suffix(), Qt::CaseInsensitive))
                return QStringLiteral("The function library's module %1 names the file \"%2\", which is no C++ "
                                      "source file (.cpp, .cc, .cxx): a panel compiles the source files of the "
                                      "libraries it takes in.")
                    .arg(file.ModuleName, file.PathName);
            const QString relative = QDir(projectFolder).relativeFilePath(info.absoluteFilePath());
            if (const QString problem = CppText::FileNameProblem(relative); !problem.isEmpty())
                return QStringLiteral("The function library's module %1 names the source file \"%2\", whose path "
                                      "cannot be written into engine_sources.cmake: %3. Rename or move the file.")
                    .arg(file.ModuleName, CppText::CommentText(relative), problem);
            plan.Libraries.push_back({file.ModuleName, relative});
        }
    }
    return QString();
}

// --- The engine files --------------------------------------------------

QStringList headerComment(const CodePlan& plan, const QStringList& what)
{
    return QStringList{QStringLiteral("// The panel form %1, generated by PanelComposer from its description:").arg(plan.Form)}
           + what
           + QStringList{QStringLiteral("// \"Generate code\" writes everything between the two marker lines anew and"),
                         QStringLiteral("// keeps everything outside them.")};
}

QStringList engineHeaderBlock(const CodePlan& plan)
{
    QStringList l =
        headerComment(plan, {QStringLiteral("// the numbers of its GUI objects and properties, the stores of the properties"),
                             QStringLiteral("// its controls do not hold, and the hand-written routines it calls.")});
    l << QStringLiteral("#pragma once") << QString() << QStringLiteral("#include \"PanelForm.h\"")
      << QStringLiteral("#include \"%1\"").arg(plan.UiHeader) << QString() << QStringLiteral("#include <QString>")
      << QString() << QStringLiteral("#include <array>") << QString()
      << QStringLiteral("namespace %1 {").arg(plan.Namespace) << QString()
      << QStringLiteral("class %1 : public korrin::panel::PanelForm {").arg(plan.Form) << QStringLiteral("public:");
    l << tabs(1) + QStringLiteral("// The numbers of the GUI objects (id_g<object>) and of their properties")
      << tabs(1) + QStringLiteral("// (id_<control>_<property>).");
    for (const CodeObject& o : plan.Objects) {
        l << tabs(1) + QStringLiteral("static constexpr Integer %1 = %2;").arg(o.Constant()).arg(o.object->ID());
        if (o.IsLead())
            for (const auto& property : o.Properties())
                l << tabs(1)
                         + QStringLiteral("static constexpr Integer %1 = %2;")
                               .arg(o.PropertyConstant(*property))
                               .arg(property->ID());
    }
    l << QString() << tabs(1) + QStringLiteral("// Form_Load: builds the form from %1, registers its objects").arg(CppText::CommentText(plan.FormFileName))
      << tabs(1) + QStringLiteral("// with their properties and reports, and runs PrivateInitialization.")
      << tabs(1) + QStringLiteral("explicit %1(korrin::panel::PanelShared& shared);").arg(plan.Form) << QString()
      << QStringLiteral("private:");
    const auto leads = plan.Leads();
    if (!leads.empty()) {
        l << tabs(1) + QStringLiteral("// The stores: a record per control (an array of them per control array),")
          << tabs(1) + QStringLiteral("// a field per property: a number for a range, else a text.");
        for (const CodeObject* o : leads) {
            l << tabs(1) + QStringLiteral("struct %1 {").arg(o->StoreType());
            for (const auto& property : o->Properties())
                l << tabs(2) + (isRange(*property) ? QStringLiteral("double %1 = 0;") : QStringLiteral("QString %1;"))
                                   .arg(property->Name());
            l << tabs(1) + QStringLiteral("};");
        }
        l << QString()
          << tabs(1) + QStringLiteral("// Hand-written, after the generated code of %1_engine.cpp: copies the")
                           .arg(plan.Form)
          << tabs(1) + QStringLiteral("// stored property PropID between its store and its control (Direction")
          << tabs(1) + QStringLiteral("// true: the store was set, show it; false: the store is about to be read,")
          << tabs(1) + QStringLiteral("// take it from the control).");
        for (const CodeObject* o : leads)
            l << tabs(1)
                     + QStringLiteral("void %1(%2bool Direction, Integer PropID);")
                           .arg(o->Update(), o->Index() == 0 ? QStringLiteral("int Index, ") : QString());
    }
    l << tabs(1) + QStringLiteral("// Hand-written: the form's own start-up.")
      << tabs(1) + QStringLiteral("void PrivateInitialization();") << QString()
      << tabs(1) + QStringLiteral("Ui::%1 ui;").arg(plan.UiClass);
    for (const CodeObject* o : leads) {
        if (o->Index() == 0)
            l << tabs(1)
                     + QStringLiteral("std::array<%1, %2> %3;")
                           .arg(o->StoreType())
                           .arg(plan.ArraySlots.at(o->EngName()))
                           .arg(o->Store());
        else
            l << tabs(1) + QStringLiteral("%1 %2;").arg(o->StoreType(), o->Store());
    }
    l << QStringLiteral("};") << QString() << QStringLiteral("} // namespace %1").arg(plan.Namespace);
    return l;
}

QString propertyRegistration(const CodeObject& o, const repProperty& property)
{
    const QString id = o.PropertyConstant(property);
    QString accessor;
    if (property.bIsStandard) {
        accessor = QStringLiteral("PanelProperty::Mapped(%1, %2, Conversion::%3, Conversion::%4)")
                       .arg(o.ControlReference(), CppText::StringLiteral(property.strMapsTo.trimmed()),
                            *conversionEnumerator(property.strConversionToString),
                            *conversionEnumerator(property.strConversionFromString));
    } else {
        const bool array = o.Index() >= 0;
        const QString slot = array ? QStringLiteral("[%1]").arg(o.Index()) : QString();
        const QString index = array ? QStringLiteral("%1, ").arg(o.Index()) : QString();
        accessor = QStringLiteral("PanelProperty::%1(&%2%3.%4, [this](bool Direction) { %5(%6Direction, %7); })")
                       .arg(isRange(property) ? QStringLiteral("NumberStore") : QStringLiteral("TextStore"), o.Store(),
                            slot, property.Name(), o.Update(), index, id);
    }
    return tabs(1) + QStringLiteral("AddProperty(%1, %2, %3);").arg(o.Constant(), id, accessor);
}

QStringList engineSourceBlock(const CodePlan& plan)
{
    QStringList l =
        headerComment(plan, {QStringLiteral("// its controls registered as the description's GUI objects, with their places"),
                             QStringLiteral("// on the form in twips, their properties and their reports.")});
    l << QStringLiteral("#include \"%1_engine.h\"").arg(plan.Form) << QString()
      << QStringLiteral("#include \"PanelProperty.h\"") << QString() << QStringLiteral("#include <QRect>") << QString()
      << QStringLiteral("namespace %1 {").arg(plan.Namespace) << QString()
      << QStringLiteral("%1::%1(korrin::panel::PanelShared& shared)").arg(plan.Form)
      << tabs(1)
             + QStringLiteral(": PanelForm(shared, QStringLiteral(%1), %2, %3)")
                   .arg(CppText::StringLiteral(plan.Form))
                   .arg(plan.ClientTwips.width())
                   .arg(plan.ClientTwips.height())
      << QStringLiteral("{") << tabs(1) + QStringLiteral("using korrin::panel::Conversion;")
      << tabs(1) + QStringLiteral("using korrin::panel::PanelProperty;") << QString()
      << tabs(1) + QStringLiteral("ui.setupUi(this);");
    if (!plan.Objects.empty()) {
        l << QString()
          << tabs(1) + QStringLiteral("// HighlightObject, ClearObject, GetObjectPosition, GetObjectLayout and")
          << tabs(1) + QStringLiteral("// MoveObject are PanelForm's: each object is its control, placed at left,")
          << tabs(1) + QStringLiteral("// top, width and height in twips, exporting its layout or not; its")
          << tabs(1) + QStringLiteral("// highlight frames e_n_g_t<object> (and _b, _r, _l) lie 50 twips round it.");
        for (const CodeObject& o : plan.Objects)
            l << tabs(1)
                     + QStringLiteral("AddObject(%1, %2, QStringLiteral(%3), QRect(%4, %5, %6, %7), %8);")
                           .arg(o.Constant(), o.ControlReference(), CppText::StringLiteral(o.Key()))
                           .arg(o.twips.x())
                           .arg(o.twips.y())
                           .arg(o.twips.width())
                           .arg(o.twips.height())
                           .arg(o.object->ExportsLayout() ? QStringLiteral("true") : QStringLiteral("false"));
        QStringList properties;
        for (const CodeObject& o : plan.Objects)
            for (const auto& property : o.Properties())
                properties << propertyRegistration(o, *property);
        if (!properties.isEmpty())
            l << QString()
              << tabs(1) + QStringLiteral("// SetGUIObject and GetGUIValue are PanelForm's, through these properties:")
              << tabs(1) + QStringLiteral("// a control's own property by its name, with the description's")
              << tabs(1) + QStringLiteral("// conversions, or a store with its update routine.")
              << properties;
        l << QString()
          << tabs(1) + QStringLiteral("// The event handlers: a button object reports its presses (\"Click\", or")
          << tabs(1) + QStringLiteral("// \"LongClick\" for a second or more), every object its right clicks and,")
          << tabs(1) + QStringLiteral("// in info mode, its clicks; a change event reports the properties it")
          << tabs(1) + QStringLiteral("// changes, unless the program is setting a value.");
        for (const CodeObject& o : plan.Objects) {
            const auto properties = o.Properties();
            const auto button = std::find_if(properties.begin(), properties.end(), [](const auto& p) {
                return p->AppType() && p->AppType()->Name() == QLatin1String("Button");
            });
            if (button != properties.end())
                l << tabs(1)
                         + QStringLiteral("MakeButtonObject(%1, %2);").arg(o.Constant(), o.PropertyConstant(**button));
            else
                l << tabs(1) + QStringLiteral("ReportMouseUps(%1);").arg(o.Constant());
            QStringList events;
            for (const auto& p : properties)
                if (!p->VBUpdateProperty().isEmpty() && !events.contains(p->VBUpdateProperty()))
                    events << p->VBUpdateProperty();
            for (const QString& event : events) {
                QStringList ids;
                for (const auto& p : properties)
                    if (p->VBUpdateProperty() == event)
                        ids << o.PropertyConstant(*p);
                l << tabs(1)
                         + QStringLiteral("ReportChanges(%1, %2, {%3});")
                               .arg(o.Constant(), CppText::StringLiteral(event), ids.join(QStringLiteral(", ")));
            }
        }
    }
    l << QString() << tabs(1) + QStringLiteral("PrivateInitialization();") << QStringLiteral("}") << QString()
      << QStringLiteral("} // namespace %1").arg(plan.Namespace);
    return l;
}

QStringList updateStub(const CodePlan& plan, const CodeObject& o)
{
    QStringList branches;
    bool first = true;
    for (const auto& property : o.Properties()) {
        if (property->bIsStandard)
            continue;
        branches << tabs(2)
                        + QStringLiteral("%1if (PropID == %2) {")
                              .arg(first ? QString() : QStringLiteral("} else "), o.PropertyConstant(*property));
        first = false;
    }
    if (!branches.isEmpty())
        branches << tabs(2) + QStringLiteral("}");
    QStringList l;
    l << QString() << QStringLiteral("// //") + o.Update()
      << QStringLiteral("void %1::%2::%3(%4bool Direction, Integer PropID)")
             .arg(plan.Namespace, plan.Form, o.Update(), o.Index() == 0 ? QStringLiteral("int Index, ") : QString())
      << QStringLiteral("{") << tabs(1) + QStringLiteral("if (Direction) {") << branches
      << tabs(1) + QStringLiteral("} else {") << branches << tabs(1) + QStringLiteral("}") << QStringLiteral("}");
    return l;
}

QStringList initializationStub(const CodePlan& plan)
{
    return {QString(),
            kInitMarker,
            QStringLiteral("void %1::%2::PrivateInitialization()").arg(plan.Namespace, plan.Form),
            QStringLiteral("{"),
            tabs(1) + QStringLiteral("// Add initialization code here (called when the form is made)"),
            QStringLiteral("}")};
}

// --- The files written anew --------------------------------------------

QString wholeFile(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString userAppHeader(const CodePlan& plan)
{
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
    for (const auto& function : plan.Functions) {
        QStringList arguments;
        for (int k = 1; k <= function->Params(); ++k)
            arguments << QStringLiteral("FuncInfo.Params[%1]").arg(k);
        l << tabs(1) + QStringLiteral("if (FuncInfo.FuncName == %1)").arg(CppText::StringLiteral(function->Name()))
          << tabs(2)
                 + QStringLiteral("return ::%1(%2);").arg(function->ImpName(), arguments.join(QStringLiteral(", ")));
    }
    l << tabs(1) + QStringLiteral("return \"Not implemented\";") << QStringLiteral("}") << QString()
      << QStringLiteral("} // namespace %1").arg(plan.Namespace);
    return wholeFile(l);
}

// The parameter names of a routine: the function's own where each is a
// name of its own, else Param1, Param2, ...
QStringList parameterNames(const repImpFunc& function)
{
    QStringList names;
    for (int k = 1; k <= function.Params(); ++k)
        names << function.ParamName(k);
    const bool usable = std::all_of(names.begin(), names.end(), [&names](const QString& n) {
        return CppText::IdentifierProblem(n).isEmpty() && names.count(n) == 1;
    });
    if (!usable)
        for (int k = 1; k <= function.Params(); ++k)
            names[k - 1] = QStringLiteral("Param%1").arg(k);
    return names;
}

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
        l << QString() << QStringLiteral("// ") + CppText::CommentText(comment)
          << QStringLiteral("std::string %1(%2);").arg(function->ImpName(), parameters.join(QStringLiteral(", ")));
    }
    return wholeFile(l);
}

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

QString sourcesList(const CodePlan& plan, const QStringList& generated)
{
    const QString variable = plan.Form + QStringLiteral("_ENGINE_SOURCES");
    QStringList l{kCMakeSignLine,
                  QStringLiteral("# The sources of the panel %1: the generated interface code, the form, and").arg(
                      plan.Form),
                  QStringLiteral("# the source files of the function libraries it takes in. The project's CMake"),
                  QStringLiteral("# file includes this file and builds the list as a plug-in with uic:"),
                  QStringLiteral("#   include(${CMAKE_CURRENT_SOURCE_DIR}/engine_sources.cmake)"),
                  QStringLiteral("#   korrin_add_plugin(NAME <title> SOURCES ${%1}").arg(variable),
                  QStringLiteral("#     LIBS AppContract PanelSupport Qt6::Widgets FILES <description file>)"),
                  QStringLiteral("#   set_target_properties(<title> PROPERTIES AUTOUIC ON)"),
                  QStringLiteral("set(%1").arg(variable)};
    for (const QString& name : generated)
        if (!name.endsWith(QLatin1String(".cmake")))
            l << tabs(1) + QStringLiteral("\"${CMAKE_CURRENT_LIST_DIR}/%1\"").arg(CppText::CMakeEscaped(name));
    l << tabs(1) + QStringLiteral("\"${CMAKE_CURRENT_LIST_DIR}/%1\"").arg(CppText::CMakeEscaped(plan.FormFileName));
    for (const LibraryFile& file : plan.Libraries)
        l << tabs(1) + QStringLiteral("# The function library module %1").arg(CppText::CommentText(file.ModuleName))
          << tabs(1) + QStringLiteral("\"${CMAKE_CURRENT_LIST_DIR}/%1\"").arg(CppText::CMakeEscaped(file.RelativePath));
    l << QStringLiteral(")");
    return wholeFile(l);
}

// The project file of a new panel: the plug-in <form> from the list of
// engine_sources.cmake, with the description file beside it. Its first
// line says it is the developer's, so it is never taken for a generated
// file.
QString projectFileText(const CodePlan& plan, const QString& descriptionFile)
{
    const QString variable = plan.Form + QStringLiteral("_ENGINE_SOURCES");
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
    if (descriptionFile.isEmpty() || !problem.isEmpty()) {
        l << QStringLiteral("  LIBS AppContract PanelSupport Qt6::Widgets)");
        if (!problem.isEmpty())
            l << QStringLiteral("# The description file %1 is not listed under FILES (%2): copy it beside %3.so.")
                     .arg(CppText::CommentText(descriptionFile), problem, plan.Form);
    } else {
        l << QStringLiteral("  LIBS AppContract PanelSupport Qt6::Widgets")
          << QStringLiteral("  FILES %1)").arg(CppText::CMakeArgument(descriptionFile));
    }
    l << QStringLiteral("set_target_properties(%1 PROPERTIES AUTOUIC ON)").arg(plan.Form);
    return wholeFile(l);
}

} // namespace

const QString EngineCode::kProjectFile = QStringLiteral("CMakeLists.txt");

EngineCode::EngineCode(const repApplication& app, const DesignForm& form, const QString& formPath,
                       const QString& descriptionPath, const std::vector<std::shared_ptr<FuncLib>>& libraries)
    : m_app(app)
    , m_form(form)
    , m_formPath(formPath)
    , m_descriptionPath(descriptionPath)
    , m_libraries(libraries)
{
}

QStringList EngineCode::FileNames() const
{
    const QString form = m_form.FormName();
    return {form + QStringLiteral("_engine.h"), form + QStringLiteral("_engine.cpp"), QStringLiteral("clsUserApp.h"),
            QStringLiteral("clsUserApp.cpp"),  QStringLiteral("clsImpFuncs.h"),        QStringLiteral("clsImpFuncs.cpp"),
            form + QStringLiteral("_factory.cpp"), QStringLiteral("engine_sources.cmake")};
}

std::vector<EngineCode::File> EngineCode::Generate(const ExistingText& existing, QString& error,
                                                    bool projectFile) const
{
    error.clear();
    CodePlan plan;
    plan.Form = m_form.FormName();
    plan.FormFileName = QFileInfo(m_formPath).fileName();
    // The form's file name stands in a comment, in the include of the header
    // uic makes of it, and in engine_sources.cmake.
    if (const QString problem = CppText::FileNameProblem(plan.FormFileName); !problem.isEmpty()) {
        error = QStringLiteral("The form's file name \"%1\" cannot be written into the generated code: %2. Rename "
                               "the form's file.")
                    .arg(CppText::CommentText(plan.FormFileName), problem);
        return {};
    }
    if (QString e = identifierError(QStringLiteral("The form %1 has a name, and").arg(plan.FormFileName), plan.Form);
        !e.isEmpty()) {
        error = e;
        return {};
    }
    plan.Namespace = plan.Form.toLower() + QStringLiteral("_panel");
    plan.UiClass = m_form.UiClassName();
    if (QString e = identifierError(QStringLiteral("The form %1 names its class, and").arg(plan.FormFileName),
                                    plan.UiClass);
        !e.isEmpty()) {
        error = e;
        return {};
    }
    plan.UiHeader = QStringLiteral("ui_%1.h").arg(QFileInfo(m_formPath).completeBaseName());
    // Without a description file the plug-in names the file ".".
    plan.DescriptionFileName =
        m_descriptionPath.isEmpty() ? QStringLiteral(".") : QFileInfo(m_descriptionPath).fileName();
    plan.ClientTwips = QSize(PixelsToTwips(m_form.FormSize().width()), PixelsToTwips(m_form.FormSize().height()));

    // Each check builds on what the ones before it found.
    error = checkObjects(m_app, m_form, plan);
    if (error.isEmpty())
        error = checkClassNames(plan);
    if (error.isEmpty())
        error = checkFunctions(m_app, plan);
    if (error.isEmpty())
        error = checkLibraries(m_libraries, QFileInfo(m_formPath).absolutePath(), plan);
    // The project file names the plug-in after the form and holds the
    // description file's path from the project folder.
    QString descriptionFile;
    if (error.isEmpty() && projectFile) {
        if (const QString problem = CppText::TargetNameProblem(plan.Form); !problem.isEmpty())
            error = QStringLiteral("The form %1 is named \"%2\", which cannot name the plug-in in %3: %4. Rename the "
                                   "form.")
                        .arg(plan.FormFileName, CppText::CommentText(plan.Form), kProjectFile, problem);
        if (!m_descriptionPath.isEmpty())
            descriptionFile = QFileInfo(m_formPath).absoluteDir().relativeFilePath(m_descriptionPath);
    }
    if (!error.isEmpty())
        return {};
    const QStringList names = FileNames();

    // The engine files: the generated part replaced in place, missing
    // stubs added after it.
    std::vector<File> files;
    for (int i = 0; i < 2; ++i) {
        std::optional<MarkedFile> file = MarkedFile::Read(kComposerTitle, names.at(i), existing(names.at(i)), error);
        if (!file)
            return {};
        if (i == 0) {
            file->SetBlock(engineHeaderBlock(plan));
        } else {
            file->SetBlock(engineSourceBlock(plan));
            for (const CodeObject* o : plan.Leads())
                if (!file->HasLine(QStringLiteral("// //") + o->Update()))
                    file->AddAfterBlock(updateStub(plan, *o));
            if (!file->HasLine(kInitMarker))
                file->AddAfterBlock(initializationStub(plan));
        }
        files.push_back({names.at(i), file->Text()});
    }

    const QString texts[] = {userAppHeader(plan), userAppSource(plan),  impFuncsHeader(plan),
                             impFuncsSource(plan), factorySource(plan), sourcesList(plan, names)};
    for (int i = 2; i < names.size(); ++i) {
        const QString& name = names.at(i);
        const QString& text = texts[i - 2];
        error = composer::SignProblem(kComposerTitle, name, existing(name), text.section(QLatin1Char('\n'), 0, 0));
        if (!error.isEmpty())
            return {};
        files.push_back({name, text});
    }
    if (projectFile)
        files.push_back({kProjectFile, projectFileText(plan, descriptionFile)});
    return files;
}

} // namespace korrin::panelcomposer
