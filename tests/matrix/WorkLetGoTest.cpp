// What leaves the work is let go of by everything, through the assembled
// program: a message deleted from its chart window's element menu, with its
// variable.
#include "ProgramTestSupport.h"

#include "diagram/GrpLSC.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/frmDiagram.h"
#include "model/ElementKinds.h"
#include "model/IgrpElem.h"
#include "model/repMessage.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include <QAbstractButton>
#include <QMouseEvent>
#include <QScrollBar>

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

} // namespace
} // namespace korrin::test
