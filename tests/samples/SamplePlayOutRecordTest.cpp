// Play-out of every sample workspace, written down event by event and
// compared with the record kept beside this test (tests/samples/playout):
// the program starts as main starts it, opens the workspace through File >
// Open Workspace and enters play-out from the toolbar, with the program's
// defaults (charts shown, steps kept). The user then sets, in three rounds
// (in order, backwards, in order), every value that a chart's user message
// sets, each as the panel reports a change through the GUI manager, and the
// clock ticks after each round. The record holds, for each event, every step
// the engine took (kind, objects, what and which value, the chart, the
// message's ID and variable), every message and question shown, the live
// and traced copies, the open chart windows with their places, the values
// of the panel, the size of the played chart and the symbol table, and the
// statistics.
//
// Played again with the charts hidden, each sample plays the same whether
// hidden copies of plain charts share one chart or not.
//
// With KORRIN_RECORD_PLAYOUT=1 the test writes the records instead of
// comparing them.
#include "TestSupport.h"
#include "TextFiles.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include "application/IAppObject.h"
#include "application/mgrClockMgr.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsRunningCopies.h"
#include "playout/clsSharedCharts.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/mgrStatisticsMgr.h"
#include "playout/utlExecUtils.h"
#include "shell/mgrWorkspaceMgr.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/clsMainCommands.h"
#include "shell/ui/frmMain.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <utility>

namespace korrin::test {
namespace {

const char* const kRecordedSamples[] = {"SpeedKeeper", "OvenShop", "LineDialer", "BlendStation",
                                        "StateToy",    "Reckoner", "Handset"};

struct UserChange {
    std::shared_ptr<IAppObject> object;
    std::shared_ptr<repProperty> property;
    QString value;
};

QString objectName(const std::shared_ptr<repInstance>& inst)
{
    if (!inst)
        return QStringLiteral("-");
    const auto object = inst->AppObject();
    return (object ? object->strName() : inst->AppObjectID()) + (inst->Symbolic() ? QStringLiteral("*") : QString());
}

QString whatOf(const repMessage& msg)
{
    if (const auto property = msg.ToProperty())
        return property->Name();
    if (const auto call = msg.MethodInfo())
        return call->Method() ? call->Method()->Name() + QStringLiteral("()") : QStringLiteral("()");
    return QStringLiteral("label");
}

// Writes down every chart window that opens or closes in the chart area, in
// order, by its title.
class WindowLog : public QObject {
public:
    explicit WindowLog(QMdiArea& area) : m_area(area) { area.viewport()->installEventFilter(this); }
    QStringList Take() { return std::exchange(m_lines, {}); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_area.viewport() && event->type() == QEvent::ChildAdded) {
            if (auto* window = qobject_cast<QMdiSubWindow*>(static_cast<QChildEvent*>(event)->child()))
                window->installEventFilter(this);
        } else if (auto* window = qobject_cast<QMdiSubWindow*>(watched)) {
            // Arranging the windows shows them again; only the first show
            // opens one, or the first after the window closed (the main
            // window keeps closed chart windows for later charts).
            if (event->type() == QEvent::Show && !m_opened.contains(window)) {
                m_opened << window;
                m_lines << QStringLiteral("opens ") + window->windowTitle();
            } else if (event->type() == QEvent::Close) {
                m_opened.removeAll(window);
                m_lines << QStringLiteral("closes ") + window->windowTitle();
            }
        }
        return false;
    }

private:
    QMdiArea& m_area;
    QStringList m_lines;
    QList<QObject*> m_opened;
};

class SamplePlayOutRecord : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = QDir::currentPath();
        Singletons::Release();
        ChartHooks::Reset();
    }
    void TearDown() override
    {
        closeProgram();
        clsSharedCharts::SetEnabled(true);
        QDir::setCurrent(previous);
    }

    void closeProgram()
    {
        if (frame) {
            prompts->Clear();
            prompts->Enqueue(MsgResult::No);
            frame->close();
            delete frame.data();
        }
        windowLog.reset();
        // An answer the closing did not take would answer the next question.
        prompts->Clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Singletons::Release();
        ChartHooks::Reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every value that a user message of a chart sets, in the order of the
    // charts and their elements, each once.
    static std::vector<UserChange> userChanges()
    {
        std::vector<UserChange> changes;
        QStringList seen;
        repRepository& repository = Singletons::Get<repRepository>();
        const auto spec = repository.Specification();
        for (int u = 1; u <= spec->UseCases(); ++u) {
            const auto useCase = spec->UseCase(u);
            for (int c = 1; c <= useCase->LSCs(); ++c) {
                const auto chart = useCase->LSC(c);
                for (int e = 1; e <= chart->Elements(); ++e) {
                    const auto msg = std::dynamic_pointer_cast<repMessage>(chart->Element(e));
                    if (!msg || !msg->ToProperty() || !msg->FromInst() || !msg->ToInst())
                        continue;
                    if (!repository.IsUser(msg->FromInst()->AppObjectID()) || msg->ToInst()->Symbolic())
                        continue;
                    const auto object = msg->ToInst()->AppObject();
                    if (!object)
                        continue;
                    const QString key = object->ID() + QLatin1Char('.') + QString::number(msg->ToProperty()->ID())
                        + QLatin1Char('=') + msg->MessageValue();
                    if (seen.contains(key))
                        continue;
                    seen << key;
                    changes.push_back({object, msg->ToProperty(), msg->MessageValue()});
                }
            }
        }
        return changes;
    }

    // Writes down every step as the engine performs it (its chart may be
    // gone by the time the reaction ends), then hands it on.
    void recordSteps()
    {
        utlLSCExecHandler& engine = Singletons::Get<mgrExecutionMgr>().ExecHandler();
        engine.SetEventObserver([this, next = engine.GetEventObserver()](const repMessage& msg, int evnt,
                                                                          const bool& manual) {
            steps << QStringLiteral("  step ") + (evnt == 1 ? QStringLiteral("send ") : QStringLiteral("receive "))
                    + objectName(msg.FromInst()) + QStringLiteral(" -> ") + objectName(msg.ToInst()) + QLatin1Char(' ')
                    + whatOf(msg) + QStringLiteral(" \"") + msg.MessageValue() + QStringLiteral("\" in ")
                    + (msg.RootLSC() ? msg.RootLSC()->Name() + QLatin1Char('(')
                                           + (hidden ? msg.RootLSC()->OrigID() : msg.RootLSC()->ID()) + QLatin1Char(')')
                                     : QStringLiteral("-"))
                    + QStringLiteral(" message ") + QString::number(msg.ID()) + QStringLiteral(" variable ")
                    + (msg.Variable() ? QString::number(msg.Variable()->ID()) : QStringLiteral("-"));
            const clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
            for (int i = 1; i <= registry.Copies(); ++i)
                sharedCopies += registry.CopyAt(i)->SharesChart() ? 1 : 0;
            if (next)
                next(msg, evnt, manual);
        });
    }

    void writeState(QTextStream& out)
    {
        for (const QString& line : std::exchange(steps, {}))
            out << line << '\n';
        if (windowLog) {
            for (const QString& line : windowLog->Take())
                out << "  window " << line << '\n';
        }
        for (const PromptRecord& r : prompts->Records())
            out << "  shown " << static_cast<int>(r.kind) << " [" << r.title << "] " << QString(r.text).replace(
                                                                                                   QStringLiteral("\r\n"),
                                                                                                   QStringLiteral(" / "))
                << '\n';
        prompts->Clear();
        mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
        clsRunningCopies& registry = execution.RunningCopies();
        out << "  copies";
        for (int i = 1; i <= registry.Copies(); ++i) {
            const auto copy = registry.Copy(i);
            if (hidden)
                out << " #" << copy->ID() << ':' << copy->Name() << '(' << copy->ChartID() << ")/" << copy->Mode();
            else
                out << " #" << copy->ID() << ':' << copy->LSC()->Name() << '(' << copy->LSC()->ID() << ")/"
                    << copy->Mode();
        }
        out << "\n  traced";
        for (int i = 1; i <= registry.TracedCopies(); ++i) {
            const auto copy = registry.TracedCopy(i);
            out << " #" << copy->ID() << ':' << copy->LSC()->Name() << '(' << copy->LSC()->ID() << ')';
        }
        out << "\n  windows";
        if (auto* area = frame->findChild<QMdiArea*>()) {
            for (QMdiSubWindow* w : area->subWindowList()) {
                if (!w->isVisible())
                    continue;
                const QRect g = w->geometry();
                out << " [" << w->windowTitle() << ' ' << g.x() << ',' << g.y() << ' ' << g.width() << 'x'
                    << g.height() << ']';
            }
        }
        out << "\n  values";
        const auto app = Singletons::Get<repRepository>().Application();
        for (int g = 1; g <= app->GUIObjects(); ++g) {
            const auto object = app->GUIObject(g);
            for (int p = 1; p <= object->AppProperties(); ++p) {
                const auto property = object->AppProperty(p);
                out << ' ' << object->strName() << '.' << property->Name() << '='
                    << utlAppMgrUtils().GetObjValue(*object, *property);
            }
        }
        const auto played = execution.PlayedLSC();
        mgrStatisticsMgr& statistics = Singletons::Get<mgrStatisticsMgr>();
        out << "\n  played " << (played ? played->Elements() : -1) << " instances "
            << (played ? played->Instances() : -1) << " variables "
            << (hidden ? -1 : Singletons::Get<repRepository>().Specification()->SymbolTable().Variables())
            << " maxCopies "
            << statistics.Data().MaxActiveCopies << " longest " << statistics.Data().LongestSuperStep << '\n';
    }

    QString playOut(const QString& title, const QTemporaryDir& folder)
    {
        QString text;
        QTextStream out(&text);
        MainModule::Main();
        frame = MainModule::MainWindow();
        EXPECT_FALSE(frame.isNull());
        if (!frame)
            return text;
        // Play-out's messages are recorded and confirmed at once.
        PlayoutQuestions::Install(nullptr);
        // A copy of the sample's folder as it stands in the sources: what
        // other tests save into the samples beside the program cannot change
        // the record.
        const QDir source(QStringLiteral(KORRIN_SAMPLES_SOURCE_DIR "/") + title);
        for (const QString& name : source.entryList(QDir::Files))
            EXPECT_TRUE(QFile::copy(source.filePath(name), QDir(folder.path()).filePath(name)));
        const QString workspace = QDir(folder.path()).filePath(title + QStringLiteral(".ews"));
        prompts->EnqueueText(workspace);
        frame->Commands().MenuClick(QStringLiteral("mnuFileOpenWorkspace"));
        EXPECT_EQ(Singletons::Get<mgrWorkspaceMgr>().Workspace().WorkspaceFile(), workspace);
        prompts->Clear();
        if (auto* area = frame->findChild<QMdiArea*>())
            windowLog = std::make_unique<WindowLog>(*area);
        frame->ToolbarAction(QStringLiteral("PlayOut"))->trigger();
        if (hidden)
            Singletons::Get<mgrExecutionMgr>().ExecUtils().SetShowCharts(false);
        recordSteps();
        out << "play-out\n";
        writeState(out);
        const auto changes = userChanges();
        mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
        for (int round = 0; round < 3; ++round) {
            for (std::size_t k = 0; k < changes.size(); ++k) {
                const UserChange& change = changes[round == 1 ? changes.size() - 1 - k : k];
                out << "event " << change.object->strName() << '.' << change.property->Name() << " = \""
                    << change.value << "\"\n";
                emit gui.ObjectChanged(change.object, change.property, change.value);
                writeState(out);
            }
            out << "tick\n";
            Singletons::Get<mgrClockMgr>().ClockTick(true);
            writeState(out);
        }
        // A shared chart links no copy's cut and keeps its ID and name.
        Singletons::Get<mgrExecutionMgr>().ExecUtils().SharedCharts().ForEach([](const clsSharedChart& shared) {
            EXPECT_EQ(shared.Chart().Cut(), nullptr);
            EXPECT_EQ(shared.Chart().ID(), shared.Listed()->ID() + QStringLiteral("s"));
            EXPECT_EQ(shared.Chart().Name(), shared.Listed()->Name());
        });
        return text;
    }

    // Played with the charts hidden: the account names each copy by its
    // own name and chart ID and each event's chart by the chart it was
    // copied from, and leaves the symbol table out (shared charts keep
    // their copies' variables out of it).
    bool hidden = false;
    // Copies on shared charts met by the steps.
    int sharedCopies = 0;
    QString previous;
    QPointer<frmMain> frame;
    std::unique_ptr<WindowLog> windowLog;
    QStringList steps;
    PromptScope prompts;
};

TEST_F(SamplePlayOutRecord, EverySamplePlaysOutAsRecorded)
{
    for (const char* sample : kRecordedSamples) {
        const QString title = QString::fromLatin1(sample);
        SCOPED_TRACE(sample);
        const QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString played = playOut(title, folder);
        closeProgram();
        CompareWithRecord(QStringLiteral(KORRIN_PLAYOUT_RECORDS_DIR "/") + title + QStringLiteral(".txt"), played);
    }
}

// Every sample played with the charts hidden, with and without hidden copies
// of plain charts sharing one chart, plays the same.
TEST_F(SamplePlayOutRecord, EverySamplePlaysHiddenTheSameWithSharedCharts)
{
    hidden = true;
    int shared = 0;
    for (const char* sample : kRecordedSamples) {
        const QString title = QString::fromLatin1(sample);
        SCOPED_TRACE(sample);
        QString played[2];
        for (const bool sharing : {false, true}) {
            clsSharedCharts::SetEnabled(sharing);
            sharedCopies = 0;
            const QTemporaryDir folder;
            ASSERT_TRUE(folder.isValid());
            played[sharing] = playOut(title, folder);
            closeProgram();
            if (!sharing) {
                EXPECT_EQ(sharedCopies, 0);
            }
            shared += sharedCopies;
        }
        clsSharedCharts::SetEnabled(true);
        const QStringList without = played[0].split(QLatin1Char('\n'));
        const QStringList with = played[1].split(QLatin1Char('\n'));
        for (qsizetype line = 0; line < std::max(without.size(), with.size()); ++line) {
            const QString want = line < without.size() ? without[line] : QStringLiteral("(the play-out ends)");
            const QString got = line < with.size() ? with[line] : QStringLiteral("(the play-out ends)");
            if (want != got) {
                ADD_FAILURE() << "line " << line + 1 << "\n  without sharing: " << want.toStdString()
                              << "\n  with sharing:    " << got.toStdString();
                break;
            }
        }
    }
    EXPECT_GT(shared, 0) << "no copy of a sample ran on a shared chart";
}

} // namespace
} // namespace korrin::test
