#include "utlExecUtils.h"

#include "IChartWindowService.h"
#include "IPlayoutQuestions.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/utlAppMgrUtils.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "shell/mgrEnvironmentMgr.h"
#include "shell/mgrOptionsMgr.h"

#include <QCoreApplication>

namespace korrin {

namespace {

// The application object a played message concerns.
std::shared_ptr<IAppObject> reflectedObject(const repMessage& msg, int evnt)
{
    const auto from = msg.FromInst();
    const auto to = msg.ToInst();
    if (!from || !to)
        return nullptr;
    repRepository& repository = Singletons::Get<repRepository>();
    if (repository.IsUserOrEnv(from->AppObjectID()))
        return to->AppObject();
    if (repository.IsUserOrEnv(to->AppObjectID()))
        return from->AppObject();
    return evnt == 1 ? from->AppObject() : to->AppObject();
}

// Lets pending window events run, so the application and the diagrams
// repaint.
void letEventsRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

void utlExecUtils::ReflectMsgInApp(const repMessage& msg, int evnt, bool highlight)
{
    const auto obj = reflectedObject(msg, evnt);
    if (!obj)
        return;
    utlAppMgrUtils router;
    if (highlight) {
        ClearApplication();
        letEventsRun();
    }
    if (evnt == 1 && msg.ToProperty())
        router.SetObjValue(*obj, *msg.ToProperty(), msg.MessageValue());
    if (highlight) {
        router.HighlightObject(*obj);
        letEventsRun();
    }
}

void utlExecUtils::ClearApplication()
{
    const std::shared_ptr<repApplication> app = Singletons::Get<repRepository>().Application();
    utlAppMgrUtils router;
    for (int i = 1; i <= app->GUIObjects(); ++i) {
        if (auto obj = app->GUIObject(i))
            router.ClearObject(*obj);
    }
    for (int i = 1; i <= app->IntObjects(); ++i) {
        if (auto obj = app->IntObject(i))
            router.ClearObject(*obj);
    }
}

void utlExecUtils::OpenChart(const std::shared_ptr<repLSC>& lsc)
{
    if (!lsc || !lsc->ShowInExecution() || !m_showCharts)
        return;
    if (IChartWindowService* windows = ChartWindows::Get()) {
        windows->OpenChart(lsc);
        windows->TileHorizontally();
    }
}

void utlExecUtils::CloseChart(const std::shared_ptr<repLSC>& lsc, const QString& message)
{
    if (!lsc || !lsc->ShowInExecution())
        return;
    const bool pause = Singletons::Get<mgrOptionsMgr>().Options().PauseAtChartEnd();
    if (pause || lsc->ExecState() == 4 || lsc->ExecState() == 5)
        ShowModalessMsgBox(message + QStringLiteral("\r\n") + QStringLiteral("Closing diagram ..."));
    if (IChartWindowService* windows = ChartWindows::Get()) {
        windows->CloseChart(lsc->ID());
        windows->TileHorizontally();
    }
}

void utlExecUtils::ShowModalessMsgBox(const QString& text)
{
    struct Showing {
        mgrEnvironmentMgr& environment = Singletons::Get<mgrEnvironmentMgr>();
        Showing() { environment.SetShowingMessage(true); }
        ~Showing() { environment.SetShowingMessage(false); }
    } showing;
    PlayoutQuestions::Get().ShowMessage(text);
}

} // namespace korrin
