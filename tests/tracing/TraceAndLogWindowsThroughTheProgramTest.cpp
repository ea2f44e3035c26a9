// The windows of chart tracing and of the event log beside the chart
// windows, in the assembled program on the test plug-in's panel (a Lamp
// and a Fan): the play-out message a trace step shows stands above the
// Chart Trace window, and it, the warnings and the loop question a step
// brings up open clear of that window; the traced chart's window fills the
// area again after Close, the trace's closing warning shows its whole
// title, and the Events Tracer opens beside the chart play-in records into,
// keeps its size as the chart windows go and shows the events of the work
// open now.
// With KORRIN_SCREENSHOT_DIR set, pictures of the main window go there.
#include "AssembledProgram.h"
#include "ScreenShots.h"

#include "CallText.h"
#include "LampFanPanel.h"
#include "QtPrompts.h"
#include "TopMost.h"
#include "Twips.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "model/ElementKinds.h"
#include "playout/ui/QtPlayoutQuestions.h"
#include "runs/ui/frmEventTracer.h"
#include "tracing/mgrChartTraceMgr.h"
#include "tracing/ui/dlgChartTrace.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <functional>

namespace korrin::test {
namespace {

// Answers each play-out message and message box as it shows, noting its
// text, its width once shown, and whether it was kept on top in the window
// system's top layer while the Chart Trace window was there.
class WindowsShown : public QObject {
public:
    WindowsShown() { qApp->installEventFilter(this); }
    ~WindowsShown() override { qApp->removeEventFilter(this); }
    struct Shown {
        QString text;
        QString title;
        int width = 0;
        QRect frame;
        QPoint pos;
        bool aboveAll = false;
        bool besideTraceKeptAboveAll = false;
    };
    std::vector<Shown> shown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return QObject::eventFilter(watched, event);
        auto* notice = qobject_cast<frmMsgBox*>(watched);
        auto* box = qobject_cast<QMessageBox*>(watched);
        if (!notice && !box)
            return QObject::eventFilter(watched, event);
        auto* window = static_cast<QWidget*>(watched);
        bool traceAboveAll = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<dlgChartTrace*>(w) && w->isVisible())
                traceAboveAll = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        const std::size_t at = shown.size();
        shown.push_back({notice ? notice->MessageLabel()->text() : box->text(), window->windowTitle(), 0,
                         window->frameGeometry(), window->pos(),
                         window->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                         traceAboveAll});
        // Answered once it stands at its size.
        QMetaObject::invokeMethod(
            window,
            [this, at, window, notice, box] {
                shown[at].width = window->width();
                if (const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR"); !dir.isEmpty()) {
                    window->grab().save(dir + QStringLiteral("/trace-shown-%1.png").arg(at + 1));
                    // The screen with the window drawn where it stands.
                    if (QScreen* screen = QGuiApplication::primaryScreen()) {
                        QPixmap whole = screen->grabWindow(0);
                        QPainter painter(&whole);
                        painter.drawPixmap(window->geometry().topLeft(), window->grab());
                        painter.end();
                        whole.save(dir + QStringLiteral("/trace-shown-screen-%1.png").arg(at + 1));
                    }
                }
                if (notice)
                    notice->OkButton()->click();
                else
                    box->button(QMessageBox::Ok)->click();
            },
            Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

// Notes where each message box stands once it shows (the frame it opened
// with) and answers it (Yes, else its first button); runs `whileWaiting`
// while a play-out message waits, then confirms the message.
class BoxesPlaced : public QObject {
public:
    BoxesPlaced() { qApp->installEventFilter(this); }
    ~BoxesPlaced() override { qApp->removeEventFilter(this); }
    struct Placed {
        QString text;
        QRect frame;
    };
    std::vector<Placed> boxes;
    std::function<void()> whileWaiting;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show)
            return QObject::eventFilter(watched, event);
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            QMetaObject::invokeMethod(
                box,
                [this, box] {
                    boxes.push_back({box->text(), box->frameGeometry()});
                    SaveScreenShot(QStringLiteral("trace-box-%1").arg(boxes.size()));
                    if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                        yes->click();
                    else
                        box->buttons().first()->click();
                },
                Qt::QueuedConnection);
        } else if (auto* notice = qobject_cast<frmMsgBox*>(watched)) {
            QMetaObject::invokeMethod(
                notice,
                [this, notice] {
                    if (whileWaiting)
                        whileWaiting();
                    notice->OkButton()->click();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

class TraceAndLogWindowsThroughTheProgramTest : public AssembledProgram {
protected:
    void SetUp() override
    {
        AssembledProgram::SetUp();
        QFile description(path(QStringLiteral("TestPlugin.xml")));
        ASSERT_TRUE(description.open(QIODevice::WriteOnly));
        description.write(QByteArray(kLampFanPanel)
                              .replace("<Type>Text</Type></Property>",
                                       "<Type>Text</Type><Synchronous>True</Synchronous></Property>"));
        description.close();
        ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LoadGUI(QStringLiteral("TestPlugin"),
                                                         Singletons::Get<repRepository>().Application()));
    }
    static repSpecification& spec() { return *Singletons::Get<repRepository>().Specification(); }
    // The user sets the object's Value (ID1001 the Lamp, ID1002 the Fan).
    static void userSets(repLSC& chart, const char* objectID, const char* value)
    {
        const auto obj = Singletons::Get<repRepository>().Application()->GetGuiObjectByID(QLatin1String(objectID));
        const auto user = chart.GetInstanceByAppObjID(QStringLiteral("ID0001"));
        const auto to = chart.GetInstanceByAppObjID(obj->ID());
        auto msg = std::make_shared<repMessage>();
        msg->InitSelf(chart, repMessage::kPropertyChange, user, to, obj->GetPropertyByID(1), QLatin1String(value));
        auto variable = spec().SymbolTable().GetNewVariable(chart);
        variable->SetValue(QLatin1String(value));
        variable->SetIsConstant(true);
        msg->SetVariable(variable);
        chart.AddElement(msg, false);
    }
    static std::shared_ptr<repLSC> chart(int number, const QString& name, bool universal)
    {
        auto lsc = std::make_shared<repLSC>();
        if (!universal)
            lsc->SetMode(repLSC::kExistential);
        lsc->InitSelf(number);
        lsc->SetName(name);
        lsc->AddNewInstance(QStringLiteral("ID0001"), 0);
        lsc->AddNewInstance(QStringLiteral("ID1001"), 0);
        lsc->AddNewInstance(QStringLiteral("ID1002"), 0);
        lsc->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        return lsc;
    }
    // `waiting` universal charts "Waiting k" (the Lamp on starts them, then
    // they wait for the Fan fast) and the existential chart "Airing" (the
    // Lamp on, the Fan fast), shown in the explorer; returns "Airing".
    std::shared_ptr<repLSC> charts(int waiting)
    {
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, 1));
        useCase->SetName(QStringLiteral("Room"));
        for (int k = 1; k <= waiting; ++k) {
            const auto lsc = chart(k, QStringLiteral("Waiting %1").arg(k), true);
            lsc->Cursor()->SetPositionKind(clsCursor::kMainBefore);
            lsc->Cursor()->SetDisplayOrder(lsc->PreChart()->ChartEnd()->DisplayOrder());
            userSets(*lsc, "ID1001", "on");
            lsc->Cursor()->SetPositionKind(clsCursor::kMainEnd);
            userSets(*lsc, "ID1002", "fast");
            useCase->AddLSC(lsc);
        }
        const auto airing = chart(waiting + 1, QStringLiteral("Airing"), false);
        userSets(*airing, "ID1001", "on");
        userSets(*airing, "ID1002", "fast");
        useCase->AddLSC(airing);
        spec().AddUseCase(useCase);
        explorer().LoadSpecification(spec());
        return airing;
    }
    static dlgChartTrace* traceWindow()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<dlgChartTrace*>(w); window && window->isVisible())
                return window;
        return nullptr;
    }
    static void click(QWidget& window, const char* name)
    {
        auto* b = window.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    void shot(const char* name)
    {
        if (const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR"); !dir.isEmpty())
            window()->grab().save(dir + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".png"));
    }
    QMdiArea& area() { return *window()->ChartArea(); }
};

TEST_F(TraceAndLogWindowsThroughTheProgramTest, ATraceShowsItsMessagesAboveItsWindowAndLeavesTheChartWindowWhole)
{
    const auto airing = charts(4);
    explorer().DoubleClick(explorer().Node(airing->ID()));
    WindowsShown windows;
    menu("mnuToolsTraceChart");
    dlgChartTrace* trace = traceWindow();
    ASSERT_NE(trace, nullptr);
    ASSERT_TRUE(IsTopMost(trace));

    // The Lamp on starts the four waiting charts, whose windows are tiled
    // with the traced chart's.
    click(*trace, "cmdPlay");
    ASSERT_EQ(area().subWindowList().size(), 5);
    shot("trace-copies-tiled");
    // The Fan fast completes them: each is told in the play-out message,
    // which stands in the trace window's layer, above it, where a click
    // brings it forward.
    click(*trace, "cmdPlay");
    ASSERT_EQ(windows.shown.size(), 4u);
    for (const auto& notice : windows.shown) {
        EXPECT_TRUE(notice.text.endsWith(QStringLiteral("Finished.\r\nClosing diagram ..."))) << notice.text.toStdString();
        EXPECT_TRUE(notice.besideTraceKeptAboveAll);
        EXPECT_TRUE(notice.aboveAll) << notice.text.toStdString();
    }

    // The Lamp on again starts them again; Close ends the trace and their
    // copies: the traced chart's window, alone again, fills the area.
    click(*trace, "cmdBack");
    click(*trace, "cmdPlay");
    ASSERT_EQ(area().subWindowList().size(), 5);
    click(*trace, "cmdClose");
    EXPECT_FALSE(trace->isVisible());
    ASSERT_EQ(area().subWindowList().size(), 1);
    QMdiSubWindow* left = area().subWindowList().first();
    EXPECT_EQ(left->windowTitle(), QStringLiteral("Airing(%1)").arg(airing->ID()));
    EXPECT_EQ(left->geometry(), QRect(QPoint(0, 0), area().viewport()->size()));
    shot("trace-closed");
}

// The play-out message opens at its own place, unless the Chart Trace
// window stands there: then it opens clear of it, so that the next click on
// a step button does not confirm the message unread.
TEST_F(TraceAndLogWindowsThroughTheProgramTest, ThePlayOutMessageOpensClearOfTheChartTraceWindow)
{
    const auto airing = charts(1);
    explorer().DoubleClick(explorer().Node(airing->ID()));
    WindowsShown windows;
    menu("mnuToolsTraceChart");
    dlgChartTrace* trace = traceWindow();
    ASSERT_NE(trace, nullptr);
    // The user put the trace window where the message stands: its step
    // buttons under the message's top left corner.
    const QPoint place(TwipsToPixels(10740), TwipsToPixels(555));
    auto* play = trace->findChild<QPushButton*>(QStringLiteral("cmdPlay"));
    ASSERT_NE(play, nullptr);
    trace->move(place - play->mapTo(trace, QPoint(0, 0)) - QPoint(4, 4));
    QCoreApplication::processEvents();
    ASSERT_TRUE(QRect(play->mapToGlobal(QPoint(0, 0)), play->size()).contains(place));

    click(*trace, "cmdPlay");
    click(*trace, "cmdPlay");
    ASSERT_EQ(windows.shown.size(), 1u);
    const QRect buttons(trace->findChild<QPushButton*>(QStringLiteral("cmdBack"))->mapToGlobal(QPoint(0, 0)),
                        trace->findChild<QPushButton*>(QStringLiteral("cmdClose"))->mapToGlobal(QPoint(0, 0))
                            + QPoint(play->width(), play->height()));
    EXPECT_FALSE(windows.shown.front().frame.intersects(buttons));
    EXPECT_FALSE(windows.shown.front().frame.intersects(trace->frameGeometry()));
    EXPECT_TRUE(windows.shown.front().aboveAll);
    // Away from the trace window the message keeps its own place.
    trace->move(0, 0);
    click(*trace, "cmdBack");
    click(*trace, "cmdPlay");
    click(*trace, "cmdPlay");
    ASSERT_EQ(windows.shown.size(), 2u);
    EXPECT_EQ(windows.shown.back().pos, place);
    click(*trace, "cmdClose");
}

// The warnings and questions a trace step brings up open clear of the
// Chart Trace window, which stands where they would open (a box centred on
// the trace window the user clicked, the play-out loop question centred on
// the screen): the next click meant for a step does not answer them unread.
TEST_F(TraceAndLogWindowsThroughTheProgramTest, QuestionsAndWarningsOfATraceStepOpenClearOfTheChartTraceWindow)
{
    // "Spinning": when the Lamp goes on, the Fan is set fast as many times
    // as the user says.
    auto useCase = std::make_shared<repUseCase>();
    useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, 1));
    useCase->SetName(QStringLiteral("Room"));
    const auto airing = chart(1, QStringLiteral("Airing"), false);
    userSets(*airing, "ID1001", "on");
    userSets(*airing, "ID1002", "fast");
    const auto spinning = chart(2, QStringLiteral("Spinning"), true);
    spinning->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    spinning->Cursor()->SetDisplayOrder(spinning->PreChart()->ChartEnd()->DisplayOrder());
    userSets(*spinning, "ID1001", "on");
    spinning->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    useCase->AddLSC(airing);
    useCase->AddLSC(spinning);
    spec().AddUseCase(useCase);
    explorer().LoadSpecification(spec());
    explorer().DoubleClick(explorer().Node(spinning->ID()));
    button("PlayIn");
    button("Loop");
    Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
        QString::fromStdString(contract::WriteFunctionInfo("Report", {"2", "1", "fast"})));
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("frmLoopAssistant"))
            w->findChild<QPushButton*>(QStringLiteral("cmdEndLoop"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    button("Stop");
    std::shared_ptr<repSubLSC> loop;
    for (int d = 1; d <= spinning->Elements(); ++d)
        if (spinning->Element(d)->Kind() == LSCKind::SubChart)
            loop = std::dynamic_pointer_cast<repSubLSC>(spinning->Element(d));
    ASSERT_NE(loop, nullptr);
    loop->SetLoopTimes(QStringLiteral("?"));

    explorer().DoubleClick(explorer().Node(airing->ID()));
    menu("mnuToolsTraceChart");
    dlgChartTrace* trace = traceWindow();
    ASSERT_NE(trace, nullptr);
    auto* play = trace->findChild<QPushButton*>(QStringLiteral("cmdPlay"));
    const auto buttons = [trace, play] {
        return QRect(trace->findChild<QPushButton*>(QStringLiteral("cmdBack"))->mapToGlobal(QPoint(0, 0)),
                     trace->findChild<QPushButton*>(QStringLiteral("cmdClose"))->mapToGlobal(QPoint(0, 0))
                         + QPoint(play->width(), play->height()));
    };
    // The user moved the trace window to the middle of the screen, where a
    // question without a window of its own opens, and clicks its buttons.
    const QPoint middle = QGuiApplication::primaryScreen()->availableGeometry().center();
    trace->move(middle - play->mapTo(trace, QPoint(play->width() / 2, play->height() / 2)));
    trace->activateWindow();
    QCoreApplication::processEvents();

    BoxesPlaced placed;
    std::unique_ptr<IPromptService> scripted = Prompts::Install(std::make_unique<QtPrompts>());
    // Play-out's loop question as the Lamp goes on (its own dialog).
    QRect question;
    QString asked;
    onDialog = [&](QDialog& dialog) {
        asked = dialog.findChild<QLabel*>(QStringLiteral("lblQuestion"))->text();
        question = dialog.frameGeometry();
        SaveScreenShot(QStringLiteral("trace-loop-question"));
        dialog.findChild<QLineEdit*>(QStringLiteral("txtAnswer"))->setText(QStringLiteral("1"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    };
    click(*trace, "cmdPlay");
    EXPECT_EQ(asked, QStringLiteral("How many times should the loop run ?"));
    EXPECT_FALSE(question.isEmpty());
    EXPECT_FALSE(question.intersects(buttons())) << question.x() << "," << question.y();
    EXPECT_FALSE(question.intersects(trace->frameGeometry()));

    // A step while the chart's message waits is refused; Trace from Cursor
    // with the cursor at the chart's end is refused too.
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
    placed.whileWaiting = [&] {
        trace->activateWindow();
        QCoreApplication::processEvents();
        click(*trace, "cmdPlay");
    };
    click(*trace, "cmdPlay");
    trace->activateWindow();
    QCoreApplication::processEvents();
    click(*trace, "cmdFromCursor");
    Prompts::Install(std::move(scripted));
    ASSERT_EQ(placed.boxes.size(), 2u);
    EXPECT_EQ(placed.boxes[0].text, mgrEnvironmentMgr::RunningText(mgrEnvironmentMgr::Activity::NoticeWaiting));
    EXPECT_EQ(placed.boxes[1].text, mgrChartTraceMgr::CursorAtEndText());
    for (const auto& box : placed.boxes) {
        SCOPED_TRACE(box.text.toStdString());
        EXPECT_FALSE(box.frame.intersects(buttons())) << box.frame.x() << "," << box.frame.y();
        EXPECT_FALSE(box.frame.intersects(trace->frameGeometry()));
    }
    click(*trace, "cmdClose");
}

TEST_F(TraceAndLogWindowsThroughTheProgramTest, TheTracesClosingWarningShowsItsWholeTitle)
{
    const auto airing = charts(0);
    explorer().DoubleClick(explorer().Node(airing->ID()));
    menu("mnuToolsTraceChart");
    dlgChartTrace* trace = traceWindow();
    ASSERT_NE(trace, nullptr);
    click(*trace, "cmdPlay");
    click(*trace, "cmdPlay");
    WindowsShown windows;
    {
        std::unique_ptr<IPromptService> scripted = Prompts::Install(std::make_unique<QtPrompts>());
        click(*trace, "cmdPlay");
        Prompts::Install(std::move(scripted));
    }
    ASSERT_EQ(windows.shown.size(), 1u);
    const auto& box = windows.shown.front();
    EXPECT_EQ(box.text, mgrChartTraceMgr::TraceOverText());
    EXPECT_EQ(box.title, mgrChartTraceMgr::WarningCaption());
    // Title bars draw the title in a bold, somewhat larger type, beside an
    // icon and the close box.
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    EXPECT_GE(box.width, QFontMetrics(bold).horizontalAdvance(box.title) + 100) << box.width;
    click(*trace, "cmdClose");
}

TEST_F(TraceAndLogWindowsThroughTheProgramTest, TheEventsTracerOpensBesideTheChartPlayInRecordsInto)
{
    const auto airing = charts(0);
    explorer().DoubleClick(explorer().Node(airing->ID()));
    QMdiSubWindow* chartWindow = area().activeSubWindow();
    ASSERT_NE(chartWindow, nullptr);
    ASSERT_TRUE(chartWindow->isMaximized());
    Singletons::Get<mgrOptionsMgr>().Options().SetLogEvents(true);
    button("PlayIn");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayIn);
    const int elements = airing->Elements();
    Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
        QString::fromStdString(contract::WriteFunctionInfo("Report", {"1", "1", "dim"})));
    QCoreApplication::processEvents();
    EXPECT_EQ(airing->Elements(), elements + 1);

    // The log opens at its own size in the area's lower right corner; the
    // chart being recorded stays maximised and active.
    frmEventTracer* tracer = frmEventTracer::Current();
    ASSERT_NE(tracer, nullptr);
    EXPECT_TRUE(tracer->isVisible());
    EXPECT_FALSE(tracer->isMaximized());
    const QSize room = area().viewport()->size();
    EXPECT_EQ(tracer->geometry(), QRect(QPoint(room.width() - 460, room.height() - 250), QSize(460, 250)));
    EXPECT_EQ(area().activeSubWindow(), chartWindow);
    EXPECT_TRUE(chartWindow->isMaximized());
    EXPECT_TRUE(tracer->Text().endsWith(QStringLiteral("Env-- Changed(dim) -->Lamp")));
    shot("events-tracer-beside-play-in");
    button("Stop");
}

// When the maximised chart window goes, the area makes the Events Tracer
// active: it keeps its own size and place (the user maximises it alone).
TEST_F(TraceAndLogWindowsThroughTheProgramTest, TheEventsTracerKeepsItsSizeWhenTheMaximisedChartWindowGoes)
{
    const struct Door {
        const char* name;
        std::function<void(const std::shared_ptr<repLSC>&)> close;
    } doors[] = {
        {"Play Out, closing the windows",
         [this](const std::shared_ptr<repLSC>&) {
             prompts->Enqueue(MsgResult::Yes);
             button("PlayOut");
             button("Stop");
         }},
        {"the explorer's Delete of the chart",
         [this](const std::shared_ptr<repLSC>& chart) {
             prompts->Enqueue(MsgResult::Yes);
             popup(chart->ID(), "pmnuLSCDelete");
         }},
    };
    const auto airing = charts(0);
    Singletons::Get<mgrOptionsMgr>().Options().SetLogEvents(true);
    for (const Door& door : doors) {
        SCOPED_TRACE(door.name);
        explorer().DoubleClick(explorer().Node(airing->ID()));
        QMdiSubWindow* chartWindow = area().activeSubWindow();
        ASSERT_NE(chartWindow, nullptr);
        chartWindow->showMaximized();
        // A line of the log opens the Events Tracer beside it.
        button("PlayIn");
        Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
            QString::fromStdString(contract::WriteFunctionInfo("Report", {"1", "1", "dim"})));
        QCoreApplication::processEvents();
        button("Stop");
        frmEventTracer* tracer = frmEventTracer::Current();
        ASSERT_NE(tracer, nullptr);
        const QRect own = tracer->geometry();
        ASSERT_FALSE(tracer->isMaximized());
        ASSERT_TRUE(chartWindow->isMaximized());

        prompts->Clear();
        door.close(airing);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        ASSERT_EQ(frmEventTracer::Current(), tracer);
        shot("events-tracer-after-the-chart-went");
        EXPECT_FALSE(tracer->isMaximized());
        EXPECT_EQ(tracer->geometry(), own);
        // The user still maximises it.
        area().setActiveSubWindow(tracer);
        tracer->showMaximized();
        EXPECT_TRUE(tracer->isMaximized());
        tracer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The Events Tracer shows the events of the work open now: Open Workspace
// of a copy of the work empties it and leaves it open at its own size, and
// Play Out closing every chart window (the maximised one too) leaves it at
// that size rather than filling the chart area.
TEST_F(TraceAndLogWindowsThroughTheProgramTest, TheEventsTracerFollowsTheWorkOpenedAndKeepsItsSize)
{
    charts(0);
    prompts->EnqueueText(path(QStringLiteral("work.ews")));
    prompts->Enqueue(MsgResult::Ok); // why the extension's dialog follows
    prompts->EnqueueText(path(QStringLiteral("work.ext")));
    prompts->EnqueueText(path(QStringLiteral("work.xml")));
    menu("mnuFileSaveWorkspaceAs");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("copy"))));
    for (const char* name : {"work.ews", "work.ext", "work.xml", "TestPlugin.xml"})
        ASSERT_TRUE(QFile::copy(path(QLatin1String(name)), path(QStringLiteral("copy/") + QLatin1String(name))))
            << name;
    const auto airing = [] {
        for (const auto& lsc : spec().AllLSCs())
            if (lsc->Name() == QLatin1String("Airing"))
                return lsc;
        return std::shared_ptr<repLSC>();
    };
    const auto openMaximised = [&] {
        explorer().DoubleClick(explorer().Node(airing()->ID()));
        QMdiSubWindow* chartWindow = area().activeSubWindow();
        if (chartWindow)
            chartWindow->showMaximized();
        return chartWindow;
    };

    // Play-in logs the user's change: the Events Tracer opens beside the
    // maximised chart window.
    Singletons::Get<mgrOptionsMgr>().Options().SetLogEvents(true);
    ASSERT_NE(openMaximised(), nullptr);
    button("PlayIn");
    Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
        QString::fromStdString(contract::WriteFunctionInfo("Report", {"1", "1", "dim"})));
    QCoreApplication::processEvents();
    button("Stop");
    frmEventTracer* tracer = frmEventTracer::Current();
    ASSERT_NE(tracer, nullptr);
    ASSERT_TRUE(tracer->Text().contains(QStringLiteral("Changed(dim)")));
    const QRect own = tracer->geometry();

    // The copy of the work opened: nothing of the old work's events.
    prompts->Clear();
    prompts->Enqueue(MsgResult::No); // the chart play-in changed is not saved
    prompts->EnqueueText(path(QStringLiteral("copy/work.ews")));
    menu("mnuFileOpenWorkspace");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_NE(airing(), nullptr);
    ASSERT_EQ(frmEventTracer::Current(), tracer);
    EXPECT_FALSE(tracer->Text().contains(QStringLiteral("Changed(dim)"))) << tracer->Text().toStdString();
    EXPECT_FALSE(tracer->isMaximized());
    EXPECT_EQ(tracer->geometry(), own);

    // Play Out, Yes in the question's own box to closing every window: the
    // maximised chart window goes, the Events Tracer stays as it was.
    ASSERT_NE(openMaximised(), nullptr);
    window()->activateWindow();
    QCoreApplication::processEvents();
    {
        BoxesPlaced yes;
        std::unique_ptr<IPromptService> scripted = Prompts::Install(std::make_unique<QtPrompts>());
        button("PlayOut");
        Prompts::Install(std::move(scripted));
        ASSERT_EQ(yes.boxes.size(), 1u);
        EXPECT_TRUE(yes.boxes.front().text.startsWith(QStringLiteral("It is recommended to close all windows")));
    }
    EXPECT_TRUE(area().subWindowList().contains(tracer));
    EXPECT_EQ(area().subWindowList().size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    shot("events-tracer-after-open-workspace-and-play-out");
    ASSERT_EQ(frmEventTracer::Current(), tracer);
    EXPECT_FALSE(tracer->isMaximized());
    EXPECT_EQ(tracer->geometry(), own);
    EXPECT_FALSE(tracer->Text().contains(QStringLiteral("Changed(dim)")));
    button("Stop");
}

} // namespace
} // namespace korrin::test
