// The assembled program for the end-to-end tests of runs and of the
// external-event link: the test plug-in loaded with a panel of the test's
// own, the Run Manager window as Tools > Run Manager ... opens it, its menu
// entries and the lines of its run list, and the charts the tests play,
// made of constant property messages.
#pragma once

#include "AssembledProgram.h"
#include "TestPluginFolder.h"

#include "CallText.h"
#include "application/mgrGuiMgr.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repProperty.h"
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
#include "playout/IPlayoutQuestions.h"
#include "runs/mgrRunManager.h"
#include "runs/ui/frmRunManager.h"

#include <QAction>
#include <QByteArray>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>

namespace korrin::test {

// The play-out message as a user sees it wait: the user does `whileShown`
// instead of pressing OK at once.
struct MessagesWithUser : IPlayoutQuestions {
    int shown = 0;
    std::function<void()> whileShown;
    void ShowMessage(const QString&) override
    {
        ++shown;
        if (whileShown)
            whileShown();
    }
    LoopAnswer AskLoopIterations(const QString&, const LoopAnswer& preset) override { return preset; }
};

class RunsProgram : public AssembledProgram {
protected:
    // Writes `description` as TestPlugin.xml in the test's folder and loads
    // the test plug-in. Call it through ASSERT_NO_FATAL_FAILURE.
    void loadPanel(const QByteArray& description)
    {
        LoadTestPluginFrom(path(QStringLiteral("TestPlugin.xml")), description);
    }

    static repApplication& app() { return *Singletons::Get<repRepository>().Application(); }
    static repSpecification& spec() { return *Singletons::Get<repRepository>().Specification(); }
    static mgrRunManager& runs() { return Singletons::Get<mgrRunManager>(); }

    // Play-out, without a pause at a chart's end.
    void startPlayOut()
    {
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
        button("PlayOut");
        ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    }

    // Tools > Run Manager ...
    frmRunManager* openRunManager()
    {
        menu("mnuToolsRunMgr");
        return dynamic_cast<frmRunManager*>(runs().Window());
    }
    // In play-out, which it starts, Tools > Run Manager ... records the
    // user's "on" of the panel's first object; `manager` is the window.
    // Call it through ASSERT_NO_FATAL_FAILURE.
    void recordLampOnInPlayOut(frmRunManager*& manager)
    {
        ASSERT_NO_FATAL_FAILURE(startPlayOut());
        manager = openRunManager();
        ASSERT_NE(manager, nullptr);
        manager->findChild<QToolButton*>(QStringLiteral("cmdRecord"))->click();
        userTurnsLamp("on");
        manager->findChild<QToolButton*>(QStringLiteral("cmdStop"))->click();
        ASSERT_GT(runs().Run().RunEvents(), 0);
    }
    static void trigger(QWidget& w, const char* action)
    {
        auto* a = w.findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    // The whole run replayed from its start with the universal charts, while
    // each chart's end waits for the user to confirm its play-out message:
    // meanwhile the user does `whileShown`. The number of messages shown.
    int replayWithMessagesWaiting(QWidget& manager, std::function<void()> whileShown)
    {
        Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(true);
        auto questions = std::make_unique<MessagesWithUser>();
        const MessagesWithUser& messagesShown = *questions;
        questions->whileShown = std::move(whileShown);
        auto previous = PlayoutQuestions::Install(std::move(questions));
        manager.findChild<QCheckBox*>(QStringLiteral("chkApplyUniv"))->setChecked(true);
        manager.findChild<QToolButton*>(QStringLiteral("cmdBack"))->click();
        manager.findChild<QLineEdit*>(QStringLiteral("txtSteps"))->setText(QString::number(runs().Run().RunEvents()));
        manager.findChild<QToolButton*>(QStringLiteral("cmdPlay"))->click();
        const auto shownHere = PlayoutQuestions::Install(std::move(previous));
        return messagesShown.shown;
    }
    static QStringList lines(QWidget& w)
    {
        QStringList result;
        auto* list = w.findChild<QListWidget*>(QStringLiteral("lstRun"));
        for (int i = 0; list && i < list->count(); ++i)
            result << list->item(i)->text();
        return result;
    }

    // The user changes the first object of the test panel (the Lamp of
    // LampFanPanel.h) on the panel.
    static void userTurnsLamp(const char* value)
    {
        Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
            QString::fromStdString(contract::WriteFunctionInfo("Report", {"1", "1", value})));
    }

    // The chart "Waiting", numbered `number`: "When the user turns the
    // object on, the user turns it off again". Once "on" is played, its
    // copy waits for "off".
    static std::shared_ptr<repLSC> waitingChart(int number, const std::shared_ptr<IAppObject>& object)
    {
        auto waiting = std::make_shared<repLSC>();
        waiting->InitSelf(number);
        waiting->SetName(QStringLiteral("Waiting"));
        const auto user = waiting->AddNewInstance(QStringLiteral("ID0001"), 0);
        const auto objectInst = waiting->AddNewInstance(object->ID(), 0);
        waiting->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        waiting->Cursor()->SetDisplayOrder(waiting->PreChart()->ChartEnd()->DisplayOrder());
        constant(*waiting, user, objectInst, object->GetPropertyByID(1), QStringLiteral("on"));
        waiting->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        constant(*waiting, user, objectInst, object->GetPropertyByID(1), QStringLiteral("off"));
        return waiting;
    }

    // Adds to `chart` the message setting `property` to the constant `value`.
    static void constant(repLSC& chart, const std::shared_ptr<repInstance>& from, const std::shared_ptr<repInstance>& to,
                         const std::shared_ptr<repProperty>& property, const QString& value)
    {
        auto msg = std::make_shared<repMessage>();
        msg->InitSelf(chart, repMessage::kPropertyChange, from, to, property, value);
        auto variable = spec().SymbolTable().GetNewVariable(chart);
        variable->SetValue(value);
        variable->SetIsConstant(true);
        msg->SetVariable(variable);
        chart.AddElement(msg, false);
    }

    // A use case `useCaseName` holding the chart `chartName`: "When the user
    // sets `trigger` to `triggerValue`, `answerer` answers `answerValue`."
    // (property 1 of each object).
    static std::shared_ptr<repUseCase> reactionUseCase(const QString& chartName, const QString& useCaseName,
                                                       const std::shared_ptr<IAppObject>& trigger,
                                                       const QString& triggerValue,
                                                       const std::shared_ptr<IAppObject>& answerer,
                                                       const QString& answerValue)
    {
        auto chart = std::make_shared<repLSC>();
        chart->InitSelf(1);
        chart->SetName(chartName);
        const auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
        const auto triggerInst = chart->AddNewInstance(trigger->ID(), 0);
        const auto answererInst = chart->AddNewInstance(answerer->ID(), 0);
        chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
        constant(*chart, user, triggerInst, trigger->GetPropertyByID(1), triggerValue);
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        constant(*chart, answererInst, user, answerer->GetPropertyByID(1), answerValue);
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, 1));
        useCase->SetName(useCaseName);
        useCase->AddLSC(chart);
        spec().AddUseCase(useCase);
        return useCase;
    }
};

} // namespace korrin::test
