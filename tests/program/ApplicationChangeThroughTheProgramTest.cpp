// What the charts name keeps its meaning when the application changes under
// them: File > Open GUI Application and Open Application Extension check
// what the work names against the new application and ask before anything
// changes (No leaves the work as it was), and the extension file that still
// holds what the model lost asks before its next save writes it without;
// the object dialog's "Instance of class:" is refused where a chart names a
// member the class (or the object alone) does not give under the same
// number and name; Unload Function Library is refused while a chart calls
// the library, and a library of the same name loaded later tells which
// calls it does not answer as they were made.
#include "ExplorerItemsProgram.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repClass.h"
#include "application/repFuncLib.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/ui/dlgAppObject.h"
#include "application/utlAppMgrUtils.h"
#include "application/utlConfigHandler.h"
#include "model/repAssignment.h"
#include "model/repAssumption.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>

namespace korrin::test {
namespace {

QString fileText(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class ApplicationChangeThroughTheProgram : public ExplorerItemsProgram {
protected:
    // A chart of a new use case with a lifeline of the User.
    std::shared_ptr<repLSC> newChartNamed(const QString& name)
    {
        const std::shared_ptr<repLSC> chart = newChart();
        EXPECT_NE(chart, nullptr);
        if (!chart)
            return nullptr;
        chart->SetName(name);
        if (QTreeWidgetItem* node = explorer().Node(chart->ID()))
            node->setText(0, name);
        chart->AddNewInstance(QStringLiteral("ID0001"), 0);
        return chart;
    }
    // File > Save Workspace As: the workspace, the extension and the
    // specification under `name` in the test's folder.
    void saveWorkspaceAs(const QString& name)
    {
        prompts->Clear();
        prompts->EnqueueText(path(name + QStringLiteral(".ews")));
        prompts->Enqueue(MsgResult::Ok); // why the extension's dialog follows
        prompts->EnqueueText(path(name + QStringLiteral(".ext")));
        prompts->EnqueueText(path(name + QStringLiteral(".xml")));
        menu("mnuFileSaveWorkspaceAs");
        for (const char* suffix : {".ews", ".ext", ".xml"})
            ASSERT_TRUE(QFileInfo::exists(path(name + QLatin1String(suffix)))) << suffix;
    }
    // File > Open GUI Application of the plug-in, the question (if any)
    // answered `answer`.
    void openApplication(const QString& plugin, MsgResult answer)
    {
        prompts->Clear();
        prompts->EnqueueText(pluginPath(plugin));
        prompts->Enqueue(answer);
        menu("mnuFileOpenUserApp");
    }

    // An item a reference of the work holds, with the item the application
    // answers now for the reference's owner and number (a lifeline's object
    // is looked up afresh by its ID, and play-out reads and writes a
    // property's value by its number), and what the reference shows.
    struct HeldItem {
        QString where;
        const void* held = nullptr;
        const void* answer = nullptr;
        QString shown;
    };
    // Every property, method, object and type the work's references hold:
    // the charts' messages, method calls, condition sections and property
    // assignments, the variables' types, the default assumptions' sections
    // and the jump starts' objects and properties.
    static std::vector<HeldItem> heldItems()
    {
        std::vector<HeldItem> items;
        const auto name = [](const IAppObject* object) {
            return object ? object->strName() : QStringLiteral("nothing");
        };
        // An object named by its ID, and its property (or method) held.
        const auto object = [&](const QString& where, const std::shared_ptr<IAppObject>& held, const QString& id) {
            const std::shared_ptr<IAppObject> now = app()->GetAppObjectByID(id);
            items.push_back({where + QStringLiteral(" object"), held.get(), now.get(), name(held.get())});
            return now;
        };
        const auto property = [&](const QString& where, const IAppObject* shownOwner, const IAppObject* owner,
                                  const std::shared_ptr<repProperty>& held) {
            const std::shared_ptr<repProperty> now = owner && held ? owner->GetPropertyByID(held->ID()) : nullptr;
            items.push_back({where + QStringLiteral(" property"), held.get(), held ? now.get() : nullptr,
                             name(shownOwner) + QLatin1Char('.') + (held ? held->Name() : QStringLiteral("nothing"))});
        };
        const auto sections = [&](const QString& where, const repCondExpression* expression) {
            for (int s = 1; expression && s <= expression->Sections(); ++s) {
                const std::shared_ptr<repCondSection> section = expression->Section(s);
                if (section->SectionKind() != repCondSection::kProperty)
                    continue;
                const QString at = where + QStringLiteral(", section %1").arg(s);
                const auto now = object(at, section->AppObject(), section->ObjectID());
                property(at, section->AppObject().get(), now.get(), section->AppProperty());
            }
        };
        const repSymbolTable& table = spec()->SymbolTable();
        for (int v = 1; v <= table.Variables(); ++v) {
            const std::shared_ptr<repVariable> variable = table.Variable(v);
            const std::shared_ptr<repType> type = variable->AppType();
            items.push_back({QStringLiteral("variable ") + variable->Name(), type.get(),
                             type ? app()->GetAppTypeByID(type->ID()).get() : nullptr,
                             type ? QStringLiteral("type ") + type->Name() : QStringLiteral("no type")});
        }
        for (const auto& chart : spec()->AllLSCs())
            for (int d = 1; d <= chart->Elements(); ++d) {
                const std::shared_ptr<ILSCElement> element = chart->Element(d);
                const QString where = QStringLiteral("LSC %1, element %2").arg(chart->Name()).arg(d);
                if (const auto message = std::dynamic_pointer_cast<repMessage>(element)) {
                    const auto from = message->FromInst();
                    const auto owner = from && repRepository::IsUserOrEnv(from->FixedAppObject()) ? message->ToInst()
                                                                                                 : from;
                    const std::shared_ptr<IAppObject> line = owner ? owner->AppObject() : nullptr;
                    if (message->MessageKind() == repMessage::kPropertyChange)
                        property(where, line.get(), line.get(), message->ToProperty());
                    if (const auto call = message->MethodInfo()) {
                        const auto now = object(where, call->AppObject(), call->ObjectIDText());
                        const std::shared_ptr<repMethod> method = call->Method();
                        const auto answer = now && method ? now->GetMethodByID(method->ID()) : nullptr;
                        items.push_back({where + QStringLiteral(" method"), method.get(), method ? answer.get() : nullptr,
                                         name(call->AppObject().get()) + QLatin1Char('.')
                                             + (method ? method->Name() : QStringLiteral("nothing"))});
                    }
                } else if (const auto condition = std::dynamic_pointer_cast<repCondition>(element)) {
                    sections(where, condition->Expression().get());
                } else if (const auto assignment = std::dynamic_pointer_cast<repAssignment>(element);
                           assignment && assignment->AssignmentKind() == repAssignment::kProperty) {
                    const auto now = object(where, assignment->AppObject(), assignment->ObjectIDText());
                    property(where, assignment->AppObject().get(), now.get(), assignment->AppProperty());
                }
            }
        for (int a = 1; a <= spec()->Assumptions(); ++a)
            sections(QStringLiteral("Default Assumption ") + spec()->Assumption(a)->Name(),
                     spec()->Assumption(a)->Expression().get());
        for (int j = 1; j <= spec()->InitConfs(); ++j) {
            const std::shared_ptr<repConfiguration> start = spec()->InitConf(j);
            for (int o = 1; o <= start->ObjConfigs(); ++o) {
                const std::shared_ptr<repConfigObject> entry = start->ObjConfig(o);
                const QString where = QStringLiteral("Jump Start %1, entry %2").arg(start->Name()).arg(o);
                const auto now = object(where, entry->AppObject(), entry->ObjID());
                for (int p = 1; p <= entry->PropConfigs(); ++p)
                    property(where + QStringLiteral(", value %1").arg(p), entry->AppObject().get(), now.get(),
                             entry->PropConfig(p)->AppProperty());
            }
        }
        return items;
    }
    // The references that hold another item than the application answers
    // for them now.
    static QStringList itemsMoved()
    {
        QStringList moved;
        for (const HeldItem& item : heldItems())
            if (item.held != item.answer)
                moved << item.where + QStringLiteral(": ") + item.shown;
        return moved;
    }
    // What each reference shows.
    static QStringList itemsShown()
    {
        QStringList shown;
        for (const HeldItem& item : heldItems())
            shown << item.where + QStringLiteral(": ") + item.shown;
        return shown;
    }

    // The BlendStation panel with an extension of the user's: a type
    // Litres, an internal object Tank with a property Level of that type
    // and a method Fill(litres); and a work that names them and the panel's
    // Display.Caption from every kind of reference: a chart "Fill" with a
    // property message to each, a call of Fill, a condition on both
    // properties and an assignment from Caption, variables of Text and
    // Litres; a default assumption on both properties; a jump start that
    // sets both.
    std::shared_ptr<repInternalObject> buildWork()
    {
        openSamplePanel();
        const std::shared_ptr<repType> litres = addType(QStringLiteral("Litres"));
        const std::shared_ptr<repInternalObject> tank = addObject(QStringLiteral("Tank"));
        if (!litres || !tank)
            return nullptr;
        const std::shared_ptr<repProperty> level = addProperty(*tank, QStringLiteral("Level"));
        level->SetAppType(litres);
        auto fill = std::make_shared<repMethod>();
        fill->SetID(app()->NewMethodNumber(*tank));
        fill->SetName(QStringLiteral("Fill"));
        fill->SetParams(1);
        fill->SetParamName(1, QStringLiteral("litres"));
        fill->SetParamType(1, litres);
        EXPECT_TRUE(tank->AddMethod(fill));
        const std::shared_ptr<IAppObject> display = object(QStringLiteral("Display"));
        const std::shared_ptr<repProperty> caption = display ? display->GetPropertyByID(1) : nullptr;
        const std::shared_ptr<repLSC> chart = newChartNamed(QStringLiteral("Fill"));
        if (!display || !caption || !chart)
            return nullptr;
        const std::shared_ptr<repInstance> user = chart->Instance(1);
        const std::shared_ptr<repInstance> displayLine = chart->AddNewInstance(display->ID(), 0);
        const std::shared_ptr<repInstance> tankLine = chart->AddNewInstance(tank->ID(), 0);
        repSymbolTable& table = spec()->SymbolTable();
        const auto variable = [&](const std::shared_ptr<repType>& type, const QString& value) {
            const std::shared_ptr<repVariable> made = table.GetNewVariable(*chart);
            made->SetAppType(type);
            made->SetValue(value);
            return made;
        };
        const auto send = [&](const std::shared_ptr<repInstance>& to, const std::shared_ptr<repProperty>& property,
                              const QString& value) {
            auto message = std::make_shared<repMessage>();
            message->InitSelf(*chart, repMessage::kPropertyChange, user, to, property, value);
            message->SetVariable(variable(property->AppType(), value));
            chart->AddElement(message, true);
        };
        send(displayLine, caption, QStringLiteral("Go"));
        send(tankLine, level, QStringLiteral("5"));
        auto call = std::make_shared<repMethodInfo>();
        call->SetAppObject(tank);
        call->SetMethod(fill);
        call->SetParam(1, variable(litres, QStringLiteral("3")));
        auto calling = std::make_shared<repMessage>();
        calling->InitSelf(*chart, repMessage::kMethodCall, user, tankLine, nullptr, QString());
        calling->SetMethodInfo(call);
        chart->AddElement(calling, true);
        const auto expression = [&] {
            auto made = std::make_shared<repCondExpression>();
            for (const auto& [owner, property, value] :
                 {std::tuple{std::static_pointer_cast<IAppObject>(tank), level, QStringLiteral("5")},
                  std::tuple{display, caption, QStringLiteral("Go")}}) {
                auto section = std::make_shared<repCondSection>();
                section->SetSectionKind(repCondSection::kProperty);
                section->SetAppObject(owner);
                section->SetAppProperty(property);
                section->SetValue(value);
                made->AddSection(section);
            }
            return made;
        };
        auto condition = std::make_shared<repCondition>();
        condition->SetRootLSC(chart.get());
        condition->SetID(chart->GetNewElemID());
        condition->SetDisplayOrder(chart->GetNextDisplayOrder());
        condition->SetExpression(expression());
        condition->AddInstance(tankLine);
        condition->AddInstance(displayLine);
        chart->AddElement(condition, false);
        auto assignment = std::make_shared<repAssignment>();
        assignment->SetID(chart->GetNewElemID());
        assignment->SetDisplayOrder(chart->GetNextDisplayOrder());
        assignment->SetAssignmentKind(repAssignment::kProperty);
        assignment->SetAppObject(display);
        assignment->SetAppProperty(caption);
        assignment->SetVariable(variable(caption->AppType(), QString()));
        assignment->AddInstance(displayLine);
        chart->AddElement(assignment, false);

        auto assumption = std::make_shared<repAssumption>();
        assumption->SetID(repRepository::RepIndex(elem_type::kAssumption, 1));
        assumption->SetName(QStringLiteral("Full"));
        assumption->SetExpression(expression());
        EXPECT_TRUE(spec()->AddAssumption(assumption));
        auto start = std::make_shared<repConfiguration>();
        start->SetID(repRepository::RepIndex(elem_type::kJumpStart, 1));
        start->SetName(QStringLiteral("Morning"));
        utlConfigHandler().UpdatePropertyValue(*start, display, caption, QStringLiteral("Go"));
        utlConfigHandler().UpdatePropertyValue(*start, tank, level, QStringLiteral("5"));
        EXPECT_TRUE(spec()->AddInitConf(start));
        return tank;
    }
};

// Opening the same panel again (to take a rebuilt one) under a work whose
// chart names the extension's internal object: the question names the
// object, the chart and what the extension loses; No leaves the work as it
// was. After Yes, the next Save Workspace asks before it writes the
// extension file without the object; No there writes nothing.
TEST_F(ApplicationChangeThroughTheProgram, ReopeningThePanelAsksBeforeTheExtensionsItemsGoAndBeforeTheFileLosesThem)
{
    openSamplePanel();
    const std::shared_ptr<repInternalObject> tank = addObject(QStringLiteral("Tank"));
    ASSERT_NE(tank, nullptr);
    addProperty(*tank, QStringLiteral("Level"));
    const std::shared_ptr<repLSC> chart = newChartNamed(QStringLiteral("Fill"));
    ASSERT_NE(chart, nullptr);
    addCondition(*chart, tank, 1);
    ASSERT_NO_FATAL_FAILURE(saveWorkspaceAs(QStringLiteral("work")));
    const QString extension = fileText(path(QStringLiteral("work.ext")));
    ASSERT_TRUE(extension.contains(QStringLiteral("<Name>Tank</Name>")));
    const QString question =
        QStringLiteral("The GUI application BlendStation.so replaces the whole application model.\r\n"
                       "What the work names is not the same in it:\r\n"
                       "%1 is internal object Tank now, nothing in BlendStation.so (LSC Fill).\r\n"
                       "property 1 of %1 is property Level now, nothing in BlendStation.so (LSC Fill).\r\n"
                       "The application extension's items go with the model: internal object Tank. The next save of "
                       "the extension file %2 asks before it writes the file without them.\r\n"
                       "Open the GUI application all the same?")
            .arg(tank->ID(), QDir::toNativeSeparators(path(QStringLiteral("work.ext"))));

    openApplication(QStringLiteral("BlendStation.so"), MsgResult::No);
    EXPECT_EQ(messages(), QStringList{question});
    EXPECT_EQ(app()->GetIntObjectByID(tank->ID()), tank);

    openApplication(QStringLiteral("BlendStation.so"), MsgResult::Yes);
    EXPECT_EQ(messages(), QStringList{question});
    EXPECT_EQ(app()->GetIntObjectByID(tank->ID()), nullptr);

    const QString saveQuestion =
        QStringLiteral("The application extension file %1 holds what the application model no longer has since "
                       "another GUI application was opened: internal object Tank.\r\n"
                       "Save the extension without them?")
            .arg(QDir::toNativeSeparators(path(QStringLiteral("work.ext"))));
    for (const MsgResult answer : {MsgResult::No, MsgResult::Yes}) {
        prompts->Clear();
        prompts->Enqueue(answer);
        menu("mnuFileSaveWorkspace");
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_EQ(messages().first(), saveQuestion);
        EXPECT_EQ(fileText(path(QStringLiteral("work.ext"))).contains(QStringLiteral("<Name>Tank</Name>")),
                  answer == MsgResult::No);
    }
    // Asked once: the file is written as the model is now.
    prompts->Clear();
    menu("mnuFileSaveWorkspace");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
}

// A new user's first steps: the OvenShop sample open, File > Open GUI
// Application of the Dimmer. The question names the sample's charts before
// anything changes; No leaves the sample's application, its charts' objects
// and the workspace as they were, so that Save Workspace writes the sample
// unchanged.
TEST_F(ApplicationChangeThroughTheProgram, AnotherPanelUnderASampleIsToldBeforeItMovesTheCharts)
{
    QDir(path(QString())).mkpath(QStringLiteral("oven"));
    const QString from = QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/OvenShop/OvenShop.");
    const QString to = path(QStringLiteral("oven/OvenShop."));
    for (const char* suffix : {"ews", "xml"})
        ASSERT_TRUE(QFile::copy(from + QLatin1String(suffix), to + QLatin1String(suffix)));
    prompts->EnqueueText(to + QStringLiteral("ews"));
    menu("mnuFileOpenWorkspace");
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    const std::shared_ptr<repLSC> chart = chartNamed(QStringLiteral("The main switch turns the light on"));
    ASSERT_NE(chart, nullptr);
    QStringList lifelines;
    for (int c = 1; c <= chart->Instances(); ++c)
        if (const IAppObject* object = chart->Instance(c)->AppObjectPtr())
            lifelines << object->strName();
    // The workspace as this program writes it (options it adds included),
    // before the door is declined.
    menu("mnuFileSaveWorkspace");
    prompts->Clear();
    const QString workspaceText = fileText(to + QStringLiteral("ews"));
    ASSERT_TRUE(workspaceText.contains(QStringLiteral("<ApplicationFile>OvenShop.so</ApplicationFile>")));

    openApplication(QStringLiteral("Dimmer.so"), MsgResult::No);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("The GUI application Dimmer.so replaces the whole "
                                                             "application model.\r\nWhat the work names is not the "
                                                             "same in it:\r\n")))
        << messages().first().toStdString();
    EXPECT_TRUE(messages().first().contains(QStringLiteral(" in Dimmer.so (LSC The main switch turns the light on")))
        << messages().first().toStdString();
    EXPECT_TRUE(messages().first().endsWith(QStringLiteral("\r\nOpen the GUI application all the same?")));
    EXPECT_TRUE(Singletons::Get<mgrGuiMgr>().LibraryFile().endsWith(QStringLiteral("OvenShop.so")));
    QStringList after;
    for (int c = 1; c <= chart->Instances(); ++c)
        if (const IAppObject* object = chart->Instance(c)->AppObjectPtr())
            after << object->strName();
    EXPECT_EQ(after, lifelines);
    prompts->Clear();
    menu("mnuFileSaveWorkspace");
    EXPECT_EQ(fileText(to + QStringLiteral("ews")), workspaceText);

    // Yes takes the Dimmer, as the user chose.
    openApplication(QStringLiteral("Dimmer.so"), MsgResult::Yes);
    EXPECT_TRUE(Singletons::Get<mgrGuiMgr>().LibraryFile().endsWith(QStringLiteral("Dimmer.so")));
}

// After the user answers Yes to File > Open GUI Application under a work,
// every reference of the work holds the item the new application gives for
// its owner and number, as opening the specification under it binds it: the
// same panel opened again (its rebuilt objects) and another panel. The
// extension's Tank and Litres go with the model, so what names them holds
// nothing and keeps its number. What the chart shows is the new
// application's names, and the jump start writes the new object's property.
TEST_F(ApplicationChangeThroughTheProgram, AfterYesEveryReferenceHoldsWhatTheNewApplicationGives)
{
    const char* const plugins[] = {"BlendStation.so", "Dimmer.so"};
    bool first = true;
    for (const char* plugin : plugins) {
        SCOPED_TRACE(plugin);
        if (!std::exchange(first, false)) {
            Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
            ASSERT_TRUE(quit());
            start();
        }
        const std::shared_ptr<repInternalObject> tank = buildWork();
        ASSERT_NE(tank, nullptr);
        const QString displayID = object(QStringLiteral("Display"))->ID();
        const QString tankID = tank->ID();
        // Saved and opened again: the explorer shows the jump start.
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("work.xml")));
        menu("mnuFileSaveSpecAs");
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("work.xml")));
        menu("mnuFileOpenUserSpec");
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        ASSERT_NE(explorer().Node(spec()->InitConf(1)->ID()), nullptr);
        ASSERT_TRUE(itemsMoved().isEmpty()) << itemsMoved().join(QLatin1Char('\n')).toStdString();

        Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
        openApplication(QString::fromLatin1(plugin), MsgResult::Yes);
        ASSERT_EQ(messages().size(), 1);
        ASSERT_TRUE(messages().first().endsWith(QStringLiteral("Open the GUI application all the same?")));
        ASSERT_EQ(app()->GetIntObjectByID(tankID), nullptr);
        ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LibraryFile().endsWith(QLatin1String(plugin)));
        EXPECT_TRUE(itemsMoved().isEmpty()) << itemsMoved().join(QLatin1Char('\n')).toStdString();

        // The Display's number names the new application's object; its
        // property 1 is what each reference to Caption shows.
        const std::shared_ptr<IAppObject> now = app()->GetAppObjectByID(displayID);
        ASSERT_NE(now, nullptr);
        const std::shared_ptr<repProperty> caption = now->GetPropertyByID(1);
        ASSERT_NE(caption, nullptr);
        const QString named = now->strName() + QLatin1Char('.') + caption->Name();
        const QStringList expected{
            QStringLiteral("LSC Fill, element 2 property: ") + named,
            QStringLiteral("LSC Fill, element 3 property: nothing.nothing"),
            QStringLiteral("LSC Fill, element 4 object: nothing"),
            QStringLiteral("LSC Fill, element 4 method: nothing.nothing"),
            QStringLiteral("LSC Fill, element 5, section 1 object: nothing"),
            QStringLiteral("LSC Fill, element 5, section 1 property: nothing.nothing"),
            QStringLiteral("LSC Fill, element 5, section 2 object: ") + now->strName(),
            QStringLiteral("LSC Fill, element 5, section 2 property: ") + named,
            QStringLiteral("LSC Fill, element 6 object: ") + now->strName(),
            QStringLiteral("LSC Fill, element 6 property: ") + named,
            QStringLiteral("Default Assumption Full, section 1 object: nothing"),
            QStringLiteral("Default Assumption Full, section 1 property: nothing.nothing"),
            QStringLiteral("Default Assumption Full, section 2 object: ") + now->strName(),
            QStringLiteral("Default Assumption Full, section 2 property: ") + named,
            QStringLiteral("Jump Start Morning, entry 1 object: ") + now->strName(),
            QStringLiteral("Jump Start Morning, entry 1, value 1 property: ") + named,
            QStringLiteral("Jump Start Morning, entry 2 object: nothing"),
            QStringLiteral("Jump Start Morning, entry 2, value 1 property: nothing.nothing"),
        };
        QStringList shown;
        for (const QString& line : itemsShown())
            if (!line.startsWith(QLatin1String("variable ")))
                shown << line;
        EXPECT_EQ(shown, expected);
        // The message to the Display's lifeline shows the property it now
        // names, and the file names Tank and its members by their numbers.
        const std::shared_ptr<repLSC> chart = chartNamed(QStringLiteral("Fill"));
        ASSERT_NE(chart, nullptr);
        const auto toDisplay = std::dynamic_pointer_cast<repMessage>(chart->Element(2));
        ASSERT_NE(toDisplay, nullptr);
        EXPECT_EQ(toDisplay->ToProperty(), caption);
        const auto toTank = std::dynamic_pointer_cast<repMessage>(chart->Element(3));
        ASSERT_NE(toTank, nullptr);
        EXPECT_EQ(toTank->UnresolvedToProperty(), QStringLiteral("1"));
        const auto call = std::dynamic_pointer_cast<repMessage>(chart->Element(4));
        ASSERT_TRUE(call && call->MethodInfo());
        EXPECT_EQ(call->MethodInfo()->ObjectIDText(), tankID);

        // The jump start writes the new object's property.
        prompts->Clear();
        utlAppMgrUtils().SetObjValue(*now, *caption, QStringLiteral("Stop"));
        popup(spec()->InitConf(1)->ID(), "pmnuJumpStartApply");
        EXPECT_EQ(utlAppMgrUtils().GetObjValue(*now, *caption), QStringLiteral("Go"));
    }
}

// An extension that makes an object of the work an instance of a class is
// told with the members it would move, before anything changes; No leaves
// the object as it was.
TEST_F(ApplicationChangeThroughTheProgram, AnExtensionThatGivesAnObjectAClassIsToldBeforeItIsRead)
{
    openSamplePanel();
    const std::shared_ptr<repInternalObject> pump = addObject(QStringLiteral("Pump"));
    ASSERT_NE(pump, nullptr);
    addProperty(*pump, QStringLiteral("Level"));
    const std::shared_ptr<repLSC> chart = newChartNamed(QStringLiteral("Pumping"));
    ASSERT_NE(chart, nullptr);
    addCondition(*chart, pump, 1);
    QFile file(path(QStringLiteral("valve.ext")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<Application_Extension><Classes><Class><ID>9</ID><Name>Valve</Name><IsOriginal>False"
                              "</IsOriginal><Properties><Property><ID>1</ID><Name>Open</Name><Type>EngineVariant</Type>"
                              "<IsOriginal>False</IsOriginal></Property></Properties><Methods/></Class></Classes>"
                              "<GUI_Objects/><Internal_Objects><Int_Object><ID>%1</ID><Name>Pump</Name><IsOriginal>"
                              "False</IsOriginal><IsExternal>False</IsExternal><ClassName>Valve</ClassName>"
                              "<Properties/><Methods/></Int_Object></Internal_Objects><Func_Libs/><Types/>"
                              "</Application_Extension>")
                   .arg(repRepository::RevRepIndex(elem_type::kInternalObject, pump->ID()))
                   .toUtf8());
    file.close();

    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("valve.ext")));
    prompts->Enqueue(MsgResult::No);
    menu("mnuFileOpenAppExt");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The application extension valve.ext changes what the work "
                                                     "names:\r\nproperty 1 of %1 is property Level now, property Open "
                                                     "with valve.ext (LSC Pumping).\r\nOpen the application extension "
                                                     "all the same?")
                                          .arg(pump->ID())});
    EXPECT_EQ(pump->Class(), nullptr);
    EXPECT_EQ(app()->Classes(), 0);
    EXPECT_EQ(pump->GetPropertyByID(1)->Name(), QStringLiteral("Level"));
}

// The object dialog's class box: an object whose own property a chart
// names does not become an instance of a class that gives that number
// another name, and an instance whose class's property a chart names does
// not leave the class when the object has no such property of its own.
// Each is refused naming the chart, and the box stays as it was.
TEST_F(ApplicationChangeThroughTheProgram, TheClassBoxIsRefusedWhereAChartNamesAMemberTheChangeWouldMove)
{
    openSamplePanel();
    const std::shared_ptr<repClass> valve = addClass(QStringLiteral("Valve"));
    ASSERT_NE(valve, nullptr);
    addProperty(*valve, QStringLiteral("Open"));
    const std::shared_ptr<repInternalObject> pump = addObject(QStringLiteral("Pump"));
    ASSERT_NE(pump, nullptr);
    addProperty(*pump, QStringLiteral("Level"));
    prompts->EnqueueText(QStringLiteral("1"));
    popup(valve->ID(), "pmnuClassInstances");
    ASSERT_EQ(app()->IntObjects(), 2);
    const std::shared_ptr<repInternalObject> gauge = app()->IntObject(2);
    ASSERT_EQ(gauge->Class(), valve);

    const std::shared_ptr<repLSC> chart = newChartNamed(QStringLiteral("Flow"));
    ASSERT_NE(chart, nullptr);
    addCondition(*chart, pump, 1);
    addCondition(*chart, gauge, 1);

    struct Case {
        const char* what;
        std::shared_ptr<repInternalObject> object;
        QString cls; // chosen in the box before the click; empty: the box is cleared
        QString text;
        std::shared_ptr<repClass> keeps;
    };
    const Case cases[] = {
        {"an object made an instance", pump, QStringLiteral("Valve"),
         QStringLiteral("Pump cannot become an instance of class Valve: the work names members of Pump that the class "
                        "does not give under the same number and name:\r\nproperty 1 of %1 is property Level now, "
                        "property Open in class Valve (LSC Flow).")
             .arg(pump->ID()),
         nullptr},
        {"an instance made an object of its own", gauge, QString(),
         QStringLiteral("%1 cannot stop being an instance of class Valve: the work names members of the class on %1 "
                        "that %1 does not give itself under the same number and name:\r\nproperty 1 of %2 is property "
                        "Open now, nothing without the class (LSC Flow).")
             .arg(gauge->strName(), gauge->ID()),
         valve},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->Clear();
        setClassInDialog(*c.object, c.cls);
        EXPECT_EQ(messages(), QStringList{c.text});
        EXPECT_EQ(c.object->Class(), c.keeps);
    }
}

// Unload Function Library while a chart calls the library is refused,
// naming the chart. A library of the same name loaded after the library
// left with the application model tells which call it answers with a
// function of another name.
TEST_F(ApplicationChangeThroughTheProgram, UnloadIsRefusedWhileAChartCallsAndALaterLibraryTellsWhatNoLongerMatches)
{
    openSamplePanel();
    prompts->EnqueueText(pluginPath(QStringLiteral("NumberKit.xml")));
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    ASSERT_EQ(app()->FuncLibs(), 1);
    const std::shared_ptr<repFuncLib> kit = app()->FuncLib(1);
    ASSERT_EQ(kit->GetImpFuncByID(4)->Name(), QStringLiteral("*"));

    const std::shared_ptr<repLSC> chart = newChartNamed(QStringLiteral("Product"));
    ASSERT_NE(chart, nullptr);
    auto term = std::make_shared<repFunctionInfo>();
    term->SetFuncKind(repFunctionInfo::kImpFunc);
    term->SetImpFunc(kit->GetImpFuncByID(4));
    for (int i = 1; i <= 2; ++i) {
        auto variable = spec()->SymbolTable().GetNewVariable(*chart);
        variable->SetValue(QString::number(i + 2));
        variable->SetIsConstant(true);
        term->SetParam(i, variable);
    }
    auto assignment = std::make_shared<repAssignment>();
    assignment->SetID(chart->GetNewElemID());
    assignment->SetDisplayOrder(chart->GetNextDisplayOrder());
    assignment->SetAssignmentKind(repAssignment::kFunction);
    assignment->SetVariable(spec()->SymbolTable().GetNewVariable(*chart));
    assignment->SetFuncInfo(term);
    assignment->AddInstance(chart->Instance(1));
    chart->AddElement(assignment, false);

    deleteFromExplorer(kit->ID(), "pmnuImpFuncUnload");
    EXPECT_EQ(messages().last(), QStringLiteral("Function library NumberKit is used by the following:\r\nLSC Product"
                                                "\r\n\r\nFunction library cannot be unloaded!"));
    EXPECT_EQ(app()->GetFuncLibByName(QStringLiteral("NumberKit")), kit);

    // The library goes with the application model; another NumberKit,
    // whose function 4 is "/", is loaded.
    Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
    openApplication(QStringLiteral("BlendStation.so"), MsgResult::Yes);
    ASSERT_EQ(app()->GetFuncLibByName(QStringLiteral("NumberKit")), nullptr);
    QString other = fileText(pluginPath(QStringLiteral("NumberKit.xml")));
    other.replace(QStringLiteral("<ID>4</ID><Name>*</Name>"), QStringLiteral("<ID>4</ID><Name>@</Name>"))
        .replace(QStringLiteral("<ID>5</ID><Name>/</Name>"), QStringLiteral("<ID>5</ID><Name>*</Name>"))
        .replace(QStringLiteral("<ID>4</ID><Name>@</Name>"), QStringLiteral("<ID>4</ID><Name>/</Name>"));
    ASSERT_TRUE(other.contains(QStringLiteral("<ID>4</ID><Name>/</Name>")));
    QFile file(path(QStringLiteral("NumberKit.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(other.toUtf8());
    file.close();
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("NumberKit.xml")));
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    ASSERT_NE(app()->GetFuncLibByName(QStringLiteral("NumberKit")), nullptr);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The function library NumberKit is loaded, but what the work "
                                                     "calls of it does not match it:\r\nFunction 4 of NumberKit is "
                                                     "\"/\" in the library loaded; the calls were made with \"*\" "
                                                     "(LSC Product).")});
}

// A number is given once: an internal object, a class or a type deleted
// while only a saved file may still name it does not give its number to the
// next new item of its kind, in the session nor after the workspace is
// saved, the program started again and the workspace opened.
TEST_F(ApplicationChangeThroughTheProgram, ADeletedItemsNumberIsNotGivenAgainAfterSaveAndOpen)
{
    struct Kind {
        const char* what;
        std::function<QString(const QString& name)> add; // the new item's ID
        const char* deleteItem;
    };
    const Kind kinds[] = {
        {"an internal object",
         [this](const QString& name) {
             const auto made = addObject(name);
             return made ? made->ID() : QString();
         },
         "pmnuObjectDelete"},
        {"a class",
         [this](const QString& name) {
             const auto made = addClass(name);
             return made ? made->ID() : QString();
         },
         "pmnuClassDelete"},
        {"a type",
         [this](const QString& name) {
             const auto made = addType(name);
             return made ? made->ID() : QString();
         },
         "pmnuTypeDelete"},
    };
    openSamplePanel();
    std::vector<QString> last;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.what);
        const QString first = kind.add(QStringLiteral("First"));
        const QString bell = kind.add(QStringLiteral("Bell"));
        ASSERT_FALSE(first.isEmpty());
        ASSERT_FALSE(bell.isEmpty());
        deleteFromExplorer(bell, kind.deleteItem);
        ASSERT_EQ(explorer().Node(bell), nullptr);
        const QString siren = kind.add(QStringLiteral("Siren"));
        EXPECT_GT(siren, bell);
        deleteFromExplorer(siren, kind.deleteItem);
        ASSERT_EQ(explorer().Node(siren), nullptr);
        last.push_back(siren);
    }
    ASSERT_NO_FATAL_FAILURE(saveWorkspaceAs(QStringLiteral("numbers")));

    ASSERT_TRUE(quit());
    start();
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("numbers.ews")));
    menu("mnuFileOpenWorkspace");
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        SCOPED_TRACE(kinds[k].what);
        EXPECT_GT(kinds[k].add(QStringLiteral("Gong")), last[k]);
    }
}

// An extension whose type takes the ID of a type of the application's
// description, under another name, is refused naming both: whatever names
// the description's type by its ID would otherwise name the extension's.
TEST_F(ApplicationChangeThroughTheProgram, AnExtensionTypeOnADescriptionTypesIDIsRefused)
{
    openSamplePanel();
    std::shared_ptr<repType> held;
    for (int i = 1; i <= app()->AppTypes() && !held; ++i)
        if (app()->AppType(i)->IsOriginal() && app()->AppType(i)->Name() != QLatin1String("EngineVariant"))
            held = app()->AppType(i);
    ASSERT_NE(held, nullptr);
    const int number = repRepository::RevRepIndex(elem_type::kType, held->ID());
    QFile file(path(QStringLiteral("speed.ext")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<Application_Extension><Classes/><GUI_Objects/><Internal_Objects/><Func_Libs/><Types>"
                              "<Type><ID>%1</ID><Name>Speed</Name><Description>s</Description><Symbolic>False"
                              "</Symbolic><Original>False</Original><Kind>String</Kind><Length>4</Length></Type>"
                              "</Types></Application_Extension>")
                   .arg(number)
                   .toUtf8());
    file.close();
    const int types = app()->AppTypes();
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("speed.ext")));
    menu("mnuFileOpenAppExt");
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().endsWith(QStringLiteral("Types item 1: the type \"Speed\" takes the ID %1 of the "
                                                           "type \"%2\".")
                                                .arg(held->ID(), held->Name())))
        << messages().first().toStdString();
    EXPECT_EQ(app()->AppTypes(), types);
    EXPECT_EQ(app()->GetAppTypeByID(held->ID()), held);
}

// Save Workspace As into another folder writes names that lead from the
// copy to the files the work was read from: the application a sample names
// by a name the loader finds it by, and a function library its extension
// names relatively. Open Workspace of the copy then opens both.
TEST_F(ApplicationChangeThroughTheProgram, SaveWorkspaceAsElsewhereWritesNamesThatLeadToTheSameFiles)
{
    // The Reckoner sample, with a library of the user's own beside it,
    // named relatively by the extension.
    QDir(path(QString())).mkpath(QStringLiteral("reck/libs"));
    const QString from = QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/Reckoner/Reckoner.");
    const QString to = path(QStringLiteral("reck/Reckoner."));
    for (const char* suffix : {"ews", "xml", "ext"})
        ASSERT_TRUE(QFile::copy(from + QLatin1String(suffix), to + QLatin1String(suffix)));
    QString kit = fileText(pluginPath(QStringLiteral("NumberKit.xml")));
    kit.replace(QStringLiteral("<LibName>NumberKit</LibName>"), QStringLiteral("<LibName>MyKit</LibName>"));
    QFile descriptor(path(QStringLiteral("reck/libs/MyKit.xml")));
    ASSERT_TRUE(descriptor.open(QIODevice::WriteOnly));
    descriptor.write(kit.toUtf8());
    descriptor.close();
    QString extension = fileText(to + QStringLiteral("ext"));
    extension.replace(QStringLiteral("</Func_Libs>"), QStringLiteral("<XMLFile>libs/MyKit.xml</XMLFile></Func_Libs>"));
    QFile ext(to + QStringLiteral("ext"));
    ASSERT_TRUE(ext.open(QIODevice::WriteOnly));
    ext.write(extension.toUtf8());
    ext.close();
    prompts->EnqueueText(to + QStringLiteral("ews"));
    menu("mnuFileOpenWorkspace");
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_NE(app()->GetFuncLibByName(QStringLiteral("MyKit")), nullptr);
    const int libraries = app()->FuncLibs();

    QDir(path(QString())).mkpath(QStringLiteral("copy/deeper"));
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("copy/deeper/Reckoner.ews")));
    menu("mnuFileSaveWorkspaceAs");
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    const QString copied = fileText(path(QStringLiteral("copy/deeper/Reckoner.ext")));
    EXPECT_TRUE(copied.contains(QStringLiteral("<XMLFile>../../reck/libs/MyKit.xml</XMLFile>"))) << copied.toStdString();
    const QString workspace = fileText(path(QStringLiteral("copy/deeper/Reckoner.ews")));
    const QString application = workspace.section(QStringLiteral("<ApplicationFile>"), 1).section(QStringLiteral("<"), 0, 0);
    EXPECT_TRUE(QFileInfo(QDir(path(QStringLiteral("copy/deeper"))).filePath(application)).exists())
        << application.toStdString();

    ASSERT_TRUE(quit());
    start();
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("copy/deeper/Reckoner.ews")));
    menu("mnuFileOpenWorkspace");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(app()->GetFuncLibByName(QStringLiteral("MyKit")), nullptr);
    EXPECT_EQ(app()->FuncLibs(), libraries);
    EXPECT_TRUE(Singletons::Get<mgrGuiMgr>().IsLoaded());
}

} // namespace
} // namespace korrin::test
