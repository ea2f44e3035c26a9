// Play-out of generated specifications (GeneratedSpecs.h: random charts
// over a few shared objects with loops, if-then-else, cold and hot
// conditions, symbolic messages and instances, forbidden elements, strict
// charts and cascades), compared event by event with the records kept in
// records/generated: the program starts as main starts it, the
// specification is put into its repository, play-out is entered from the
// toolbar and the user's changes arrive through the GUI manager's signal as
// a panel's do. Every fourth specification plays with the chart windows
// shown (the program's default), the others with charts hidden.
//
// A record lists the charts, then for each user event, in the order they
// happen: each step the engine takes (send or receive, objects, what, value,
// chart and message), the copies opened and closed since the step before
// (copy number and chart), and every message play-out shows (finished,
// violated, interrupted ...); at the end of the event the live copies with
// their modes and the values of the panel. Nothing in a record depends on
// addresses, times or the symbol table's numbering, so the records hold for
// any engine that plays as this one does.
//
// With KORRIN_RECORD_PLAYOUT=1 the test writes the records instead of
// comparing them.
#include "AssembledProgram.h"
#include "CopyChanges.h"
#include "GeneratedSpecs.h"
#include "TextFiles.h"

#include "application/mgrGuiMgr.h"
#include "application/utlAppMgrUtils.h"
#include "core/mgrEnvironmentMgr.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/mgrStatisticsMgr.h"
#include "playout/utlExecUtils.h"
#include "playout/utlLSCExecHandler.h"

#include <QTextStream>

#include <algorithm>
#include <map>
#include <utility>

namespace korrin::test {
namespace {

constexpr int kSpecifications = 32;
constexpr int kUserEvents = 24;

QString objectName(const std::shared_ptr<repInstance>& inst)
{
    if (!inst)
        return QStringLiteral("-");
    const auto object = inst->AppObject();
    return (object ? object->strName() : inst->AppObjectID()) + (inst->Symbolic() ? QStringLiteral("*") : QString());
}

class GeneratedPlayOutRecord : public AssembledProgram, public ::testing::WithParamInterface<int> {
protected:
    // Copy number -> chart name of the live copies.
    using Live = LiveCopies;

    static Live live()
    {
        Live copies;
        clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
        for (int i = 1; i <= registry.Copies(); ++i) {
            const auto copy = registry.Copy(i);
            copies[copy->ID()] = copy->LSC() ? copy->LSC()->Name() : QStringLiteral("-");
        }
        return copies;
    }

    // The copies opened and closed since the last call, then the messages
    // shown meanwhile.
    void writeChanges()
    {
        WriteCopyChanges(m_out, m_live, live());
        WriteShown(m_out, *prompts);
    }

    void writeState()
    {
        mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
        clsRunningCopies& registry = execution.RunningCopies();
        WriteOpenedSince(m_out, m_opened);
        for (int i = 1; i <= registry.Copies(); ++i) {
            const auto copy = registry.Copy(i);
            m_out << " #" << copy->ID() << ':' << copy->LSC()->Name() << '/' << copy->Mode();
        }
        m_out << "\n  values";
        const auto app = Singletons::Get<repRepository>().Application();
        utlAppMgrUtils router;
        for (int g = 1; g <= app->GUIObjects(); ++g) {
            const auto object = app->GUIObject(g);
            if (Singletons::Get<repRepository>().IsUserOrEnv(object->ID()))
                continue;
            m_out << ' ' << object->strName() << '=' << router.GetObjValue(*object, *object->GetPropertyByID(1));
        }
        for (int o = 1; o <= app->IntObjects(); ++o) {
            const auto object = app->IntObject(o);
            m_out << ' ' << object->strName() << '=' << router.GetObjValue(*object, *object->GetPropertyByID(1));
        }
        m_out << '\n';
    }

    QString play(int seed)
    {
        QString record;
        m_out.setString(&record);
        generated::SpecGenerator generator(static_cast<std::uint32_t>(seed));
        const bool units = generator.Units();
        generated::AddPanel(*Singletons::Get<repRepository>().Application(), units);
        const generated::GeneratedSpec spec = generator.Make(kUserEvents);
        bench::AddToSpecification(spec.charts);
        const bool shown = seed % 4 == 0;
        m_out << "specification " << seed << (units ? " with units" : "") << (shown ? ", charts shown" : ", charts hidden")
              << '\n';
        for (const QString& line : spec.description)
            m_out << "  " << line << '\n';

        // Play-out's messages are confirmed at once, each recorded.
        PlayoutQuestions::Install(nullptr);
        button("PlayOut");
        EXPECT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
        mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
        execution.ExecUtils().SetShowCharts(shown);
        utlLSCExecHandler& engine = execution.ExecHandler();
        engine.SetEventObserver([this, next = engine.GetEventObserver()](const repMessage& msg, int evnt,
                                                                          const bool& manual) {
            m_out << "  " << (evnt == utlLSCExecHandler::kSend ? "send " : "receive ") << objectName(msg.FromInst())
                  << " -> " << objectName(msg.ToInst()) << ' '
                  << (msg.ToProperty() ? msg.ToProperty()->Name() : QStringLiteral("label")) << " \""
                  << msg.MessageValue() << "\" in " << (msg.RootLSC() ? msg.RootLSC()->Name() : QStringLiteral("-"))
                  << " message " << msg.ID() << '\n';
            writeChanges();
            if (next)
                next(msg, evnt, manual);
        });
        writeChanges();
        m_opened = Singletons::Get<mgrStatisticsMgr>().CopiesOpened();
        mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
        for (std::size_t e = 0; e < spec.events.size(); ++e) {
            const generated::UserEvent& event = spec.events[e];
            const auto object = bench::PanelObject(generated::ButtonID(event.button));
            m_out << "event " << e + 1 << ": the user sets " << object->strName() << " to " << event.value << '\n';
            emit gui.ObjectChanged(object, object->GetPropertyByID(1), event.value);
            // Back in the event loop: windows closed meanwhile go, the rest
            // paint.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
            writeChanges();
            writeState();
        }
        engine.SetEventObserver({});
        m_out.flush();
        return record;
    }

    QTextStream m_out;
    Live m_live;
    long long m_opened = 0;
};

// Compares the play-out with its record and names the first line that
// differs with the user event it belongs to; with KORRIN_RECORD_PLAYOUT=1
// writes the record instead.
void compareWithRecord(const QString& path, const QString& played)
{
    if (qEnvironmentVariable("KORRIN_RECORD_PLAYOUT") == QLatin1String("1")) {
        WriteText(path, played);
        return;
    }
    const QStringList expected = ReadText(path).split(QLatin1Char('\n'));
    const QStringList actual = played.split(QLatin1Char('\n'));
    QString event = QStringLiteral("(before the first user event)");
    for (int line = 0; line < std::max(expected.size(), actual.size()); ++line) {
        const QString want = line < expected.size() ? expected[line] : QStringLiteral("(the record ends)");
        const QString got = line < actual.size() ? actual[line] : QStringLiteral("(the play-out ends)");
        if (want != got) {
            ADD_FAILURE() << path.toStdString() << ", line " << line + 1 << ", in " << event.toStdString()
                          << "\n  recorded: " << want.toStdString() << "\n  played:   " << got.toStdString();
            return;
        }
        if (want.startsWith(QStringLiteral("event ")))
            event = want;
    }
}

TEST_P(GeneratedPlayOutRecord, PlaysAsRecorded)
{
    const int seed = GetParam();
    compareWithRecord(
        QStringLiteral(KORRIN_PLAYOUT_RECORDS_DIR "/generated/spec%1.txt").arg(seed, 2, 10, QLatin1Char('0')),
        play(seed));
}

INSTANTIATE_TEST_SUITE_P(Seeds, GeneratedPlayOutRecord, ::testing::Range(1, kSpecifications + 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return QStringLiteral("Spec%1").arg(info.param, 2, 10, QLatin1Char('0')).toStdString();
                         });

} // namespace
} // namespace korrin::test
