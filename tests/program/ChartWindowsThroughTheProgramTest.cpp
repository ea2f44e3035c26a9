// The chart windows play-out shows, in the assembled program: what the
// chart area looks like after each reaction on the interacting charts
// (bench/InteractingCharts.h), compared with the pictures and the account
// kept in records/chart-area, and which copies get a window at all.
//
// With KORRIN_RECORD_PLAYOUT=1 the area test writes its records instead of
// comparing them; KORRIN_SCREENSHOT_DIR receives the pictures that differ.
#include "ProgramTestSupport.h"
#include "TextFiles.h"

#include "InteractingCharts.h"

#include "application/mgrGuiMgr.h"
#include "core/IChartWindow.h"
#include "core/clsChartWindowRegistry.h"
#include "core/mgrOptionsMgr.h"
#include "diagram/ui/frmDiagram.h"
#include "core/IChartSeam.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/mgrStatisticsMgr.h"
#include "runs/clsEventLog.h"
#include "runs/ui/frmEventTracer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextStream>
#include <QWindowStateChangeEvent>

#include <algorithm>
#include <map>
#include <set>

namespace korrin::test {
namespace {

const QString kRecords = QStringLiteral(KORRIN_PROGRAM_RECORDS_DIR "/chart-area");

bool recording()
{
    return qEnvironmentVariable("KORRIN_RECORD_PLAYOUT") == QLatin1String("1");
}

// The charts shown in a window (each title a chart window had as it showed
// or, showing, took another chart),
// and for each play-out message, as it shows, its text and the titles of
// the chart windows visible then. It confirms the messages as
// PlayoutMessages does; install it after that filter, which it runs before.
class ShownCharts : public QObject {
public:
    explicit ShownCharts(frmMain& frame) : m_frame(frame) { qApp->installEventFilter(this); }
    ~ShownCharts() override { qApp->removeEventFilter(this); }

    QStringList titles;
    struct Message {
        QString text;
        QStringList visible;
    };
    std::vector<Message> messages;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window shows a chart when it shows, or when a window showing
        // already takes another chart (its title changes).
        if (event->type() == QEvent::WindowTitleChange) {
            auto* window = qobject_cast<frmDiagram*>(watched);
            if (window && window->isVisible() && !titles.contains(window->windowTitle()))
                titles << window->windowTitle();
        }
        if (event->type() != QEvent::Show)
            return QObject::eventFilter(watched, event);
        if (auto* window = qobject_cast<frmDiagram*>(watched); window && !titles.contains(window->windowTitle()))
            titles << window->windowTitle();
        if (auto* box = qobject_cast<frmMsgBox*>(watched)) {
            Message shown{box->MessageLabel()->text(), {}};
            for (QMdiSubWindow* sub : m_frame.ChartArea()->subWindowList()) {
                if (sub->isVisible())
                    shown.visible << sub->windowTitle();
            }
            messages.push_back(shown);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    frmMain& m_frame;
};

class ChartWindowsThroughTheProgramTest : public ProgramTest {
protected:
    // The interacting panel and `charts` charts, play-out entered from the
    // toolbar with the main window shown at a fixed size.
    void startInteracting(int charts)
    {
        bench::AddInteractingPanel(*app());
        bench::AddToSpecification(bench::InteractingCharts(charts));
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
        window()->resize(1100, 760);
        window()->show();
        button("PlayOut");
        for (int b = 0; b < bench::kInteractingButtons; ++b)
            m_buttons.push_back(bench::PanelObject(bench::InteractingButtonID(b)));
    }

    // User event e, as the panel reports a press; afterwards the event loop
    // runs as it does when the program returns to it.
    void press(int e)
    {
        const auto& pressed = m_buttons[static_cast<std::size_t>(e % bench::kInteractingButtons)];
        emit Singletons::Get<mgrGuiMgr>().ObjectChanged(pressed, pressed->GetPropertyByID(1), QStringLiteral("p"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The chart area as the user sees it: each window in opening order with
    // its title, place, scroll position and whether it is the active one.
    QString areaAccount() const
    {
        QString text;
        QTextStream out(&text);
        QMdiArea* area = window()->ChartArea();
        for (IChartWindow* w : window()->OpenDiagrams().Windows()) {
            auto* sub = dynamic_cast<QMdiSubWindow*>(w);
            if (!sub)
                continue;
            const QRect r = sub->geometry();
            out << "  " << sub->windowTitle() << ' ' << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
            if (auto* diagram = dynamic_cast<frmDiagram*>(w))
                out << " scroll " << diagram->HScroll()->value() << ',' << diagram->VScroll()->value();
            out << (sub->isVisible() ? "" : " hidden") << (area->activeSubWindow() == sub ? " active" : "") << '\n';
        }
        int shown = 0;
        for (QMdiSubWindow* sub : area->subWindowList())
            shown += sub->isVisible() ? 1 : 0;
        out << "  windows in the area " << area->subWindowList().size() << ", shown " << shown << '\n';
        return text;
    }

    std::vector<std::shared_ptr<IAppObject>> m_buttons;
};

TEST_F(ChartWindowsThroughTheProgramTest, TheChartAreaAfterEachReactionLooksAsRecorded)
{
    // Per number of charts: the user events played and those after which
    // the chart area's picture is compared.
    struct Run {
        int charts;
        int events;
        std::set<int> pictured;
    };
    const Run runs[] = {{10, 24, {2, 3, 4, 23}}, {100, 6, {1, 5}}};
    for (const Run& run : runs) {
        SCOPED_TRACE(run.charts);
        if (run.charts != runs[0].charts) {
            // The program ends (the work unsaved) and starts anew.
            prompts->Enqueue(MsgResult::No);
            ASSERT_TRUE(quit());
            start();
            m_buttons.clear();
        }
        startInteracting(run.charts);
        PlayoutMessages confirmed;
        QString account;
        for (int e = 0; e < run.events; ++e) {
            press(e);
            account += QStringLiteral("event %1\n").arg(e) + areaAccount();
            for (const QString& text : std::exchange(confirmed.texts, {}))
                account += QStringLiteral("  shown ") + text + QLatin1Char('\n');
            if (!run.pictured.count(e))
                continue;
            const QImage picture = window()->ChartArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QString name = QStringLiteral("charts-%1-event-%2.png").arg(run.charts).arg(e);
            const QString file = QDir(kRecords).filePath(name);
            if (recording()) {
                QDir().mkpath(kRecords);
                ASSERT_TRUE(picture.save(file));
                continue;
            }
            const QImage recorded = QImage(file).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(recorded.isNull()) << file.toStdString();
            if (picture != recorded) {
                const QString shots = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
                if (!shots.isEmpty())
                    picture.save(QDir(shots).filePath(name));
                ADD_FAILURE() << "the chart area after event " << e << " differs from " << file.toStdString();
            }
        }
        const QString accountFile = QDir(kRecords).filePath(QStringLiteral("charts-%1.txt").arg(run.charts));
        if (recording()) {
            QFile out(accountFile);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(account.toUtf8());
            continue;
        }
        EXPECT_EQ(account, ReadText(accountFile));
    }
}

// The titles of the live copies' windows (name and chart ID).
QStringList liveCopyTitles()
{
    QStringList titles;
    clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    for (int i = 1; i <= registry.Copies(); ++i) {
        const auto chart = registry.Copy(i)->LSC();
        titles << chart->Name() + QLatin1Char('(') + chart->ID() + QLatin1Char(')');
    }
    return titles;
}

// Checks that each open chart window shows a live copy, fully drawn (its
// caption is the copy's chart name and ID, its picture painted as the event
// loop ran), and adds the windows not seen before to `made`.
void expectWindowsShowLiveCopies(const frmMain& main, std::vector<QPointer<frmDiagram>>& made, int event)
{
    for (IChartWindow* w : main.OpenDiagrams().Windows()) {
        auto* diagram = dynamic_cast<frmDiagram*>(w);
        ASSERT_NE(diagram, nullptr);
        if (std::find(made.cbegin(), made.cend(), diagram) == made.cend())
            made.emplace_back(diagram);
        const auto chart = diagram->Chart();
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(diagram->windowTitle(), chart->Name() + QLatin1Char('(') + chart->ID() + QLatin1Char(')'));
        EXPECT_TRUE(liveCopyTitles().contains(diagram->windowTitle())) << "event " << event;
        EXPECT_FALSE(diagram->PictureOutOfDate()) << "event " << event;
    }
}

TEST_F(ChartWindowsThroughTheProgramTest, ACopyThatEndsWithinItsReactionGetsNoWindowUnlessItsTextWaits)
{
    startInteracting(10);
    mgrStatisticsMgr& statistics = Singletons::Get<mgrStatisticsMgr>();
    // Without the pause at a chart's end: a reaction without a message shows
    // a window only for each copy it opened that is still live at its end.
    {
        PlayoutMessages confirmed;
        ShownCharts shown(*window());
        long long shortLived = 0;
        for (int e = 0; e < 30; ++e) {
            const QStringList before = liveCopyTitles();
            const long long opened = statistics.CopiesOpened();
            shown.titles.clear();
            shown.messages.clear();
            press(e);
            if (!shown.messages.empty())
                continue; // a message waits on the windows as they are
            QStringList added;
            for (const QString& title : liveCopyTitles()) {
                if (!before.contains(title))
                    added << title;
            }
            shown.titles.sort();
            added.sort();
            EXPECT_EQ(shown.titles, added) << "event " << e;
            shortLived += statistics.CopiesOpened() - opened - added.size();
        }
        // The charts do start copies that end within the reaction.
        EXPECT_GT(shortLived, 0);
    }
    // With the pause: the window of a chart whose "Closing diagram ..."
    // waits shows while the text waits, copies that end within the reaction
    // included.
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
    PlayoutMessages confirmed;
    ShownCharts shown(*window());
    int closings = 0;
    for (int e = 30; e < 40; ++e)
        press(e);
    for (const ShownCharts::Message& message : shown.messages) {
        if (!message.text.startsWith(QLatin1String("Chart "))
            || !message.text.endsWith(QLatin1String("Closing diagram ...")))
            continue;
        ++closings;
        // "Chart <name> Finished." (or another ending) names the chart; its
        // window's title is "<name>(<chart ID>)".
        const bool visible = std::any_of(message.visible.cbegin(), message.visible.cend(), [&](const QString& title) {
            return message.text.startsWith(QStringLiteral("Chart ") + title.section(QLatin1Char('('), 0, 0)
                                           + QLatin1Char(' '));
        });
        EXPECT_TRUE(visible) << message.text.toStdString() << " with " << message.visible.join(' ').toStdString();
    }
    EXPECT_GT(closings, 0);
}

TEST_F(ChartWindowsThroughTheProgramTest, WindowsClosedWithinAReactionShowItsNewCopies)
{
    // At 100 charts each user event leaves four copies live and ends the
    // four of the event before: their windows take the new copies.
    startInteracting(100);
    PlayoutMessages confirmed;
    std::vector<QPointer<frmDiagram>> made;
    for (int e = 0; e < 12; ++e) {
        press(e);
        // A window taken again shows its new chart: caption, chart and
        // picture.
        expectWindowsShowLiveCopies(*window(), made, e);
        EXPECT_EQ(window()->ChartArea()->subWindowList().size(), window()->OpenDiagramCount());
    }
    // The old copies' windows are closed before the new copies' windows show,
    // at the reaction's end: the four windows of the first event serve
    // every later one.
    EXPECT_EQ(made.size(), 4u);
    EXPECT_TRUE(std::all_of(made.cbegin(), made.cend(), [](const QPointer<frmDiagram>& w) { return !w.isNull(); }));
}

// The titles the Window menu lists below its own items, as it opens.
QStringList windowMenuTitles(frmMain& frame)
{
    QStringList titles;
    auto* menu = frame.findChild<QMenu*>(QStringLiteral("mnuWindow"));
    if (!menu)
        return titles;
    emit menu->aboutToShow();
    for (QAction* action : menu->actions()) {
        const QString text = action->text();
        // "&<n> <title>"
        if (text.size() > 2 && text.startsWith(QLatin1Char('&')) && text.at(1).isDigit())
            titles << text.section(QLatin1Char(' '), 1);
    }
    return titles;
}

TEST_F(ChartWindowsThroughTheProgramTest, AtManyChartsTheKeptWindowsServeEveryLaterEventOutOfSight)
{
    // At 100 charts a reaction closes a score of windows at once: once the
    // first events have made the windows, the kept ones serve every later
    // copy (no window is made anew), and a kept window is seen nowhere: not
    // on screen, not in the area's window list, not in the Window menu.
    startInteracting(100);
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
    PlayoutMessages confirmed;
    std::set<const frmDiagram*> made;
    std::size_t madeAfterWarmUp = 0;
    for (int e = 0; e < 12; ++e) {
        press(e);
        for (const frmDiagram* diagram : window()->findChildren<frmDiagram*>())
            made.insert(diagram);
        if (e == 3)
            madeAfterWarmUp = made.size();
        QStringList open;
        for (IChartWindow* w : window()->OpenDiagrams().Windows()) {
            if (auto* sub = dynamic_cast<QMdiSubWindow*>(w))
                open << sub->windowTitle();
        }
        EXPECT_EQ(windowMenuTitles(*window()), open) << "event " << e;
        EXPECT_EQ(window()->ChartArea()->subWindowList().size(), open.size()) << "event " << e;
        // Windows() hands out a new list each call: one list is searched.
        const std::vector<IChartWindow*> listed = window()->OpenDiagrams().Windows();
        for (frmDiagram* diagram : window()->findChildren<frmDiagram*>()) {
            const bool isOpen = std::find(listed.cbegin(), listed.cend(), static_cast<IChartWindow*>(diagram))
                                != listed.cend();
            if (!isOpen) {
                EXPECT_FALSE(diagram->isVisible()) << "event " << e;
            }
        }
    }
    EXPECT_GT(madeAfterWarmUp, 0u);
    EXPECT_EQ(made.size(), madeAfterWarmUp);
}

// How often each chart window is resized and moved between two moments the
// user sees the chart area: a play-out message showing, or the program
// back in the event loop after a user event (Settle), and the resizes that
// leave a window at the size it had.
class Geometries : public QObject {
public:
    Geometries() { qApp->installEventFilter(this); }
    ~Geometries() override { qApp->removeEventFilter(this); }

    int mostResizes = 0; // of one window between two moments
    int mostMoves = 0;
    int resizes = 0;
    int unchanged = 0; // resizes that end where they began

    void Settle() { m_counts.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<frmMsgBox*>(watched))
            Settle();
        auto* window = qobject_cast<frmDiagram*>(watched);
        if (!window)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::Resize) {
            const auto* resize = static_cast<QResizeEvent*>(event);
            ++resizes;
            unchanged += resize->oldSize() == resize->size() ? 1 : 0;
            mostResizes = std::max(mostResizes, ++m_counts[window].first);
        } else if (event->type() == QEvent::Move && window->isVisible()) {
            mostMoves = std::max(mostMoves, ++m_counts[window].second);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::map<QObject*, std::pair<int, int>> m_counts;
};

TEST_F(ChartWindowsThroughTheProgramTest, EachShowingOfTheAreaPlacesAWindowAtMostOnce)
{
    // At 100 charts, with the pause at a chart's end (the default), the
    // area shows before each "Closing diagram" text with one window more
    // or fewer and is tiled again each time: a window takes its new place
    // in one step (at most one resize and one move), never resized to the
    // size it has.
    startInteracting(100);
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
    PlayoutMessages confirmed;
    Geometries geometries;
    for (int e = 0; e < 4; ++e) {
        press(e);
        geometries.Settle();
    }
    EXPECT_GT(geometries.resizes, 0);
    EXPECT_EQ(geometries.mostResizes, 1);
    EXPECT_LE(geometries.mostMoves, 1);
    EXPECT_EQ(geometries.unchanged, 0);
}

// Each chart window's shows and closes, in order, with its title then and
// whether the title named the chart it showed.
class WindowEvents : public QObject {
public:
    WindowEvents() { qApp->installEventFilter(this); }
    ~WindowEvents() override { qApp->removeEventFilter(this); }

    struct Event {
        QPointer<frmDiagram> window;
        bool shows; // else closes
        QString title;
        bool titleIsChart;
    };
    std::vector<Event> events;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show || event->type() == QEvent::Close) {
            if (auto* window = qobject_cast<frmDiagram*>(watched)) {
                const auto chart = window->Chart();
                const bool named = chart
                                   && window->windowTitle()
                                          == chart->Name() + QLatin1Char('(') + chart->ID() + QLatin1Char(')');
                events.push_back({window, event->type() == QEvent::Show, window->windowTitle(), named});
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

TEST_F(ChartWindowsThroughTheProgramTest, WindowsOfEndedCopiesServeTheCopiesOfLaterReactions)
{
    // At 10 charts the copies of charts 3 and 8 live across two user events
    // in five, one at a time: one window serves them all, closing as each
    // copy ends and opening again, under the next copy's title, in a later
    // reaction.
    startInteracting(10);
    PlayoutMessages confirmed;
    WindowEvents seen;
    std::vector<QPointer<frmDiagram>> made;
    for (int e = 0; e < 24; ++e) {
        press(e);
        expectWindowsShowLiveCopies(*window(), made, e);
        // No window left behind: the kept ones are neither in the area nor
        // on screen.
        EXPECT_EQ(window()->ChartArea()->subWindowList().size(), window()->OpenDiagramCount()) << "event " << e;
        for (frmDiagram* diagram : window()->findChildren<frmDiagram*>()) {
            if (diagram->isVisible()) {
                EXPECT_TRUE(window()->OpenDiagrams().Find(diagram->Chart() ? diagram->Chart()->ID() : QString())
                            == diagram)
                    << "event " << e;
            }
        }
    }
    ASSERT_EQ(made.size(), 1u);
    ASSERT_FALSE(made.front().isNull());
    // Seen from outside, the window closes and opens as a new one would: it
    // closes under the ended copy's title and shows under the next one's.
    int reopened = 0;
    bool open = false;
    for (const WindowEvents::Event& event : seen.events) {
        if (event.window != made.front())
            continue;
        if (event.shows) {
            EXPECT_TRUE(event.titleIsChart) << event.title.toStdString();
            reopened += open ? 0 : 1;
            open = true;
        } else {
            EXPECT_TRUE(open) << "closes " << event.title.toStdString() << " while closed";
            open = false;
        }
    }
    EXPECT_GE(reopened, 4);
}

// The chart windows shown, and how often a chart window became the active
// one while another one still was (the area then deactivates the other).
class ActivationsBesideTheActiveWindow : public QObject {
public:
    explicit ActivationsBesideTheActiveWindow(QMdiArea& area) : m_area(area) { qApp->installEventFilter(this); }
    ~ActivationsBesideTheActiveWindow() override { qApp->removeEventFilter(this); }

    int shown = 0;
    int activations = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A window made active has the state as its state change arrives,
        // before the area deactivates the window that was active.
        auto* window = qobject_cast<frmDiagram*>(watched);
        if (!window)
            return QObject::eventFilter(watched, event);
        if (event->type() == QEvent::Show)
            ++shown;
        if (event->type() != QEvent::WindowStateChange)
            return QObject::eventFilter(watched, event);
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if (change->oldState() & Qt::WindowActive || !(window->windowState() & Qt::WindowActive))
            return QObject::eventFilter(watched, event);
        for (QMdiSubWindow* other : m_area.subWindowList()) {
            if (other != window && other->isVisible() && (other->windowState() & Qt::WindowActive))
                ++activations;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMdiArea& m_area;
};

TEST_F(ChartWindowsThroughTheProgramTest, AWindowShownBesideTheActiveOneIsNotMadeActiveOnTheWay)
{
    // With the pause at a chart's end every copy's window shows while its
    // text waits, beside the window that is active, which stays the active
    // one: the shown window is not made active on the way (and the other
    // active again after it), which would lay out every window's title bar
    // twice more.
    startInteracting(10);
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
    PlayoutMessages confirmed;
    ActivationsBesideTheActiveWindow seen(*window()->ChartArea());
    for (int e = 0; e < 20; ++e)
        press(e);
    ASSERT_GT(seen.shown, 10);
    EXPECT_EQ(seen.activations, 0);
}

TEST_F(ChartWindowsThroughTheProgramTest, AsAWindowClosesTheNextShownWindowBecomesTheActiveOne)
{
    // With the pause at a chart's end every copy's window shows while its
    // "Closing diagram ..." waits, and closes after it; the windows closed
    // are kept for later copies. Whenever a text waits on shown windows,
    // one of them is the active window, as when closed windows were
    // destroyed.
    startInteracting(10);
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
    PlayoutMessages confirmed;
    struct Active : QObject {
        explicit Active(frmMain& frame) : frame(frame) { qApp->installEventFilter(this); }
        ~Active() override { qApp->removeEventFilter(this); }
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && qobject_cast<frmMsgBox*>(watched)) {
                int shown = 0;
                int active = 0;
                for (QMdiSubWindow* sub : frame.ChartArea()->subWindowList()) {
                    if (!sub->isVisible())
                        continue;
                    ++shown;
                    active += (sub->windowState() & Qt::WindowActive) ? 1 : 0;
                }
                if (shown > 0)
                    counts.emplace_back(shown, active);
            }
            return false;
        }
        frmMain& frame;
        std::vector<std::pair<int, int>> counts;
    } texts(*window());
    for (int e = 0; e < 20; ++e)
        press(e);
    ASSERT_GT(texts.counts.size(), 10u);
    for (const auto& [shown, active] : texts.counts)
        EXPECT_EQ(active, 1) << shown << " windows shown";
}

// Counts the paints of one widget.
class Paints : public QObject {
public:
    explicit Paints(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~Paints() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_widget && event->type() == QEvent::Paint)
            ++count;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

TEST_F(ChartWindowsThroughTheProgramTest, ChartWindowsComingAndGoingLeaveTheMenuBarAsItIs)
{
    // Play-out's windows show, close, are kept and open again under the
    // menu bar, none of them maximised: the menu bar is not painted anew.
    startInteracting(10);
    PlayoutMessages confirmed;
    QWidget* bar = window()->menuWidget();
    ASSERT_NE(bar, nullptr);
    // The menus settle as play-out takes its first event.
    press(0);
    const Paints paints(bar);
    int closed = 0;
    // Windows show at events 2, 7 and 12 and close at 4 and 9.
    for (int e = 1; e < 14; ++e) {
        const int before = window()->OpenDiagramCount();
        press(e);
        closed += std::max(0, before - window()->OpenDiagramCount());
    }
    ASSERT_GT(closed, 0);
    EXPECT_EQ(paints.count, 0);

    // A maximised window puts its controls into the menu bar; as it closes
    // they go and the menu bar is painted without them.
    QMdiSubWindow* shown = nullptr;
    for (QMdiSubWindow* sub : window()->ChartArea()->subWindowList()) {
        if (sub->isVisible())
            shown = sub;
    }
    ASSERT_NE(shown, nullptr);
    auto* menuBar = qobject_cast<QMenuBar*>(bar);
    ASSERT_NE(menuBar, nullptr);
    shown->showMaximized();
    QCoreApplication::processEvents();
    QWidget* controls = menuBar->cornerWidget(Qt::TopRightCorner);
    ASSERT_NE(controls, nullptr);
    EXPECT_TRUE(controls->isVisible());
    const int beforeClose = paints.count;
    shown->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_NE(menuBar->cornerWidget(Qt::TopRightCorner), controls);
    EXPECT_GT(paints.count, beforeClose);
}

TEST_F(ChartWindowsThroughTheProgramTest, WindowTileAndCascadeArrangeTheEventsTracerWithTheChartWindows)
{
    window()->resize(1100, 760);
    window()->show();
    // Two chart windows, then the Events Tracer opened by the event log.
    ASSERT_NE(newChart(), nullptr);
    ASSERT_NE(newChart(), nullptr);
    Singletons::Get<mgrOptionsMgr>().Options().SetLogEvents(true);
    clsEventLog::AddEvent(QStringLiteral("Env"), QStringLiteral("Dial"), QStringLiteral("Changed(5)"));
    frmEventTracer* tracer = frmEventTracer::Current();
    ASSERT_NE(tracer, nullptr);
    QMdiArea* area = window()->ChartArea();

    struct Case {
        const char* command;
        bool tiled; // no two windows overlap
    } cases[] = {
        {"mnuWindowTileHorizontal", true},
        {"mnuWindowTileVertical", true},
        {"mnuWindowCascade", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The last chart window stands maximised over the area, as a new
        // chart opens.
        area->subWindowList().first()->showMaximized();
        menu(c.command);
        QCoreApplication::processEvents();
        const QString shots = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            window()->grab().save(shots + QStringLiteral("/arranged-") + QLatin1String(c.command) + QStringLiteral(".png"));

        const QList<QMdiSubWindow*> stacked = area->subWindowList(QMdiArea::StackingOrder);
        std::vector<QMdiSubWindow*> shown;
        for (QMdiSubWindow* sub : stacked)
            if (sub->isVisible())
                shown.push_back(sub);
        ASSERT_EQ(shown.size(), 3u);
        const QRect viewport(QPoint(0, 0), area->viewport()->size());
        for (QMdiSubWindow* sub : shown) {
            EXPECT_FALSE(sub->isMaximized()) << sub->windowTitle().toStdString();
            EXPECT_TRUE(viewport.contains(sub->geometry().topLeft())) << sub->windowTitle().toStdString();
        }
        // No window stacked above the tracer hides its title bar.
        const auto at = std::find(shown.begin(), shown.end(), tracer);
        ASSERT_NE(at, shown.end());
        for (auto above = at + 1; above != shown.end(); ++above)
            EXPECT_FALSE((*above)->geometry().contains(tracer->geometry().topLeft() + QPoint(8, 8)))
                << (*above)->windowTitle().toStdString();
        if (!c.tiled)
            continue;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(viewport.contains(shown[i]->geometry())) << shown[i]->windowTitle().toStdString();
            for (std::size_t j = i + 1; j < shown.size(); ++j)
                EXPECT_FALSE(shown[i]->geometry().intersects(shown[j]->geometry()))
                    << shown[i]->windowTitle().toStdString() << " / " << shown[j]->windowTitle().toStdString();
        }
    }
}

} // namespace
} // namespace korrin::test
