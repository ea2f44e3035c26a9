// The windows of traced copies in the assembled program: a traced copy
// that completes is shown maximised, told and closed; the windows left
// are tiled again, none of them maximised in its place.
#include "AssembledProgram.h"

#include "CallText.h"
#include "LampFanPanel.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repProperty.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/ui/QtPlayoutQuestions.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

namespace korrin::test {
namespace {

class TracedWindowsThroughTheProgramTest : public AssembledProgram {
protected:
    void SetUp() override
    {
        AssembledProgram::SetUp();
        QFile description(path(QStringLiteral("TestPlugin.xml")));
        ASSERT_TRUE(description.open(QIODevice::WriteOnly));
        // Its properties synchronous: an event passes a message on both of
        // its lifelines, as play-out without the model checker plays it.
        description.write(QByteArray(kLampFanPanel)
                              .replace("<Type>Text</Type></Property>",
                                       "<Type>Text</Type><Synchronous>True</Synchronous></Property>"));
        description.close();
        ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LoadGUI(QStringLiteral("TestPlugin"),
                                                         Singletons::Get<repRepository>().Application()));
    }
    static repSpecification& spec() { return *Singletons::Get<repRepository>().Specification(); }

    // The traced existential chart "Airing", tolerant: the user turns the
    // Lamp on, the Fan to fast, then the Lamp off.
    static void AiringChart()
    {
        const auto app = Singletons::Get<repRepository>().Application();
        const auto lamp = app->GetGuiObjectByID(QStringLiteral("ID1001"));
        const auto fan = app->GetGuiObjectByID(QStringLiteral("ID1002"));
        auto chart = std::make_shared<repLSC>();
        // An existential chart has no prechart.
        chart->SetMode(repLSC::kExistential);
        chart->InitSelf(1);
        chart->SetName(QStringLiteral("Airing"));
        chart->SetIsStrict(false);
        chart->SetIsTraced(true);
        const auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
        const auto lampInst = chart->AddNewInstance(lamp->ID(), 0);
        const auto fanInst = chart->AddNewInstance(fan->ID(), 0);
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        const auto message = [&](const std::shared_ptr<repInstance>& to, const std::shared_ptr<IAppObject>& owner,
                                 const char* value) {
            auto msg = std::make_shared<repMessage>();
            msg->InitSelf(*chart, repMessage::kPropertyChange, user, to, owner->GetPropertyByID(1),
                          QLatin1String(value));
            auto variable = spec().SymbolTable().GetNewVariable(*chart);
            variable->SetValue(QLatin1String(value));
            variable->SetIsConstant(true);
            msg->SetVariable(variable);
            chart->AddElement(msg, false);
        };
        message(lampInst, lamp, "on");
        message(fanInst, fan, "fast");
        message(lampInst, lamp, "off");
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, 1));
        useCase->SetName(QStringLiteral("Room"));
        useCase->AddLSC(chart);
        spec().AddUseCase(useCase);
    }
    // The user changes an object (1 Lamp, 2 Fan) on the panel.
    static void UserSets(const char* object, const char* value)
    {
        Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
            QString::fromStdString(contract::WriteFunctionInfo("Report", {object, "1", value})));
    }
    // The chart windows of the area: title, and whether maximised.
    QStringList Windows() const
    {
        QStringList open;
        for (QMdiSubWindow* sub : window()->ChartArea()->subWindowList())
            open << sub->windowTitle() + (sub->isMaximized() ? QStringLiteral(" maximised") : QString());
        return open;
    }
};

// Confirms each play-out message as it shows and keeps the texts; while
// the message shows, notes whether its chart window was maximised.
class Confirming : public QObject {
public:
    explicit Confirming(QMdiArea& area) : m_area(area) { qApp->installEventFilter(this); }
    ~Confirming() override { qApp->removeEventFilter(this); }
    QStringList texts;
    QStringList maximisedWhileShown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<frmMsgBox*>(watched)) {
                texts << box->MessageLabel()->text();
                for (QMdiSubWindow* sub : m_area.subWindowList())
                    if (sub->isMaximized())
                        maximisedWhileShown << sub->windowTitle();
                QMetaObject::invokeMethod(box, [box] { box->OkButton()->click(); }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMdiArea& m_area;
};

TEST_F(TracedWindowsThroughTheProgramTest, TheWindowsLeftWhenATracedCopyCompletesAreTiledNotMaximised)
{
    AiringChart();
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    Confirming confirmed(*window()->ChartArea());

    // The first copy opens with the Lamp on and takes the Fan; the Lamp on
    // again opens a second copy.
    UserSets("1", "on");
    UserSets("2", "fast");
    UserSets("1", "on");
    ASSERT_EQ(registry.TracedCopies(), 2);
    const QString first = registry.TracedCopy(1)->ChartID();
    const QString second = registry.TracedCopy(2)->ChartID();
    ASSERT_EQ(Windows(), (QStringList{"Airing(" + first + ")", "Airing(" + second + ")"}));
    EXPECT_TRUE(confirmed.texts.isEmpty()) << confirmed.texts.join('|').toStdString();

    // The Lamp off completes the first copy: shown maximised while it is
    // told, then closed; the second copy's window stays, tiled.
    UserSets("1", "off");
    EXPECT_EQ(confirmed.texts, QStringList{"Chart Airing Was Traced Successfully.\r\nClosing diagram ..."});
    EXPECT_EQ(confirmed.maximisedWhileShown, QStringList{"Airing(" + first + ")"});
    ASSERT_EQ(registry.TracedCopies(), 1);
    EXPECT_EQ(registry.TracedCopy(1)->ChartID(), second);
    QCoreApplication::processEvents();
    EXPECT_EQ(Windows(), QStringList{"Airing(" + second + ")"});
    QMdiArea* area = window()->ChartArea();
    ASSERT_EQ(area->subWindowList().size(), 1);
    // Tiled alone, it fills the area as a normal window.
    EXPECT_EQ(area->subWindowList().first()->geometry(), QRect(QPoint(0, 0), area->viewport()->size()));
    // A look at the main window (when asked for).
    if (const QString shots = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR"); !shots.isEmpty())
        window()->grab().save(shots + QStringLiteral("/traced-window-left.png"));
}

} // namespace
} // namespace korrin::test
