// The explorer's Copy and Paste LSC: the pasted chart is a chart of its own
// (play-out plays it beside its source), a loop still being recorded is
// pasted closed, and a chart pasted into another specification or another
// application's workspace is read as the loader reads a chart there: what
// it names must be what the copied work named (the same kind under the same
// name, the default assumption of the same ID and name), or the paste is
// refused with one warning naming each difference.
#include "TwoSampleChartsProgram.h"

#include "ChartInvariants.h"

#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/SpecificationCheck.h"
#include "model/clsCursor.h"
#include "model/clsLSCAssumption.h"
#include "model/repAssignment.h"
#include "model/repAssumption.h"
#include "model/repCondExpression.h"
#include "model/repInstance.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "playin/mgrSubLSCMgr.h"
#include "playin/ui/frmLoopAssistant.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"

#include <QFile>
#include <QSet>
#include <QTest>

namespace korrin::test {
namespace {

class PasteLSCThroughTheProgram : public TwoSampleChartsProgram {
protected:
    static std::shared_ptr<repUseCase> useCaseOf(const repLSC& chart)
    {
        for (int u = 1; u <= spec()->UseCases(); ++u)
            for (int c = 1; c <= spec()->UseCase(u)->LSCs(); ++c)
                if (spec()->UseCase(u)->LSC(c).get() == &chart)
                    return spec()->UseCase(u);
        return nullptr;
    }
    // Explorer > the chart > Copy.
    void copy(const repLSC& chart) { popup(chart.ID(), "pmnuLSCCopy"); }
    // Explorer > the use case > Paste LSC; the chart pasted, or null.
    std::shared_ptr<repLSC> paste(const repUseCase& useCase)
    {
        prompts->Clear();
        const int before = useCase.LSCs();
        popup(useCase.ID(), "pmnuUseCasePasteLSC");
        return useCase.LSCs() > before ? useCase.LSC(useCase.LSCs()) : nullptr;
    }
    void saveAs(const QString& file)
    {
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileSaveSpecAs");
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    }
    void open(const QString& file)
    {
        prompts->Clear();
        prompts->EnqueueText(file);
        menu("mnuFileOpenUserSpec");
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    }
    // A copy of the sample's workspace in a folder of its own, opened with
    // File > Open Workspace.
    void openSample(const QString& sample, const QString& folder)
    {
        QDir(path(QString())).mkpath(folder);
        const QString from = QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/%1/%1.").arg(sample);
        const QString to = path(QStringLiteral("%1/%2.").arg(folder, sample));
        for (const char* suffix : {"ews", "xml"})
            ASSERT_TRUE(QFile::copy(from + QLatin1String(suffix), to + QLatin1String(suffix)));
        prompts->Clear();
        prompts->EnqueueText(to + QStringLiteral("ews"));
        menu("mnuFileOpenWorkspace");
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    }
    static QString textOf(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static void write(const QString& file, const QString& text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
};

// A pasted copy of a universal chart is a chart of its own: its OrigID is
// its ID, and play-out plays a live copy of it beside one of its source.
TEST_F(PasteLSCThroughTheProgram, APastedChartIsAChartOfItsOwnInPlayOut)
{
    openSamplePanel();
    const std::shared_ptr<repLSC> wait = newChart();
    ASSERT_NE(wait, nullptr);
    // "When Start is clicked, the user clicks Square 0": the live copy
    // waits after the click.
    wait->SetName(QStringLiteral("Wait"));
    const auto start = app()->GetGuiObjectByID(QStringLiteral("ID1001"));
    const auto square = app()->GetGuiObjectByID(QStringLiteral("ID1003"));
    const auto user = wait->AddNewInstance(QStringLiteral("ID0001"), 0);
    const auto startLine = wait->AddNewInstance(start->ID(), 0);
    const auto squareLine = wait->AddNewInstance(square->ID(), 0);
    wait->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    wait->Cursor()->SetDisplayOrder(wait->PreChart()->ChartEnd()->DisplayOrder());
    Constant(*wait, user, startLine, start->GetPropertyByID(1), QStringLiteral("Click"));
    wait->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    Constant(*wait, user, squareLine, square->GetPropertyByID(1), QStringLiteral("Click"));

    copy(*wait);
    const std::shared_ptr<repLSC> pasted = paste(*useCaseOf(*wait));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Name(), QStringLiteral("Wait(copy)"));
    EXPECT_NE(pasted->ID(), wait->ID());
    EXPECT_EQ(pasted->OrigID(), pasted->ID());
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();

    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    prompts->Enqueue(MsgResult::Yes); // the chart windows close first
    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    PlayoutMessages confirmed;
    QTest::mouseClick(panelButton(QStringLiteral("Start")), Qt::LeftButton);
    const clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    QSet<QString> played;
    for (int i = 1; i <= registry.Copies(); ++i)
        played << registry.Copy(i)->LSC()->OrigID();
    EXPECT_EQ(played, (QSet<QString>{wait->ID(), pasted->ID()}));
    button("Stop");
}

// A loop play-in still records into is pasted closed after what it holds,
// as the file writes it; the copy passes the loader's check.
TEST_F(PasteLSCThroughTheProgram, ALoopStillBeingRecordedIsPastedClosed)
{
    openSamplePanel();
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    button("PlayIn");
    button("Loop");
    ASSERT_NE(shownWindow<frmLoopAssistant>(), nullptr);
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(panelButton(QStringLiteral("Start")), Qt::LeftButton);
    ASSERT_EQ(Singletons::Get<mgrSubLSCMgr>().SubLSCLevel(), 1);

    copy(*chart);
    const std::shared_ptr<repLSC> pasted = paste(*useCaseOf(*chart));
    ASSERT_NE(pasted, nullptr);
    QList<int> kinds;
    for (int d = 1; d <= pasted->Elements(); ++d)
        kinds << pasted->Element(d)->Kind();
    EXPECT_EQ(kinds, (QList<int>{LSCKind::PreChart, LSCKind::SubChart, LSCKind::Message, LSCKind::Message,
                                 LSCKind::SubChartEnd, LSCKind::SubChartEnd}));
    for (int d = 1; d <= pasted->Elements(); ++d)
        if (const auto construct = std::dynamic_pointer_cast<repSubLSC>(pasted->Element(d))) {
            const auto end = construct->ChartEnd();
            ASSERT_NE(end, nullptr);
            EXPECT_GT(end->DisplayOrder(), d);
            EXPECT_EQ(pasted->Element(end->DisplayOrder()), end);
        }
    EXPECT_EQ(OwnersFollowPlaces(*pasted), "");
    EXPECT_EQ(SpecificationCheck::ChartRefusal(*pasted), QString());
    // Play-in goes on in its own chart, into the loop it records.
    EXPECT_EQ(Singletons::Get<mgrSubLSCMgr>().SubLSCLevel(), 1);
    button("Stop");
}

// Pasted into another specification, a chart keeps its default assumption
// only as that specification's own of the same ID and name; another name
// refuses the paste, naming both.
TEST_F(PasteLSCThroughTheProgram, InAnotherSpecificationTheChartTakesItsOwnAssumptionOrIsRefused)
{
    const std::shared_ptr<repLSC> chart = newChart();
    ASSERT_NE(chart, nullptr);
    chart->SetName(QStringLiteral("Quiet hours"));
    const auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
    // An assignment of 5 to a variable of the chart.
    auto level = spec()->SymbolTable().GetNewVariable(*chart);
    level->SetName(QStringLiteral("Level"));
    level->SetValue(QStringLiteral("5"));
    auto assignment = std::make_shared<repAssignment>();
    assignment->SetID(chart->GetNewElemID());
    assignment->SetDisplayOrder(chart->GetNextDisplayOrder());
    assignment->SetAssignmentKind(repAssignment::kValue);
    assignment->SetValue(QStringLiteral("5"));
    assignment->SetVariable(level);
    assignment->AddInstance(user);
    chart->AddElement(assignment, false);
    auto quiet = std::make_shared<repAssumption>();
    quiet->SetID(repRepository::RepIndex(elem_type::kAssumption, 40));
    quiet->SetName(QStringLiteral("Quiet"));
    quiet->SetExpression(std::make_shared<repCondExpression>());
    ASSERT_TRUE(spec()->AddAssumption(quiet));
    chart->SetDefaultAssumption(std::make_shared<clsLSCAssumption>(chart.get(), quiet));
    const QString first = path(QStringLiteral("first.xml"));
    saveAs(first);
    // The second specification: the same, with the assumption of that ID
    // named otherwise.
    const QString loud = path(QStringLiteral("loud.xml"));
    const QString same = path(QStringLiteral("same.xml"));
    const QString text = textOf(first);
    const QString named = QStringLiteral("<ID>ID11040</ID><Name>Quiet</Name>");
    ASSERT_TRUE(text.contains(named));
    write(loud, QString(text).replace(named, QStringLiteral("<ID>ID11040</ID><Name>Loud</Name>")));
    // The same, but for its chart of that ID, whose variable of that ID is
    // another: the copy takes its own.
    const QString variable = QStringLiteral("<strName>Level</strName><strValue>5</strValue>");
    ASSERT_TRUE(text.contains(variable));
    write(same, QString(text).replace(variable, QStringLiteral("<strName>Other</strName><strValue>9</strValue>")));
    copy(*chart);

    open(loud);
    ASSERT_NE(spec()->UseCase(1), nullptr);
    const int charts = spec()->UseCase(1)->LSCs();
    EXPECT_EQ(paste(*spec()->UseCase(1)), nullptr);
    EXPECT_EQ(spec()->UseCase(1)->LSCs(), charts);
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The LSC \"Quiet hours\" cannot be pasted: what it names is not "
                                                     "the same in this work.\r\nDefault Assumption ID11040: \"Quiet\" "
                                                     "in the copied work, \"Loud\" here.")});

    open(same);
    const std::shared_ptr<repLSC> pasted = paste(*spec()->UseCase(1));
    ASSERT_NE(pasted, nullptr);
    ASSERT_NE(pasted->DefaultAssumption(), nullptr);
    EXPECT_EQ(pasted->DefaultAssumption()->Assumption(), spec()->GetAssumptionByID(QStringLiteral("ID11040")));
    QStringList assigned;
    for (int d = 1; d <= pasted->Elements(); ++d)
        if (const auto copied = std::dynamic_pointer_cast<repAssignment>(pasted->Element(d)))
            assigned << copied->Variable()->Name() + QLatin1Char('=') + copied->Variable()->Value();
    EXPECT_EQ(assigned, QStringList{QStringLiteral("Level=5")});
    const QString pastedID = pasted->ID();
    const QString again = path(QStringLiteral("again.xml"));
    saveAs(again);
    open(again);
    const std::shared_ptr<repLSC> reopened = spec()->GetLSCByID(pastedID);
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened->DefaultAssumption(), nullptr);
    EXPECT_EQ(reopened->DefaultAssumption()->Assumption()->Name(), QStringLiteral("Quiet"));
}

// Pasted into the workspace of another application, a chart whose objects
// are other objects there is refused, naming what differs; in a workspace of
// the same application it is pasted on its objects.
TEST_F(PasteLSCThroughTheProgram, InAnotherApplicationsWorkspaceWhatDiffersRefusesThePaste)
{
    openSampleCharts();
    const QString name = first->Name();
    QStringList objects;
    for (int c = 1; c <= first->Instances(); ++c)
        if (const IAppObject* object = first->Instance(c)->AppObjectPtr())
            objects << object->strName();
    copy(*first);

    openSample(QStringLiteral("OvenShop"), QStringLiteral("oven"));
    ASSERT_NE(spec()->UseCase(1), nullptr);
    const int charts = static_cast<int>(spec()->AllLSCs().size());
    EXPECT_EQ(paste(*spec()->UseCase(1)), nullptr);
    EXPECT_EQ(static_cast<int>(spec()->AllLSCs().size()), charts);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().first().startsWith(QStringLiteral("The LSC \"%1\" cannot be pasted: what it names is not "
                                                             "the same in this work.\r\n")
                                                  .arg(name)))
        << messages().first().toStdString();
    EXPECT_TRUE(messages().first().contains(QStringLiteral(" in the copied work, "))) << messages().first().toStdString();

    openSample(QStringLiteral("BlendStation"), QStringLiteral("blend2"));
    const std::shared_ptr<repLSC> pasted = paste(*spec()->UseCase(1));
    ASSERT_NE(pasted, nullptr);
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    QStringList named;
    for (int c = 1; c <= pasted->Instances(); ++c)
        if (const IAppObject* object = pasted->Instance(c)->AppObjectPtr())
            named << object->strName();
    EXPECT_EQ(named, objects);
}

} // namespace
} // namespace korrin::test
