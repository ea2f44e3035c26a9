// Two colleagues extend one panel, each on their own: both number their
// first internal object, class and type and the next property of Display
// alike. File > Open Application Extension of the colleague's file keeps
// every item of both (the work's own yield their numbers, and what the work
// names follows them), Exit's save writes the colleague's items into their
// file under the numbers they gave, and the colleague's own Open Workspace
// afterwards names what it named. A file whose items yield to the panel's
// own description counts as changed, and its items take numbers above
// what it records as given.
#include "ApplicationChangeProgram.h"
#include "TextFiles.h"

#include "application/repClass.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "model/ChartHooks.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QDir>
#include <QFile>

namespace korrin::test {
namespace {

// One colleague's work on the sample panel, saved as the workspace
// `name`: the internal object `object` with the property `objectMember`,
// the class `cls` with `classMember`, Display's property `property` and
// the type `type`, all on the numbers the other colleague gives theirs;
// the chart `chart` names the object's property, Display's and the type.
struct ColleagueWork {
    const char* name;
    const char* object;
    const char* objectMember;
    const char* cls;
    const char* classMember;
    const char* property;
    const char* type;
    const char* chart;
    QStringList named() const
    {
        return {QStringLiteral("type %1").arg(QLatin1String(type)),
                QStringLiteral("property %1").arg(QLatin1String(objectMember)),
                QStringLiteral("property %1").arg(QLatin1String(property))};
    }
};

class ColleaguesNumbersThroughTheProgram : public ApplicationChangeThroughTheProgram {
protected:
    // What the chart's members and types name now, as the index reads them.
    static QStringList namedBy(const QString& chart)
    {
        QStringList named;
        for (const AppItemUse& use : ChartHooks::Get().ItemUses())
            if (use.user == QStringLiteral("LSC ") + chart
                && (use.ref.kind != AppItemKind::Item || repRepository::ElemType(use.ref.item) == elem_type::kType))
                named << app()->Describe(use.ref);
        return named;
    }
    // The names of the owner's properties by their numbers: "1 Heat".
    static QStringList properties(const IAppObject& owner)
    {
        QStringList list;
        for (int i = 1; i <= owner.AppProperties(); ++i)
            list << QStringLiteral("%1 %2").arg(owner.AppProperty(i)->ID()).arg(owner.AppProperty(i)->Name());
        list.sort();
        return list;
    }
    static std::shared_ptr<IAppObject> display() { return guiObjectNamed(QStringLiteral("Display")); }
    static std::shared_ptr<repClass> classNamed(const QString& name)
    {
        for (int i = 1; i <= app()->Classes(); ++i)
            if (app()->Class(i)->Name() == name)
                return app()->Class(i);
        return nullptr;
    }
    static bool modified(mgrWorkspaceMgr::WorkFile file) { return Singletons::Get<mgrWorkspaceMgr>().IsModified(file); }

    void saveWork(const ColleagueWork& w)
    {
        openSamplePanel();
        const std::shared_ptr<repInternalObject> object = addObject(QLatin1String(w.object));
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(object->ID(), QStringLiteral("ID2001"));
        ASSERT_EQ(addProperty(*object, QLatin1String(w.objectMember))->ID(), 1);
        const std::shared_ptr<repClass> cls = addClass(QLatin1String(w.cls));
        ASSERT_NE(cls, nullptr);
        ASSERT_EQ(cls->ID(), QStringLiteral("ID3001"));
        ASSERT_EQ(addProperty(*cls, QLatin1String(w.classMember))->ID(), 1);
        ASSERT_NE(display(), nullptr);
        ASSERT_EQ(addProperty(*display(), QLatin1String(w.property))->ID(), 2);
        const std::shared_ptr<repType> type = addType(QLatin1String(w.type));
        ASSERT_NE(type, nullptr);
        ASSERT_EQ(type->ID(), QStringLiteral("ID10004"));
        const std::shared_ptr<repLSC> chart = newChartNamed(QLatin1String(w.chart));
        ASSERT_NE(chart, nullptr);
        addCondition(*chart, object, 1);
        addCondition(*chart, display(), 2);
        spec()->SymbolTable().GetNewVariable(*chart)->SetAppType(type);
        ASSERT_EQ(namedBy(QLatin1String(w.chart)), w.named());
        ASSERT_NO_FATAL_FAILURE(saveWorkspaceAs(QLatin1String(w.name)));
    }
    void openWorkspace(const QString& file)
    {
        prompts->Clear();
        prompts->EnqueueText(path(file));
        menu("mnuFileOpenWorkspace");
    }
};

const ColleagueWork kColleague{"colleague", "Boiler", "Heat", "Pump", "Flow", "Shade", "Mode", "Tint"};
const ColleagueWork kMine{"mine", "Tank", "Level", "Valve", "Open", "Colour", "Speed", "Paint"};

// The colleague's internal object, class, property and type on the numbers
// of the user's: File > Open Application Extension keeps all eight, the
// colleague's on the numbers their file gives and the user's under new ones
// (told in one warning), the user's chart names what it named, and the
// specification and the extension count as changed. Exit's save writes the
// colleague's file with its items on their numbers, and the user's
// specification as it follows. The colleague's specification added to the
// work names the colleague's items. The colleague's Open Workspace then
// names what it named, and so does the user's.
TEST_F(ColleaguesNumbersThroughTheProgram, AColleaguesExtensionKeepsBothSidesAndTheFileKeepsItsNumbers)
{
    ASSERT_NO_FATAL_FAILURE(saveWork(kColleague));
    ASSERT_TRUE(quit());
    start();
    ASSERT_NO_FATAL_FAILURE(saveWork(kMine));

    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("colleague.ext")));
    menu("mnuFileOpenAppExt");
    EXPECT_EQ(messages().size(), 1) << messages().join(QLatin1Char('|')).toStdString();
    const QString told = messages().join(QLatin1Char('|'));
    for (const char* line :
         {"The type Speed of the work takes the ID ID10005: the extension gives ID10004 to the type Mode.",
          "The class Valve of the work takes the ID ID3002: the extension gives ID3001 to the class Pump.",
          "The internal object Tank of the work takes the ID ID2002: the extension gives ID2001 to the internal "
          "object Boiler.",
          "The property Colour of GUI object Display of the work takes the number 3: the extension gives the number 2 "
          "to the property Shade."})
        EXPECT_TRUE(told.contains(QLatin1String(line))) << line << "\n" << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("names it"))) << told.toStdString();

    // Every item of both sides, the colleague's on their numbers. (Checked
    // without stopping: what the saves write is checked further on.)
    const std::shared_ptr<repInternalObject> boiler = objectNamed(QStringLiteral("Boiler"));
    const std::shared_ptr<repInternalObject> tank = objectNamed(QStringLiteral("Tank"));
    EXPECT_TRUE(boiler && tank);
    if (boiler && tank) {
        EXPECT_EQ(boiler->ID(), QStringLiteral("ID2001"));
        EXPECT_EQ(tank->ID(), QStringLiteral("ID2002"));
        EXPECT_EQ(properties(*boiler), QStringList{QStringLiteral("1 Heat")});
        EXPECT_EQ(properties(*tank), QStringList{QStringLiteral("1 Level")});
    }
    const std::shared_ptr<repClass> pump = classNamed(QStringLiteral("Pump"));
    const std::shared_ptr<repClass> valve = classNamed(QStringLiteral("Valve"));
    EXPECT_TRUE(pump && valve);
    if (pump && valve) {
        EXPECT_EQ(pump->ID(), QStringLiteral("ID3001"));
        EXPECT_EQ(valve->ID(), QStringLiteral("ID3002"));
        EXPECT_EQ(properties(*pump), QStringList{QStringLiteral("1 Flow")});
        EXPECT_EQ(properties(*valve), QStringList{QStringLiteral("1 Open")});
    }
    EXPECT_EQ(properties(*display()),
              QStringList({QStringLiteral("1 Caption"), QStringLiteral("2 Shade"), QStringLiteral("3 Colour")}));
    EXPECT_EQ(app()->GetAppTypeByName(QStringLiteral("Mode"), false)->ID(), QStringLiteral("ID10004"));
    EXPECT_EQ(app()->GetAppTypeByName(QStringLiteral("Speed"), false)->ID(), QStringLiteral("ID10005"));
    EXPECT_EQ(namedBy(QStringLiteral("Paint")), kMine.named());
    EXPECT_TRUE(modified(mgrWorkspaceMgr::WorkFile::Extension));
    EXPECT_TRUE(modified(mgrWorkspaceMgr::WorkFile::Specification));

    // The colleague's specification, written before the merge, added now:
    // its chart names the colleague's items, which kept their numbers.
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("colleague.xml")));
    prompts->Enqueue(MsgResult::Ok);
    menu("mnuFileAddSpec");
    EXPECT_EQ(namedBy(QStringLiteral("Tint")), kColleague.named()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(namedBy(QStringLiteral("Paint")), kMine.named());

    // Exit asks, naming what a save writes; Yes writes it.
    prompts->Clear();
    prompts->Enqueue(MsgResult::Yes);
    ASSERT_TRUE(quit());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Save changes to the application extension colleague.ext, the "
                                                     "specification mine.xml and the workspace mine.ews?")});
    const QString written = ReadText(path(QStringLiteral("colleague.ext")));
    // (The file writes an item's number without its kind's prefix.)
    for (const char* item : {"<ID>1</ID><Name>Boiler</Name>", "<ID>2</ID><Name>Tank</Name>",
                             "<ID>1</ID><Name>Pump</Name>", "<ID>2</ID><Name>Valve</Name>",
                             "<ID>2</ID><Name>Shade</Name>", "<ID>3</ID><Name>Colour</Name>",
                             "<ID>4</ID><Name>Mode</Name>", "<ID>5</ID><Name>Speed</Name>"})
        EXPECT_TRUE(written.contains(QLatin1String(item))) << item << "\n" << written.toStdString();

    // The colleague opens their workspace: their chart names what it named.
    start();
    openWorkspace(QStringLiteral("colleague.ews"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(namedBy(QStringLiteral("Tint")), kColleague.named());
    for (const auto& [name, members] : {std::pair{"Tank", "1 Level"}, std::pair{"Boiler", "1 Heat"}}) {
        const std::shared_ptr<repInternalObject> object = objectNamed(QLatin1String(name));
        EXPECT_NE(object, nullptr) << name;
        if (object) {
            EXPECT_EQ(properties(*object), QStringList{QLatin1String(members)}) << name;
        }
    }
    EXPECT_FALSE(modified(mgrWorkspaceMgr::WorkFile::Extension));

    // And so does the user's, which names the colleague's file now.
    openWorkspace(QStringLiteral("mine.ews"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(namedBy(QStringLiteral("Paint")), kMine.named());
    EXPECT_FALSE(modified(mgrWorkspaceMgr::WorkFile::Extension));
    EXPECT_FALSE(modified(mgrWorkspaceMgr::WorkFile::Specification));
}

// The panel is rebuilt: its description gives Display the property Blink
// and the application the type Mode on the numbers of the extension's
// Colour and Speed, and the extension records the type numbers up to 7 as
// given. File > Open Application Extension into the panel as described
// (no extension items) moves Colour and Speed above what either gave, and
// the extension counts as changed: the file gives the old numbers.
TEST_F(ColleaguesNumbersThroughTheProgram, AnExtensionYieldingToARebuiltPanelCountsAsChangedAndAvoidsItsGivenNumbers)
{
    QDir(path(QString())).mkpath(QStringLiteral("panel"));
    const QString plugin = path(QStringLiteral("panel/BlendStation.so"));
    const QString description = path(QStringLiteral("panel/appBlendStation.xml"));
    ASSERT_TRUE(QFile::copy(pluginPath(QStringLiteral("BlendStation.so")), plugin));
    const QString text = ReadText(pluginPath(QStringLiteral("appBlendStation.xml")));
    WriteText(description, text);
    prompts->Clear();
    prompts->EnqueueText(plugin);
    prompts->Enqueue(MsgResult::Yes);
    menu("mnuFileOpenUserApp");
    ASSERT_NE(display(), nullptr);
    ASSERT_EQ(addProperty(*display(), QStringLiteral("Colour"))->ID(), 2);
    ASSERT_EQ(addType(QStringLiteral("Speed"))->ID(), QStringLiteral("ID10004"));
    ASSERT_NO_FATAL_FAILURE(saveWorkspaceAs(QStringLiteral("work")));
    QString extension = ReadText(path(QStringLiteral("work.ext")));
    ASSERT_TRUE(extension.contains(QStringLiteral("<Application_Extension>"))) << extension.toStdString();
    extension.replace(QStringLiteral("<Application_Extension>"),
                      QStringLiteral("<Application_Extension HighestTypeNumber=\"7\">"));
    WriteText(path(QStringLiteral("work.ext")), extension);
    ASSERT_TRUE(quit());

    QString rebuilt = text;
    const QString caption = QStringLiteral("<ENGName>Display</ENGName>");
    const qsizetype at = rebuilt.indexOf(QStringLiteral("</Property>"), rebuilt.indexOf(caption));
    ASSERT_GT(at, 0);
    rebuilt.insert(at + qsizetype(QStringLiteral("</Property>").size()),
                   QStringLiteral("<Property><Name>Blink</Name><ID>2</ID><Type>Text</Type><Default>False</Default>"
                                  "<Synchronous>False</Synchronous><Original>True</Original><Prefix></Prefix>"
                                  "<InOnly>False</InOnly><CanBeChangedExternally>False</CanBeChangedExternally>"
                                  "<Affects>Self</Affects><ENGIsStandard>False</ENGIsStandard><ENGMapsTo></ENGMapsTo>"
                                  "<ENGConversionToString></ENGConversionToString><ENGConversionFromString>"
                                  "</ENGConversionFromString><ENG_VBUpdateProperty></ENG_VBUpdateProperty>"
                                  "</Property>"));
    rebuilt.replace(QStringLiteral("</Types>"),
                    QStringLiteral("<Type><ID>4</ID><Name>Mode</Name><Description>m</Description>"
                                   "<Symbolic>False</Symbolic><Original>True</Original><Kind>String</Kind>"
                                   "<Length>8</Length></Type></Types>"));
    WriteText(description, rebuilt);

    start();
    prompts->Clear();
    prompts->EnqueueText(plugin);
    menu("mnuFileOpenUserApp");
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("work.ext")));
    menu("mnuFileOpenAppExt");
    ASSERT_EQ(messages().size(), 1) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages().first().endsWith(
        QStringLiteral("The type Speed takes the ID ID10008: ID10004 is the type Mode's.\r\nThe property Colour of GUI "
                       "object Display takes the number 3: the number 2 is the property Blink's.")))
        << messages().first().toStdString();
    EXPECT_EQ(app()->GetAppTypeByName(QStringLiteral("Speed"), false)->ID(), QStringLiteral("ID10008"));
    EXPECT_TRUE(modified(mgrWorkspaceMgr::WorkFile::Extension));
}

} // namespace
} // namespace korrin::test
