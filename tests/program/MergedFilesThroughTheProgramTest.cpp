// What the user added keeps its place when another file gives the same
// numbers: a rebuilt panel whose description gives a property and a type the
// numbers of the user's extension, read under the saved workspace; a
// colleague's extension opened into a work whose objects hold members of the
// same numbers; and a member deleted, saved and the program started again,
// whose number a new member never takes, so that an older copy of the
// specification added later does not name the newcomer.
#include "ApplicationChangeProgram.h"
#include "TextFiles.h"

#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "model/ChartHooks.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "shell/clsWorkSpace.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QFile>

namespace korrin::test {
namespace {

class MergedFilesThroughTheProgram : public ApplicationChangeThroughTheProgram {
protected:
    // What the chart's references name now, as the index reads them.
    static QStringList namedBy(const QString& chart)
    {
        QStringList named;
        for (const AppItemUse& use : ChartHooks::Get().ItemUses())
            if (use.user == QStringLiteral("LSC ") + chart && use.ref.kind != AppItemKind::Item)
                named << app()->Describe(use.ref);
        for (const AppItemUse& use : ChartHooks::Get().ItemUses())
            if (use.user == QStringLiteral("LSC ") + chart && use.ref.kind == AppItemKind::Item
                && repRepository::ElemType(use.ref.item) == elem_type::kType)
                named << app()->Describe(use.ref);
        return named;
    }
    // The names of the object's properties by their numbers: "1 Caption".
    static QStringList properties(const IAppObject& object)
    {
        QStringList list;
        for (int i = 1; i <= object.AppProperties(); ++i)
            list << QStringLiteral("%1 %2").arg(object.AppProperty(i)->ID()).arg(object.AppProperty(i)->Name());
        return list;
    }
    static std::shared_ptr<IAppObject> display() { return guiObjectNamed(QStringLiteral("Display")); }
    void openWorkspace(const QString& file)
    {
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileOpenWorkspace");
    }
};

const QString kBlink = QStringLiteral(
    "<Property><Name>Blink</Name><ID>2</ID><Type>Text</Type><Default>False</Default>"
    "<Synchronous>False</Synchronous><Original>True</Original><Prefix></Prefix><InOnly>False</InOnly>"
    "<CanBeChangedExternally>False</CanBeChangedExternally><Affects>Self</Affects>"
    "<ENGIsStandard>False</ENGIsStandard><ENGMapsTo></ENGMapsTo><ENGConversionToString></ENGConversionToString>"
    "<ENGConversionFromString></ENGConversionFromString><ENG_VBUpdateProperty></ENG_VBUpdateProperty>"
    "</Property>");
const QString kMode = QStringLiteral(
    "<Type><ID>4</ID><Name>Mode</Name><Description>m</Description><Symbolic>False</Symbolic>"
    "<Original>True</Original><Kind>String</Kind><Length>8</Length></Type>");

// The panel's author rebuilds the panel: its description gives Display a
// property, and the application a type, under the numbers the user's
// extension gives Colour and Speed. Open Workspace keeps both of the user's
// (each under a new number, told in one warning), the chart goes on naming
// them, the workspace keeps naming its extension, and Save Workspace writes
// them; opened again, nothing more moves.
TEST_F(MergedFilesThroughTheProgram, ARebuiltPanelsMembersAndTypesTakeNothingOfTheUsersExtension)
{
    const struct {
        const char* what;
        bool property;
        bool type;
    } cases[] = {{"a property", true, false}, {"a type", false, true}, {"a property and a type", true, true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a new start of the program.
        if (n > 0) {
            ASSERT_TRUE(quit());
            start();
        }
        const QString folder = QStringLiteral("case%1").arg(++n);
        QDir(path(QString())).mkpath(folder);
        const QString plugin = path(folder + QStringLiteral("/BlendStation.so"));
        const QString description = path(folder + QStringLiteral("/appBlendStation.xml"));
        ASSERT_TRUE(QFile::copy(pluginPath(QStringLiteral("BlendStation.so")), plugin));
        const QString text = ReadText(pluginPath(QStringLiteral("appBlendStation.xml")));
        WriteText(description, text);
        prompts->Clear();
        prompts->EnqueueText(plugin);
        prompts->Enqueue(MsgResult::Yes);
        menu("mnuFileOpenUserApp");
        ASSERT_NE(display(), nullptr);
        ASSERT_EQ(properties(*display()), QStringList{QStringLiteral("1 Caption")});

        const std::shared_ptr<repProperty> colour = addProperty(*display(), QStringLiteral("Colour"));
        ASSERT_EQ(colour->ID(), 2);
        const std::shared_ptr<repType> speed = addType(QStringLiteral("Speed"));
        ASSERT_NE(speed, nullptr);
        ASSERT_EQ(speed->ID(), QStringLiteral("ID10004"));
        const QString chartName = QStringLiteral("Paint%1").arg(n);
        const std::shared_ptr<repLSC> chart = newChartNamed(chartName);
        ASSERT_NE(chart, nullptr);
        addCondition(*chart, display(), 2);
        spec()->SymbolTable().GetNewVariable(*chart)->SetAppType(speed);
        const QStringList named{QStringLiteral("property Colour"), QStringLiteral("type Speed")};
        ASSERT_EQ(namedBy(chartName), named);
        ASSERT_NO_FATAL_FAILURE(saveWorkspaceAs(folder + QStringLiteral("/work")));

        QString rebuilt = text;
        if (c.property) {
            const QString caption = QStringLiteral("<ENGName>Display</ENGName>");
            const qsizetype at = rebuilt.indexOf(QStringLiteral("</Property>"), rebuilt.indexOf(caption));
            ASSERT_GT(at, 0);
            rebuilt.insert(at + qsizetype(QStringLiteral("</Property>").size()), kBlink);
        }
        if (c.type)
            rebuilt.replace(QStringLiteral("</Types>"), kMode + QStringLiteral("</Types>"));
        WriteText(description, rebuilt);

        openWorkspace(path(folder + QStringLiteral("/work.ews")));
        QStringList told;
        if (c.type)
            told << QStringLiteral("The type Speed takes the ID ID10005: ID10004 is the type Mode's.");
        if (c.property)
            told << QStringLiteral("The property Colour of GUI object Display takes the number 3: the number 2 is the "
                                   "property Blink's.");
        ASSERT_EQ(messages().size(), 1) << messages().join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(messages().first().endsWith(told.join(QStringLiteral("\r\n")))) << messages().first().toStdString();
        ASSERT_NE(display(), nullptr);
        EXPECT_EQ(properties(*display()),
                  c.property ? QStringList({QStringLiteral("1 Caption"), QStringLiteral("2 Blink"),
                                            QStringLiteral("3 Colour")})
                             : QStringList({QStringLiteral("1 Caption"), QStringLiteral("2 Colour")}));
        EXPECT_EQ(app()->GetAppTypeByName(QStringLiteral("Speed"), false)->ID(),
                  c.type ? QStringLiteral("ID10005") : QStringLiteral("ID10004"));
        EXPECT_EQ(namedBy(chartName), named);
        EXPECT_EQ(Singletons::Get<mgrWorkspaceMgr>().Workspace().ExtensionPath(),
                  path(folder + QStringLiteral("/work.ext")));
        // The files still give the old numbers: the work counts as changed.
        EXPECT_TRUE(Singletons::Get<mgrWorkspaceMgr>().IsModified(mgrWorkspaceMgr::WorkFile::Extension));

        prompts->Clear();
        menu("mnuFileSaveWorkspace");
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
        const QString extension = ReadText(path(folder + QStringLiteral("/work.ext")));
        EXPECT_TRUE(extension.contains(QStringLiteral("<Name>Colour</Name>"))) << extension.toStdString();
        EXPECT_TRUE(extension.contains(QStringLiteral("<Name>Speed</Name>"))) << extension.toStdString();

        openWorkspace(path(folder + QStringLiteral("/work.ews")));
        EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(namedBy(chartName), named);
        EXPECT_FALSE(Singletons::Get<mgrWorkspaceMgr>().IsModified(mgrWorkspaceMgr::WorkFile::Extension));
    }
}

// A colleague's extension gives Display and the internal object Tank
// members under the numbers the work's own members hold. File > Open
// Application Extension keeps every member (the colleague's on the numbers
// their file gives, the work's under new numbers, told in one warning), the
// chart goes on naming the work's, and Save Application Extension writes
// them all.
TEST_F(MergedFilesThroughTheProgram, AColleaguesExtensionKeepsItsMembersBesideTheWorksOfTheSameNumbers)
{
    openSamplePanel();
    const std::shared_ptr<repInternalObject> tank = addObject(QStringLiteral("Tank"));
    ASSERT_NE(tank, nullptr);
    addProperty(*tank, QStringLiteral("Level"));
    addProperty(*tank, QStringLiteral("Volume"));
    ASSERT_EQ(addProperty(*display(), QStringLiteral("Colour"))->ID(), 2);
    const std::shared_ptr<repLSC> chart = newChartNamed(QStringLiteral("Fill"));
    ASSERT_NE(chart, nullptr);
    addCondition(*chart, tank, 2);
    addCondition(*chart, display(), 2);
    const QStringList named{QStringLiteral("property Volume"), QStringLiteral("property Colour")};
    ASSERT_EQ(namedBy(QStringLiteral("Fill")), named);

    const int tankNumber = repRepository::RevRepIndex(elem_type::kInternalObject, tank->ID());
    const auto property = [](int id, const char* name) {
        return QStringLiteral("<Property><Name>%1</Name><ID>%2</ID><Type>Text</Type><Default>False</Default>"
                              "<Synchronous>False</Synchronous><IsOriginal>False</IsOriginal></Property>")
            .arg(QLatin1String(name))
            .arg(id);
    };
    const QString colleague = path(QStringLiteral("colleague.ext"));
    WriteText(colleague,
              QStringLiteral("<Application_Extension><Classes/><GUI_Objects><GUI_Object><ID>2</ID><Name>Display</Name>"
                             "<Kind>GUI_In</Kind><IsExternal>False</IsExternal><Properties>%1</Properties><Methods/>"
                             "</GUI_Object></GUI_Objects><Internal_Objects><Int_Object><ID>%2</ID><Name>Tank</Name>"
                             "<IsOriginal>False</IsOriginal><IsExternal>False</IsExternal><Layout><Top>0</Top><Left>0"
                             "</Left><Width>0</Width><Height>0</Height></Layout><Properties>%3%4</Properties><Methods/>"
                             "</Int_Object></Internal_Objects><Func_Libs/><Types/></Application_Extension>")
                  .arg(property(2, "Shade"))
                  .arg(tankNumber)
                  .arg(property(1, "Level"), property(2, "Pressure")));

    prompts->Clear();
    prompts->EnqueueText(colleague);
    menu("mnuFileOpenAppExt");
    ASSERT_EQ(messages().size(), 1) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages().first().endsWith(
        QStringLiteral("The property Colour of GUI object Display of the work takes the number 3: the extension gives "
                       "the number 2 to the property Shade.\r\nThe property Volume of internal object Tank of the "
                       "work takes the number 3: the extension gives the number 2 to the property Pressure.")))
        << messages().first().toStdString();
    EXPECT_EQ(properties(*display()), QStringList({QStringLiteral("1 Caption"), QStringLiteral("3 Colour"),
                                                   QStringLiteral("2 Shade")}));
    EXPECT_EQ(properties(*tank), QStringList({QStringLiteral("1 Level"), QStringLiteral("3 Volume"),
                                              QStringLiteral("2 Pressure")}));
    EXPECT_EQ(namedBy(QStringLiteral("Fill")), named);

    prompts->Clear();
    prompts->Enqueue(MsgResult::Yes);
    menu("mnuFileSaveAppExt");
    const QString written = ReadText(colleague);
    for (const char* name : {"Colour", "Shade", "Level", "Volume", "Pressure"})
        EXPECT_TRUE(written.contains(QStringLiteral("<Name>%1</Name>").arg(QLatin1String(name))))
            << name << "\n" << written.toStdString();
}

// A member's number is given once: Tank's Volume (2), named by a chart, is
// saved; the chart and Volume are deleted and the workspace saved again.
// After a new start, a new property of Tank takes 3, not Volume's 2, and
// Add Specification of the older copy gives its chart a reference that
// names nothing rather than the newcomer.
TEST_F(MergedFilesThroughTheProgram, ADeletedMembersNumberIsNotGivenAgainAfterSaveAndANewStart)
{
    openSamplePanel();
    std::shared_ptr<repInternalObject> tank = addObject(QStringLiteral("Tank"));
    ASSERT_NE(tank, nullptr);
    addProperty(*tank, QStringLiteral("Level"));
    const std::shared_ptr<repProperty> volume = addProperty(*tank, QStringLiteral("Volume"));
    ASSERT_EQ(volume->ID(), 2);
    const std::shared_ptr<repLSC> chart = newChartNamed(QStringLiteral("Gauge"));
    ASSERT_NE(chart, nullptr);
    addCondition(*chart, tank, 2);
    ASSERT_NO_FATAL_FAILURE(saveWorkspaceAs(QStringLiteral("work")));
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("work.xml")), path(QStringLiteral("older.xml"))));

    prompts->Clear();
    prompts->Enqueue(MsgResult::Yes);
    popup(chart->ID(), "pmnuLSCDelete");
    ASSERT_EQ(chartNamed(QStringLiteral("Gauge")), nullptr);
    ASSERT_TRUE(app()->DeleteProperty(*tank, *volume));
    prompts->Clear();
    menu("mnuFileSaveWorkspace");

    ASSERT_TRUE(quit());
    start();
    openWorkspace(path(QStringLiteral("work.ews")));
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    tank = objectNamed(QStringLiteral("Tank"));
    ASSERT_NE(tank, nullptr);
    ASSERT_EQ(properties(*tank), QStringList{QStringLiteral("1 Level")});
    EXPECT_EQ(addProperty(*tank, QStringLiteral("Pressure"))->ID(), 3);

    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("older.xml")));
    prompts->Enqueue(MsgResult::Ok);
    menu("mnuFileAddSpec");
    ASSERT_NE(chartNamed(QStringLiteral("Gauge")), nullptr);
    EXPECT_FALSE(namedBy(QStringLiteral("Gauge")).contains(QStringLiteral("property Pressure")))
        << namedBy(QStringLiteral("Gauge")).join(QLatin1Char('|')).toStdString();
}

} // namespace
} // namespace korrin::test
