// Play-out of the interacting benchmark's specification (bench/
// InteractingCharts.h: shared displays, cascades, waiters that stay live
// across user events, strict charts with forbidden elements) with 10 and
// 100 charts, compared event by event with the record kept in records/:
// the user presses the buttons in turn through the GUI manager's signal and
// the headless execution manager reacts. For each event the record holds
// the number of steps, copies opened and copies live, and a digest of the
// full account (every step with its objects, value, chart and message and
// variable IDs, every message shown, the live copies with their chart IDs
// and modes, the panel's values, the played chart and the symbol table);
// the first events are written out in full.
//
// With KORRIN_RECORD_PLAYOUT=1 the test writes the records instead of
// comparing them.
#include "PlayoutTestSupport.h"
#include "TextFiles.h"

#include "InteractingCharts.h"

#include "application/mgrGuiMgr.h"
#include "application/utlAppMgrUtils.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "playout/clsLSCCopy.h"
#include "playout/mgrStatisticsMgr.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTextStream>

#include <utility>

namespace korrin::test {
namespace {

QString nameOf(const std::shared_ptr<repInstance>& inst)
{
    const auto object = inst ? inst->AppObject() : nullptr;
    return object ? object->strName() : QStringLiteral("-");
}

class InteractingRecordTest : public PlayoutFixture {
protected:
    // The account of the last user event.
    QString account(int e)
    {
        QString text;
        QTextStream out(&text);
        mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
        out << "event " << e << '\n';
        for (const QString& line : std::exchange(m_steps, {}))
            out << line << '\n';
        for (const PromptRecord& r : prompts->Records())
            out << "  shown " << static_cast<int>(r.kind) << ' ' << r.text << '\n';
        prompts->Clear();
        clsRunningCopies& registry = execution.RunningCopies();
        out << "  copies";
        for (int i = 1; i <= registry.Copies(); ++i) {
            const auto copy = registry.Copy(i);
            out << " #" << copy->ID() << ':' << copy->LSC()->Name() << '(' << copy->LSC()->ID() << ")/"
                << copy->Mode();
        }
        out << "\n  values";
        const auto app = Singletons::Get<repRepository>().Application();
        for (int g = 1; g <= app->GUIObjects(); ++g) {
            const auto object = app->GUIObject(g);
            out << ' ' << utlAppMgrUtils().GetObjValue(*object, *object->GetPropertyByID(1));
        }
        out << "\n  played " << execution.PlayedLSC()->Elements() << " variables " << Table().Variables() << '\n';
        return text;
    }

    // Plays `events` presses on `charts` charts; the record's text.
    QString play(int charts, int events, int inFull, bool symbolic = false)
    {
        bench::AddInteractingPanel(*Singletons::Get<repRepository>().Application(), symbolic);
        bench::AddToSpecification(bench::InteractingCharts(charts, symbolic));
        Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mgrEnvironmentMgr::kPlayOut);
        mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
        execution.InitExecution();
        // Every step as the engine performs it (its chart may be gone when
        // the reaction ends).
        execution.ExecHandler().SetEventObserver([this](const repMessage& msg, int evnt, const bool&) {
            QString line;
            QTextStream step(&line);
            step << "  " << (evnt == 1 ? "send " : "receive ") << nameOf(msg.FromInst()) << " -> "
                 << nameOf(msg.ToInst()) << ' ' << (msg.ToProperty() ? QStringLiteral("Value") : msg.Label()) << " \""
                 << msg.MessageValue() << "\" " << (msg.RootLSC() ? msg.RootLSC()->Name() : QString()) << '('
                 << (msg.RootLSC() ? msg.RootLSC()->ID() : QString()) << ") " << msg.ID() << ' '
                 << (msg.Variable() ? msg.Variable()->ID() : 0);
            m_steps << line;
        });
        mgrStatisticsMgr& statistics = Singletons::Get<mgrStatisticsMgr>();
        mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
        QString record;
        QTextStream out(&record);
        for (int e = 0; e < events; ++e) {
            const auto button = bench::PanelObject(bench::InteractingPress(e));
            const long long opened = statistics.CopiesOpened();
            emit gui.ObjectChanged(button, button->GetPropertyByID(1), QStringLiteral("p"));
            const QString full = account(e);
            out << "event " << e << " steps " << statistics.StepsInSuperStep() + 1 << " opened "
                << statistics.CopiesOpened() - opened << " live " << execution.RunningCopies().Copies() << ' '
                << QCryptographicHash::hash(full.toUtf8(), QCryptographicHash::Md5).toHex() << '\n';
            if (e < inFull)
                out << full;
        }
        execution.EndExecution();
        return record;
    }

    QStringList m_steps;

    void compareWithRecord(const QString& name, const QString& played)
    {
        CompareWithRecord(QStringLiteral(KORRIN_PLAYOUT_RECORDS_DIR "/") + name, played);
    }
};

TEST_F(InteractingRecordTest, TenChartsPlayOutAsRecorded)
{
    compareWithRecord(QStringLiteral("Interacting10.txt"), play(10, 100, 10));
}

TEST_F(InteractingRecordTest, AHundredChartsPlayOutAsRecorded)
{
    compareWithRecord(QStringLiteral("Interacting100.txt"), play(100, 40, 5));
}

// The same charts where the reporters and the waiters bind a variable to the
// user's press: every copy of theirs is a copy of a chart with a symbolic
// message.
TEST_F(InteractingRecordTest, AHundredChartsWithSymbolicMessagesPlayOutAsRecorded)
{
    compareWithRecord(QStringLiteral("Interacting100Symbolic.txt"), play(100, 40, 5, true));
}

} // namespace
} // namespace korrin::test
