// The assembled program for the end-to-end tests of runs and of the
// external-event link: the test plug-in loaded with a panel of the test's
// own, the Run Manager window as Tools > Run Manager ... opens it, its menu
// entries and the lines of its run list, and the charts the tests play,
// made of constant property messages.
#pragma once

#include "AssembledProgram.h"
#include "TestPluginFolder.h"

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
#include "runs/mgrRunManager.h"
#include "runs/ui/frmRunManager.h"

#include <QAction>
#include <QByteArray>
#include <QListWidget>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace korrin::test {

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
    static void trigger(QWidget& w, const char* action)
    {
        auto* a = w.findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }
    static QStringList lines(QWidget& w)
    {
        QStringList result;
        auto* list = w.findChild<QListWidget*>(QStringLiteral("lstRun"));
        for (int i = 0; list && i < list->count(); ++i)
            result << list->item(i)->text();
        return result;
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
