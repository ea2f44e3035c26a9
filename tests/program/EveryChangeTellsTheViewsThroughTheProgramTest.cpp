// Every change of the work tells every view, however it came, and a view
// keeps the user's choice by identity and pays only for what changed:
// - an internal object renamed through the Internal Objects Map (right
//   click, Properties) is renamed on its explorer node;
// - the Symbol Table lists the variables play-in's recording, a played
//   event and the Run Manager's replay step made, as View > Symbol Table
//   then lists them;
// - its highlighted row stays the variable chosen after a chart above it
//   is deleted and after View > Symbol Table again, and Apply changes that
//   variable;
// - a command that changed nothing it lists leaves its rows as they are.
#include "ApplicationChangeProgram.h"

#include "application/repInternalObject.h"
#include "application/ui/dlgAppObject.h"
#include "core/mgrOptionsMgr.h"
#include "diagram/mgrObjectMapMgr.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/frmObjectMap.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "playin/ui/frmSymbolTable.h"
#include "runs/mgrRunManager.h"
#include "runs/clsRun.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace korrin::test {
namespace {

class EveryChangeTellsTheViews : public ApplicationChangeThroughTheProgram {
protected:
    // What was marked in the control's loop has been told once control is
    // back in the event loop.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    static frmSymbolTable* symbolTable()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* table = qobject_cast<frmSymbolTable*>(w); table && table->isVisible())
                return table;
        return nullptr;
    }
    static QStringList rows(const frmSymbolTable& table)
    {
        QStringList texts;
        for (int i = 0; i < table.List()->count(); ++i)
            texts << table.List()->item(i)->text();
        return texts;
    }
    // The highlighted row's text; empty when none is.
    static QString highlighted(const frmSymbolTable& table)
    {
        const QListWidgetItem* item = table.List()->currentItem();
        return item && item->isSelected() ? item->text() : QString();
    }
    // What View > Symbol Table lists once chosen again.
    QStringList listedAgain()
    {
        menu("mnuViewSymTab");
        frmSymbolTable* table = symbolTable();
        return table ? rows(*table) : QStringList();
    }

    static QWidget* panelControl(const QString& name)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* control = top->findChild<QWidget*>(name))
                return control;
        return nullptr;
    }
    // Station 2's switch goes to High, as the user's End key puts it.
    static void station2High()
    {
        QWidget* station = panelControl(QStringLiteral("Switch3_1"));
        auto* slider = station ? station->findChild<QSlider*>() : nullptr;
        ASSERT_NE(slider, nullptr);
        QTest::keyClick(slider, Qt::Key_End);
    }
    // The main switch clicked: its lever, the innermost widget of that name.
    static void clickSwitch()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            for (QWidget* lever : top->findChildren<QWidget*>(QStringLiteral("Switch")))
                if (lever->isVisible() && lever->findChildren<QWidget*>(QStringLiteral("Switch")).isEmpty()) {
                    QTest::mouseClick(lever, Qt::LeftButton, {}, lever->rect().center());
                    return;
                }
        ADD_FAILURE() << "no main switch";
    }

    // A copy of the OvenShop sample opened with File > Open Workspace, its
    // first chart's window open.
    void openOvenShop()
    {
        QDir(path(QString())).mkpath(QStringLiteral("oven"));
        const QString from = QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/OvenShop/OvenShop.");
        const QString to = path(QStringLiteral("oven/OvenShop."));
        for (const char* suffix : {"ews", "xml"})
            ASSERT_TRUE(QFile::copy(from + QLatin1String(suffix), to + QLatin1String(suffix)));
        prompts->Clear();
        if (Singletons::Get<mgrWorkspaceMgr>().AnyModified())
            prompts->Enqueue(MsgResult::No);
        prompts->EnqueueText(to + QStringLiteral("ews"));
        menu("mnuFileOpenWorkspace");
        prompts->Clear();
        ASSERT_GT(spec()->UseCases(), 0);
        const std::shared_ptr<repLSC> first = spec()->AllLSCs().front();
        popup(first->ID(), "pmnuLSCDiagram");
    }

    // The Symbol Table, open before `change`, lists after it what View >
    // Symbol Table then lists, and that differs from what it listed before.
    void symbolTableFollows(const char* what, const std::function<void()>& change)
    {
        SCOPED_TRACE(what);
        frmSymbolTable* table = symbolTable();
        ASSERT_NE(table, nullptr);
        const QStringList before = rows(*table);
        change();
        settle();
        const QStringList shown = rows(*table);
        const QStringList again = listedAgain();
        ASSERT_NE(again, before) << "the change made no variable";
        EXPECT_EQ(shown, again) << "listed:\n" << shown.join(QLatin1Char('\n')).toStdString();
    }
};

// The map's Properties rename the internal object Pump to Tank while the
// explorer shows it: its node reads Tank, as it does after the explorer's
// own Properties, and View > Refresh keeps it so.
TEST_F(EveryChangeTellsTheViews, TheMapsPropertiesRenameTheObjectsExplorerNode)
{
    openSamplePanel();
    const std::shared_ptr<repInternalObject> pump = addObject(QStringLiteral("Pump"));
    ASSERT_NE(pump, nullptr);
    ASSERT_NE(explorer().Node(pump->ID()), nullptr);
    ASSERT_EQ(explorer().Node(pump->ID())->text(0), QStringLiteral("Pump"));
    menu("mnuViewIntObj");
    auto* map = dynamic_cast<frmObjectMap*>(Singletons::Get<mgrObjectMapMgr>().ObjectMap());
    ASSERT_TRUE(map && map->isVisible());
    clsElementMenu* elementMenu = clsElementMenu::Current();
    ASSERT_NE(elementMenu, nullptr);

    // The user right-clicks the object where the map draws it.
    bool onObject = false;
    for (int y = 5; y < 600 && !onObject; y += 10)
        for (int x = 5; x < 600 && !onObject; x += 10) {
            elementMenu->SetOrigin(nullptr);
            map->BoardMouseDown(2, 0, static_cast<float>(x), static_cast<float>(y));
            onObject = elementMenu->Origin() == map;
            elementMenu->Menu()->hide();
        }
    ASSERT_TRUE(onObject) << "the map shows no object to right-click";
    onDialog = [](QDialog& d) {
        if (!qobject_cast<dlgAppObject*>(&d))
            return;
        auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("Tank"));
        press(d, "OKButton");
    };
    elementMenu->Item(QStringLiteral("pmnuGrpElemProperties"))->trigger();
    onDialog = nullptr;
    settle();
    ASSERT_EQ(pump->strName(), QStringLiteral("Tank"));
    ASSERT_NE(explorer().Node(pump->ID()), nullptr);
    EXPECT_EQ(explorer().Node(pump->ID())->text(0), QStringLiteral("Tank"));
    menu("mnuViewRefresh");
    EXPECT_EQ(explorer().Node(pump->ID())->text(0), QStringLiteral("Tank"));
}

// With the Symbol Table open: play-in records station 2 set High (a new
// variable of the chart), play-out plays the main switch's click (the live
// copies' variables), and the Run Manager's replay steps through the run
// of that click in design (the copies' variables again). After each, the
// window lists what View > Symbol Table then lists.
TEST_F(EveryChangeTellsTheViews, TheSymbolTableListsWhatRecordingPlayingAndReplayingMade)
{
    ASSERT_NO_FATAL_FAILURE(openOvenShop());
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    menu("mnuViewSymTab");
    ASSERT_NE(symbolTable(), nullptr);

    button("PlayIn");
    symbolTableFollows("play-in's recording", [] { station2High(); });
    button("Stop");
    settle();

    button("PlayOut");
    menu("mnuToolsRunMgr");
    QWidget* manager = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmRunManager") && w->isVisible())
            manager = w;
    ASSERT_NE(manager, nullptr);
    manager->findChild<QToolButton*>(QStringLiteral("cmdRecord"))->click();
    symbolTableFollows("a played event", [] { clickSwitch(); });
    manager->findChild<QToolButton*>(QStringLiteral("cmdStop"))->click();
    ASSERT_GE(Singletons::Get<mgrRunManager>().Run().RunEvents(), 1);
    button("Stop");
    settle();

    // The run replayed from its start, one step, the universal charts
    // applied.
    manager->findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(true);
    manager->findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
    manager->findChild<QLineEdit*>(QStringLiteral("txtSteps"))->setText(QStringLiteral("1"));
    settle();
    symbolTableFollows("a replay step",
                       [manager] { manager->findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click(); });
}

// Four variables, A1 of chart "A" and B1, B2, B3 of chart "B" below it; the
// user clicks B2. Deleting chart A leaves B2 highlighted (not B3, which now
// stands where B2 stood), View > Symbol Table again too, and Apply renames
// B2. A command that changed nothing listed leaves the rows as they are.
TEST_F(EveryChangeTellsTheViews, TheSymbolTableKeepsTheChosenVariableByIdentity)
{
    openSamplePanel();
    const std::shared_ptr<repLSC> a = newChartNamed(QStringLiteral("A"));
    const std::shared_ptr<repLSC> b = newChartNamed(QStringLiteral("B"));
    ASSERT_TRUE(a && b);
    repSymbolTable& symbols = spec()->SymbolTable();
    std::map<QString, std::shared_ptr<repVariable>> made;
    for (const auto& [chart, name] : {std::pair{a, "A1"}, std::pair{b, "B1"}, std::pair{b, "B2"}, std::pair{b, "B3"}}) {
        auto variable = symbols.GetNewVariable(*chart);
        ASSERT_NE(variable, nullptr);
        variable->SetName(QLatin1String(name));
        made[QLatin1String(name)] = variable;
    }
    menu("mnuViewSymTab");
    frmSymbolTable* table = symbolTable();
    ASSERT_NE(table, nullptr);
    const auto rowOf = [table](const QString& name) {
        for (int i = 0; i < table->List()->count(); ++i)
            if (table->List()->item(i)->text().contains(QLatin1Char(' ') + name + QLatin1Char(' ')))
                return i;
        return -1;
    };
    for (const char* name : {"A1", "B1", "B2", "B3"})
        ASSERT_GE(rowOf(QLatin1String(name)), 0) << name;
    ASSERT_LT(rowOf(QStringLiteral("A1")), rowOf(QStringLiteral("B2")));

    // A command that changes nothing listed draws no row again.
    constexpr int kMark = Qt::UserRole + 71;
    table->List()->item(0)->setData(kMark, true);
    menu("mnuViewRefresh");
    settle();
    EXPECT_TRUE(table->List()->item(0)->data(kMark).toBool()) << "the rows were made again";

    QListWidget* list = table->List();
    const QRect place = list->visualItemRect(list->item(rowOf(QStringLiteral("B2"))));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    ASSERT_EQ(table->NameBox()->text(), QStringLiteral("B2"));
    ASSERT_TRUE(highlighted(*table).contains(QStringLiteral(" B2 ")));

    deleteFromExplorer(a->ID(), "pmnuLSCDelete");
    settle();
    ASSERT_EQ(rowOf(QStringLiteral("A1")), -1) << "chart A's variable is listed still";
    EXPECT_TRUE(highlighted(*table).contains(QStringLiteral(" B2 "))) << highlighted(*table).toStdString();
    EXPECT_EQ(table->NameBox()->text(), QStringLiteral("B2"));

    menu("mnuViewSymTab");
    EXPECT_TRUE(highlighted(*table).contains(QStringLiteral(" B2 "))) << highlighted(*table).toStdString();
    EXPECT_EQ(table->NameBox()->text(), QStringLiteral("B2"));

    table->NameBox()->setText(QStringLiteral("Chosen"));
    table->ApplyButton()->click();
    EXPECT_EQ(made[QStringLiteral("B2")]->Name(), QStringLiteral("Chosen"));
    EXPECT_EQ(made[QStringLiteral("B3")]->Name(), QStringLiteral("B3"));
    EXPECT_TRUE(highlighted(*table).contains(QStringLiteral(" Chosen "))) << highlighted(*table).toStdString();

    // The variable chosen gone, no row is highlighted and the boxes are
    // empty: Apply has nothing to change.
    symbols.DeleteVariable(*made[QStringLiteral("B2")]);
    settle();
    EXPECT_EQ(highlighted(*table), QString());
    EXPECT_EQ(table->NameBox()->text(), QString());
    EXPECT_EQ(table->IDBox()->text(), QString());
}

} // namespace
} // namespace korrin::test
