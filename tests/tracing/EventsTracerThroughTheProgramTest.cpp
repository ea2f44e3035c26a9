// The "Events Tracer" in the assembled program: it opens on the first line
// logged showing the lines' beginnings, however long the lines, and keeps
// the newest line in view as lines come, without moving sideways. With
// KORRIN_SHOT_DIR set, a picture of the window goes there.
#include "AssembledProgram.h"

#include "core/mgrOptionsMgr.h"
#include "runs/clsEventLog.h"
#include "runs/ui/frmEventTracer.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QScrollBar>

namespace korrin::test {
namespace {

class EventsTracerThroughTheProgram : public AssembledProgram {
protected:
    // A line far wider than the window: an object of a long name changed.
    static void logChange(int value)
    {
        clsEventLog::AddEvent(QStringLiteral("Env"),
                              QStringLiteral("TheDisplayOfTheCalculatorOnTheLeftHandSideOfThePanelBelowTheKeys"),
                              QStringLiteral("Changed(%1)").arg(value));
    }
    // Whether the start of the text's last line shows in the view.
    static bool lastLineStartShows(QPlainTextEdit& text)
    {
        QTextCursor last(text.document());
        last.movePosition(QTextCursor::End);
        last.movePosition(QTextCursor::StartOfBlock);
        return text.viewport()->rect().contains(text.cursorRect(last).center());
    }
};

TEST_F(EventsTracerThroughTheProgram, ItOpensAtTheLinesBeginningsAndFollowsTheNewestLine)
{
    Singletons::Get<mgrOptionsMgr>().Options().SetLogEvents(true);
    logChange(1);
    frmEventTracer* tracer = frmEventTracer::Current();
    ASSERT_NE(tracer, nullptr);
    EXPECT_EQ(tracer->mdiArea(), window()->ChartArea());
    auto* text = tracer->findChild<QPlainTextEdit*>(QStringLiteral("rtbEvents"));
    ASSERT_NE(text, nullptr);
    QCoreApplication::processEvents();
    QScrollBar* across = text->horizontalScrollBar();
    QScrollBar* down = text->verticalScrollBar();
    ASSERT_GT(across->maximum(), 0) << "the line fits the window";
    EXPECT_EQ(across->value(), 0);
    EXPECT_TRUE(lastLineStartShows(*text));

    // Many lines: the newest shows, from its beginning.
    for (int i = 2; i <= 40; ++i)
        logChange(i);
    QCoreApplication::processEvents();
    ASSERT_GT(down->maximum(), 0);
    EXPECT_EQ(down->value(), down->maximum());
    EXPECT_EQ(across->value(), 0);
    EXPECT_TRUE(lastLineStartShows(*text));
    if (const QByteArray dir = qgetenv("KORRIN_SHOT_DIR"); !dir.isEmpty())
        tracer->grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("events-tracer-lines.png")));

    // Scrolled sideways by the user, the view stays there as lines come,
    // still down at the newest line.
    const int sideways = across->maximum() / 2;
    across->setValue(sideways);
    logChange(41);
    QCoreApplication::processEvents();
    EXPECT_EQ(across->value(), sideways);
    EXPECT_EQ(down->value(), down->maximum());
    EXPECT_TRUE(text->toPlainText().endsWith(QStringLiteral("Changed(41) -->TheDisplayOfTheCalculatorOnTheLeftHandSide"
                                                             "OfThePanelBelowTheKeys")));
}

} // namespace
} // namespace korrin::test
