// What leaves the work is let go of by everything, through the assembled
// program: a message deleted from its chart window's element menu, with its
// variable, and the messages play-out played, with their variables, once
// play-out stops.
#include "ProgramTestSupport.h"

#include "diagram/GrpLSC.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/frmDiagram.h"
#include "model/ElementKinds.h"
#include "model/IgrpElem.h"
#include "model/repMessage.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "playout/mgrExecutionMgr.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

namespace korrin::test {
namespace {

class WorkLetGoTest : public ProgramTest {
protected:
    // A copy of the sample's workspace and specification, opened through
    // File > Open Workspace.
    void openSample(const QString& sample)
    {
        QDir(path(QString())).mkpath(sample);
        const QString from = QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/%1/%1.").arg(sample);
        const QString to = path(QStringLiteral("%1/%1.").arg(sample));
        for (const char* suffix : {"ews", "xml"}) {
            QFile::remove(to + QLatin1String(suffix));
            ASSERT_TRUE(QFile::copy(from + QLatin1String(suffix), to + QLatin1String(suffix)));
        }
        prompts->Clear();
        prompts->EnqueueText(to + QStringLiteral("ews"));
        menu("mnuFileOpenWorkspace");
        ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
        prompts->Clear();
    }

    // Explorer > the first chart > Open Diagram; its window.
    frmDiagram* openFirstChart()
    {
        const auto charts = spec()->AllLSCs();
        if (charts.empty())
            return nullptr;
        popup(charts.front()->ID(), "pmnuLSCDiagram");
        for (IChartWindow* w : window()->OpenDiagrams().Windows())
            if (auto* diagram = dynamic_cast<frmDiagram*>(w); diagram && diagram->Chart() == charts.front())
                return diagram;
        return nullptr;
    }
};

TEST_F(WorkLetGoTest, AMessageDeletedFromItsElementMenuIsLetGoOfWithItsVariable)
{
    ASSERT_NO_FATAL_FAILURE(openSample(QStringLiteral("OvenShop")));
    frmDiagram* diagram = openFirstChart();
    ASSERT_NE(diagram, nullptr);
    // A point of the window over a message that has a variable, as the
    // user sees it.
    QWidget* viewport = diagram->Viewport();
    std::shared_ptr<repMessage> message;
    QPoint at;
    for (int y = 2; y < viewport->height() && !message; y += 3)
        for (int x = 2; x < viewport->width() && !message; x += 3) {
            const auto element = diagram->Drawer().MouseOverElem(float(x + diagram->HScroll()->value()),
                                                                 float(y + diagram->VScroll()->value()), *diagram->Chart());
            if (auto shown = std::dynamic_pointer_cast<repMessage>(element); shown && shown->Variable()) {
                message = shown;
                at = QPoint(x, y);
            }
        }
    ASSERT_NE(message, nullptr);
    const std::weak_ptr<repMessage> deleted = message;
    const std::weak_ptr<repVariable> variable = message->Variable();
    message.reset();

    // A right click on it opens the element menu; Delete, and Yes.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), QPointF(viewport->mapToGlobal(at)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &press);
    QMenu* menu = clsElementMenu::Current()->Menu();
    ASSERT_TRUE(menu->isVisible());
    QAction* remove = clsElementMenu::Current()->Item(QStringLiteral("pmnuGrpElemDelete"));
    ASSERT_TRUE(remove && remove->isVisible() && remove->isEnabled());
    menu->hide();
    prompts->Enqueue(MsgResult::Yes);
    remove->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(deleted.expired()) << "the deleted message is still held";
    EXPECT_TRUE(variable.expired()) << "its variable, gone from the symbol table, is still held";
}

// The main switch of the oven's panel clicked, as the user clicks it: its
// lever, the innermost widget of that name.
void clickTheSwitch()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QWidget* lever : top->findChildren<QWidget*>(QStringLiteral("Switch")))
            if (lever->isVisible() && lever->findChildren<QWidget*>(QStringLiteral("Switch")).isEmpty()) {
                QTest::mouseClick(lever, Qt::LeftButton, {}, lever->rect().center());
                return;
            }
}

TEST_F(WorkLetGoTest, WhatPlayOutPlayedIsLetGoOfWhenItStops)
{
    ASSERT_NO_FATAL_FAILURE(openSample(QStringLiteral("OvenShop")));
    PlayoutMessages shown;
    button("PlayOut");
    clickTheSwitch();
    QCoreApplication::processEvents();
    // The messages play-out stepped through (the click's, of its played
    // chart, and those of the copies of the charts it started), with their
    // variables.
    std::vector<std::weak_ptr<void>> played;
    for (const auto& step : Singletons::Get<mgrExecutionMgr>().ExecHandler().Steps())
        if (step.msg) {
            played.emplace_back(step.msg);
            if (step.msg->Variable())
                played.emplace_back(step.msg->Variable());
        }
    ASSERT_GT(played.size(), 1u);

    button("Stop");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int held = 0;
    for (const auto& object : played)
        held += !object.expired();
    EXPECT_EQ(held, 0) << "of " << played.size() << " messages of the copies and their variables";
}

} // namespace
} // namespace korrin::test
