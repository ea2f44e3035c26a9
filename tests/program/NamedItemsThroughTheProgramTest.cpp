// What the charts name stays theirs: an internal object or a type that a
// chart names is not deleted from the explorer (the refusal lists the
// charts), a new object or type never takes an ID a chart still names (also
// after File > Open GUI Application dropped the item), and the saved
// specification opens with every reference on the item it named. While
// play-out runs, the explorer's Delete of a chart or a use case and the
// chart window's Delete of an element are refused, and play-out goes on
// with the charts it plays.
#include "ExplorerItemsProgram.h"

#include "application/repInternalObject.h"
#include "application/repType.h"
#include "core/mgrEnvironmentMgr.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/ui/clsElementMenu.h"
#include "model/repAssignment.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "runs/mgrRunManager.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace korrin::test {
namespace {

class NamedItemsThroughTheProgram : public ExplorerItemsProgram {
protected:
    // File > Save Specification As, then File > Open Specification on it.
    void saveAndReopen()
    {
        const QString file = path(QStringLiteral("named.xml"));
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileSaveSpecAs");
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileOpenUserSpec");
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    }

    // Explorer > the chart > Properties: a new name typed, Existential (or
    // Universal), OK; a dialog the OK left open closes as cancelled.
    void setKind(const std::shared_ptr<repLSC>& lsc, bool existential, const QString& name)
    {
        onDialog = [existential, name](QDialog& d) {
            auto* option = d.findChild<QRadioButton*>(existential ? QStringLiteral("optExistential")
                                                                  : QStringLiteral("optUniversal"));
            auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
            ASSERT_TRUE(option && box);
            option->setChecked(true);
            box->setText(name);
            d.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
        };
        popup(lsc->ID(), "pmnuLSCProperties");
        onDialog = nullptr;
    }

    static QString refusal(const QString& kind, const QString& name, const repLSC& chart)
    {
        return QStringLiteral("%1 %2 is used by the following:\r\nLSC %3\r\n\r\n%1 cannot be deleted!")
            .arg(kind, name, chart.Name());
    }

};

// The user's lifeline of a chart: the User's, which every chart may hold.
std::shared_ptr<repInstance> userLifeline(repLSC& chart)
{
    if (auto user = chart.GetInstanceByAppObjID(QStringLiteral("ID0001")))
        return user;
    return chart.AddNewInstance(QStringLiteral("ID0001"), 0);
}

// A value assignment over the User's lifeline whose target is a new
// variable of the chart.
std::shared_ptr<repAssignment> assignmentOn(repLSC& chart, const std::shared_ptr<repVariable>& target)
{
    const auto user = userLifeline(chart); // first: lifelines and elements share the chart's IDs
    auto assignment = std::make_shared<repAssignment>();
    assignment->SetID(chart.GetNewElemID());
    assignment->SetDisplayOrder(chart.GetNextDisplayOrder());
    assignment->SetPosition(chart.GetNextPosition(LSCKind::Assignment));
    assignment->SetAssignmentKind(repAssignment::kValue);
    assignment->SetVariable(target);
    assignment->AddInstance(user);
    chart.AddElement(assignment, false);
    return assignment;
}

// Each way a chart names an internal object or a type: the explorer's
// Delete of the item is refused, naming the chart, and the item stays; the
// next new item of its kind takes another ID. A reference the file keeps
// opens again on the item; once the chart that named the item is deleted,
// the item is deleted too.
TEST_F(NamedItemsThroughTheProgram, AnItemAChartNamesIsNotDeletedAndItsIDIsNotTakenAgain)
{
    struct Case {
        const char* what;
        bool type; // a type, else an internal object
        // Names the item in the chart.
        std::function<void(repLSC&, const QString& itemID)> name;
        bool kept; // the chart is saved and opened again, else deleted
    };
    const Case cases[] = {
        {"a lifeline", false, [](repLSC& chart, const QString& id) { ASSERT_NE(chart.AddNewInstance(id, 0), nullptr); },
         true},
        {"a condition", false,
         [](repLSC& chart, const QString& id) {
             auto section = std::make_shared<repCondSection>();
             section->SetSectionKind(repCondSection::kProperty);
             section->SetAppObject(app()->GetIntObjectByID(id));
             auto expression = std::make_shared<repCondExpression>();
             expression->AddSection(section);
             const auto user = userLifeline(chart);
             auto condition = std::make_shared<repCondition>();
             condition->SetRootLSC(&chart);
             condition->SetID(chart.GetNewElemID());
             condition->SetDisplayOrder(chart.GetNextDisplayOrder());
             condition->SetExpression(expression);
             condition->AddInstance(user);
             chart.AddElement(condition, false);
         },
         false},
        {"a property assignment", false,
         [](repLSC& chart, const QString& id) {
             auto assignment = assignmentOn(chart, spec()->SymbolTable().GetNewVariable(chart));
             assignment->SetAssignmentKind(repAssignment::kProperty);
             assignment->SetAppObject(app()->GetIntObjectByID(id));
         },
         false},
        {"a chart variable", true,
         [](repLSC& chart, const QString& id) {
             auto variable = spec()->SymbolTable().GetNewVariable(chart);
             variable->SetAppType(app()->GetAppTypeByID(id));
             assignmentOn(chart, variable);
         },
         true},
    };
    struct Kept {
        QString chart;
        QString itemID;
        QString itemName;
        bool type;
    };
    std::vector<Kept> kept;
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString itemName = QStringLiteral("Named%1").arg(++n);
        const std::shared_ptr<repInternalObject> object = c.type ? nullptr : addObject(itemName);
        const std::shared_ptr<repType> type = c.type ? addType(itemName) : nullptr;
        ASSERT_TRUE(object || type);
        const QString id = object ? object->ID() : type->ID();
        const char* deleteItem = c.type ? "pmnuTypeDelete" : "pmnuObjectDelete";
        const std::shared_ptr<repLSC> chart = newChart();
        ASSERT_NE(chart, nullptr);
        c.name(*chart, id);

        deleteFromExplorer(id, deleteItem);
        ASSERT_FALSE(messages().isEmpty());
        EXPECT_EQ(messages().last(), refusal(c.type ? QStringLiteral("Type") : QStringLiteral("Object"), itemName, *chart));
        EXPECT_EQ(c.type ? app()->GetAppTypeByID(id) == type : app()->GetIntObjectByID(id) == object, true);
        EXPECT_NE(explorer().Node(id), nullptr);

        // The next new item of the kind takes another ID.
        const QString otherName = QStringLiteral("Other%1").arg(n);
        const QString otherID = c.type ? addType(otherName)->ID() : addObject(otherName)->ID();
        EXPECT_NE(otherID, id);

        if (c.kept) {
            kept.push_back({chart->Name(), id, itemName, c.type});
            continue;
        }
        // With the chart gone nothing names the item, and it goes.
        deleteFromExplorer(chart->ID(), "pmnuLSCDelete");
        deleteFromExplorer(id, deleteItem);
        EXPECT_EQ(messages().size(), 1) << messages().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(c.type ? app()->GetAppTypeByID(id)->ID() != id : app()->GetIntObjectByID(id) == nullptr, true);
    }

    // The references kept open on the items they named.
    saveAndReopen();
    for (const Kept& k : kept) {
        SCOPED_TRACE(k.itemName.toStdString());
        const std::shared_ptr<repLSC> chart = chartNamed(k.chart);
        ASSERT_NE(chart, nullptr);
        if (k.type) {
            QStringList types;
            for (const auto& variable : spec()->SymbolTable().LSCVariables(chart->ID()))
                if (variable->AppType() && variable->AppType()->ID() == k.itemID)
                    types << variable->AppType()->Name();
            EXPECT_EQ(types, QStringList{k.itemName});
        } else {
            const auto lifeline = chart->GetInstanceByAppObjID(k.itemID);
            ASSERT_NE(lifeline, nullptr);
            ASSERT_NE(lifeline->AppObject(), nullptr);
            EXPECT_EQ(lifeline->AppObject()->strName(), k.itemName);
        }
    }
}

// File > Open GUI Application drops the extension's objects and types, and
// the specification still names them: a new object or type is numbered
// above every ID the charts name.
TEST_F(NamedItemsThroughTheProgram, ANewItemTakesNoIDTheChartsStillName)
{
    openSamplePanel();
    const std::shared_ptr<repInternalObject> bell = addObject(QStringLiteral("Bell"));
    const std::shared_ptr<repType> level = addType(QStringLiteral("Level"));
    ASSERT_TRUE(bell && level);
    const QString bellID = bell->ID();
    const QString levelID = level->ID();
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    ASSERT_NE(chart->AddNewInstance(bellID, 0), nullptr);
    auto variable = spec()->SymbolTable().GetNewVariable(*chart);
    variable->SetAppType(level);
    assignmentOn(*chart, variable);

    prompts->Clear();
    prompts->Enqueue(MsgResult::No); // the changes are not saved
    prompts->EnqueueText(pluginPath(QStringLiteral("BlendStation.so")));
    menu("mnuFileOpenUserApp");
    ASSERT_EQ(app()->GetIntObjectByID(bellID), nullptr);
    ASSERT_NE(app()->GetAppTypeByID(levelID)->ID(), levelID);

    const std::shared_ptr<repInternalObject> pump = addObject(QStringLiteral("Pump"));
    const std::shared_ptr<repType> height = addType(QStringLiteral("Height"));
    ASSERT_TRUE(pump && height);
    EXPECT_NE(pump->ID(), bellID);
    EXPECT_NE(height->ID(), levelID);
    EXPECT_EQ(chart->GetInstanceByAppObjID(bellID)->AppObject(), nullptr);
}

// While play-out runs, the explorer's Delete of a chart or of its use case,
// the chart window's Delete of an element and LSC Properties' change of a
// chart's kind are refused before their question; the next user event plays the charts as they stand. Once
// play-out stops, the chart is deleted and a new play-out leaves it out.
TEST_F(NamedItemsThroughTheProgram, PlayOutRefusesToLoseAChartOrAnElement)
{
    openSampleCharts();
    // The second chart is made existential before play-out (its prechart
    // goes); the first keeps its kind and its prechart.
    setKind(second, true, second->Name());
    ASSERT_EQ(second->Mode(), repLSC::kExistential);
    ASSERT_EQ(second->PreChart(), nullptr);
    const int firstKind = first->Mode();
    ASSERT_NE(first->PreChart(), nullptr);
    const QString firstName = first->Name();
    const QString secondName = second->Name();
    prompts->Clear();
    prompts->Enqueue(MsgResult::No); // the windows stay open
    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    std::shared_ptr<repUseCase> useCase;
    for (int u = 1; u <= spec()->UseCases(); ++u)
        for (int c = 1; c <= spec()->UseCase(u)->LSCs(); ++c)
            if (spec()->UseCase(u)->LSC(c) == first)
                useCase = spec()->UseCase(u);
    ASSERT_NE(useCase, nullptr);
    const int charts = static_cast<int>(spec()->AllLSCs().size());
    const int elements = first->Elements();
    ASSERT_GT(elements, 0);
    const std::shared_ptr<ILSCElement> element = first->Element(elements);

    const QString stopFirst = QStringLiteral("\r\nStop play-out first.");
    struct Case {
        const char* what;
        std::function<void()> act;
        QString refusal;
    };
    const Case cases[] = {
        {"the explorer's Delete of a chart", [&] { deleteFromExplorer(first->ID(), "pmnuLSCDelete"); },
         QStringLiteral("The LSC \"%1\" cannot be deleted during play-out, which plays it.").arg(first->Name())
             + stopFirst},
        {"the explorer's Delete of a use case", [&] { deleteFromExplorer(useCase->ID(), "pmnuUseCaseDelete"); },
         QStringLiteral("The use case \"%1\" cannot be deleted during play-out, which plays its LSCs.")
                 .arg(useCase->Name())
             + stopFirst},
        {"the chart window's Delete of an element",
         [&] {
             prompts->Clear();
             prompts->Enqueue(MsgResult::Yes);
             Singletons::Get<mgrDiagramListener>().SetCurGrpElem(std::dynamic_pointer_cast<IgrpElem>(element));
             firstWindow->OpenElementMenu(QPoint(), false);
             QAction* action = clsElementMenu::Current()->Item(QStringLiteral("pmnuGrpElemDelete"));
             ASSERT_NE(action, nullptr);
             action->trigger();
         },
         QStringLiteral("Elements cannot be deleted during play-out, which plays the LSCs as they stand.")
             + stopFirst},
        // A change of kind leaves the chart as it was, its name too.
        {"LSC Properties > Existential", [&] { prompts->Clear(); setKind(first, true, QStringLiteral("Renamed")); },
         QStringLiteral("The kind of the LSC \"%1\" cannot be changed during play-out, which plays it.").arg(firstName)
             + stopFirst},
        {"LSC Properties > Universal", [&] { prompts->Clear(); setKind(second, false, QStringLiteral("Renamed")); },
         QStringLiteral("The kind of the LSC \"%1\" cannot be changed during play-out, which plays it.").arg(secondName)
             + stopFirst},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        EXPECT_EQ(messages(), QStringList{c.refusal});
        EXPECT_EQ(static_cast<int>(spec()->AllLSCs().size()), charts);
        EXPECT_EQ(spec()->GetLSCByID(first->ID()), first);
        EXPECT_NE(explorer().Node(first->ID()), nullptr);
        EXPECT_EQ(first->Elements(), elements);
        EXPECT_EQ(first->Element(elements), element);
        EXPECT_EQ(first->Mode(), firstKind);
        EXPECT_NE(first->PreChart(), nullptr);
        EXPECT_EQ(first->Name(), firstName);
        EXPECT_EQ(second->Mode(), repLSC::kExistential);
        EXPECT_EQ(second->Name(), secondName);
    }

    // A user event: what play-out plays are the specification's charts.
    clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    const auto played = [&registry] {
        QStringList ids;
        for (int i = 1; i <= registry.UnivLSCs(); ++i)
            ids << registry.UnivLSC(i)->OrigID();
        return ids;
    };
    PlayoutMessages shown;
    QPushButton* start = panelButton(QStringLiteral("Start"));
    ASSERT_NE(start, nullptr);
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_TRUE(played().contains(first->OrigID()));
    for (const QString& id : played())
        EXPECT_NE(spec()->GetLSCByID(id), nullptr) << id.toStdString();

    // Stopped, the chart is deleted; play-out then leaves it out.
    button("Stop");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kIdle);
    const QString firstID = first->ID();
    deleteFromExplorer(firstID, "pmnuLSCDelete");
    EXPECT_EQ(spec()->GetLSCByID(firstID), nullptr);
    prompts->Clear();
    button("PlayOut");
    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_FALSE(played().contains(firstID));
    for (int i = 1; i <= registry.Copies(); ++i)
        EXPECT_NE(registry.Copy(i)->LSC()->OrigID(), firstID);
    button("Stop");
}

} // namespace
} // namespace korrin::test
