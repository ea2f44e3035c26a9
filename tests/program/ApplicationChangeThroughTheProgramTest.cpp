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
#include "ApplicationChangeProgram.h"

#include "application/IAppObject.h"
#include "application/mgrGuiMgr.h"
#include "application/repClass.h"
#include "application/repFuncLib.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/ui/dlgAppObject.h"
#include "model/repAssignment.h"
#include "model/repInstance.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace korrin::test {
namespace {

QString fileText(const QString& file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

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
// description, under another name, keeps the description's type on its ID:
// the extension's type takes a free number, told naming both, and the rest
// of the file loads.
TEST_F(ApplicationChangeThroughTheProgram, AnExtensionTypeOnADescriptionTypesIDTakesAFreeNumber)
{
    openSamplePanel();
    std::shared_ptr<repType> held;
    int highest = 0;
    for (int i = 1; i <= app()->AppTypes(); ++i) {
        const std::shared_ptr<repType> type = app()->AppType(i);
        highest = std::max(highest, repRepository::RevRepIndex(elem_type::kType, type->ID()));
        if (!held && type->IsOriginal() && type->Name() != QLatin1String("EngineVariant"))
            held = type;
    }
    ASSERT_NE(held, nullptr);
    const int number = repRepository::RevRepIndex(elem_type::kType, held->ID());
    QFile file(path(QStringLiteral("speed.ext")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QStringLiteral("<Application_Extension><Classes/><GUI_Objects/><Internal_Objects><Int_Object><ID>7</ID>"
                              "<Name>Pump</Name><IsOriginal>False</IsOriginal><IsExternal>False</IsExternal><Layout>"
                              "<Top>0</Top><Left>0</Left><Width>0</Width><Height>0</Height></Layout><Properties>"
                              "<Property><Name>Rate</Name><ID>1</ID><Type>Speed</Type><IsOriginal>False</IsOriginal>"
                              "</Property></Properties><Methods/></Int_Object></Internal_Objects><Func_Libs/><Types>"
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
    const QString moved = repRepository::RepIndex(elem_type::kType, highest + 1);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().endsWith(
        QStringLiteral("The type Speed takes the ID %1: %2 is the type %3's.").arg(moved, held->ID(), held->Name())))
        << messages().first().toStdString();
    EXPECT_EQ(app()->AppTypes(), types + 1);
    EXPECT_EQ(app()->GetAppTypeByID(held->ID()), held);
    const std::shared_ptr<repType> speed = app()->GetAppTypeByID(moved);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->Name(), QStringLiteral("Speed"));
    const std::shared_ptr<repInternalObject> pump = app()->GetIntObjectByID(repRepository::RepIndex(elem_type::kInternalObject, 7));
    ASSERT_NE(pump, nullptr);
    ASSERT_NE(pump->GetPropertyByID(1), nullptr);
    EXPECT_EQ(pump->GetPropertyByID(1)->AppType(), speed);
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
