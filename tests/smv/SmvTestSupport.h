// The fixture of the translation tests: the primitives' application (Oven
// with Temp and Power, Lamp with State and the method Switch, H1 of the
// class Heater) with H2 of the same class, property prefixes as messages
// show them, the specification's symbol table and play-out's chart sources
// installed, an empty translation scope of the test's own, handed to the
// translation's routines, and builders of charts with and
// without prechart, running copies and scopes.
#pragma once

#include "PrintTexts.h"

#include "PrimitivesTestSupport.h"

#include "application/repFuncLib.h"
#include "application/repImpFunc.h"
#include "application/repUser.h"
#include "model/clsCursor.h"
#include "model/repInstLocation.h"
#include "model/repSpecification.h"
#include "model/repSubChartEnd.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsLSCCut.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/utlLSCHandler.h"
#include "smv/spoData.h"

#include <functional>
#include <memory>

#include <ostream>


namespace korrin::test {

class SmvFixture : public PrimitivesFixture {
protected:
    void SetUp() override
    {
        PrimitivesFixture::SetUp();
        repSpecification::InstallChartHooks();
        mgrExecutionMgr::InstallChartSources();
        m_h2 = std::make_shared<repInternalObject>();
        m_h2->SetID("ID2002");
        m_h2->SetName("H2");
        m_h2->SetClass(m_heater);
        Singletons::Get<repRepository>().Application()->AddIntObject(m_h2);
        m_oven->GetPropertyByID(1)->SetPrefix(QStringLiteral("Temp"));
        m_oven->GetPropertyByID(2)->SetPrefix(QStringLiteral("Power"));
        m_lamp->GetPropertyByID(1)->SetPrefix(QStringLiteral("State"));
        m_heater->GetPropertyByID(1)->SetPrefix(QStringLiteral("Heat"));
        m_heater->GetPropertyByID(1)->SetAppType(m_symType);
    }
    void TearDown() override
    {
        m_scope.Init();
        PrimitivesFixture::TearDown();
    }

    // The test's own scope, handed to the translation's routines.
    spoData& Data() { return m_scope; }
    static clsRunningCopies& Registry() { return Singletons::Get<mgrExecutionMgr>().RunningCopies(); }

    // A universal chart numbered n with a prechart over the given objects'
    // instances (made in order, one per object ID); `pre` and `main` record
    // the prechart's and the main chart's elements.
    std::shared_ptr<repLSC> Universal(int n, const QString& name, const QStringList& objects,
                                      const std::function<void(repLSC&)>& pre,
                                      const std::function<void(repLSC&)>& main)
    {
        auto chart = NumberedChart(n);
        chart->SetName(name);
        for (const QString& id : objects)
            Inst(*chart, id);
        chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
        if (pre)
            pre(*chart);
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        if (main)
            main(*chart);
        return chart;
    }
    // An existential chart numbered n (no prechart).
    std::shared_ptr<repLSC> Existential(int n, const QString& name, const QStringList& objects,
                                        const std::function<void(repLSC&)>& main)
    {
        auto chart = std::make_shared<repLSC>();
        chart->SetMode(repLSC::kExistential);
        chart->InitSelf(n);
        chart->SetName(name);
        for (const QString& id : objects)
            Inst(*chart, id);
        if (main)
            main(*chart);
        return chart;
    }
    // The chart's instance of the object.
    static std::shared_ptr<repInstance> Of(const repLSC& chart, const QString& objectID)
    {
        for (int i = 1; i <= chart.Instances(); ++i)
            if (chart.Instance(i)->AppObjectID() == objectID)
                return chart.Instance(i);
        return nullptr;
    }
    // A property message between the chart's instances of two objects whose
    // value is a new variable of the chart holding `value`. Inside a
    // construct being recorded the construct takes the message's
    // instances, as play-in records it.
    std::shared_ptr<repMessage> Set(repLSC& chart, const QString& from, const QString& to, int propertyID,
                                    const QString& value, bool symbolic = false)
    {
        return Recorded(PropMsg(chart, Of(chart, from), Of(chart, to), propertyID, Var(value, QString(), &chart),
                                symbolic));
    }
    // The construct being recorded takes the message's instances.
    static std::shared_ptr<repMessage> Recorded(const std::shared_ptr<repMessage>& message)
    {
        if (const auto construct = message ? message->OwnerSubLSC() : nullptr)
            construct->AddElemInstances(*message);
        return message;
    }

    // A function term of an implemented function named `name` of a loaded
    // library.
    static std::shared_ptr<repFunctionInfo> FunctionTerm(const QString& name)
    {
        auto app = Singletons::Get<repRepository>().Application();
        auto library = app->GetFuncLibByName(QStringLiteral("Kit"));
        if (!library) {
            library = std::make_shared<repFuncLib>();
            library->SetID(QStringLiteral("ID9001"));
            library->SetName(QStringLiteral("Kit"));
            EXPECT_TRUE(app->AddFuncLib(library));
        }
        auto function = std::make_shared<repImpFunc>();
        function->SetID(library->ImpFuncs() + 1);
        function->SetName(name);
        function->SetFuncLib(library);
        EXPECT_TRUE(library->AddImpFunc(function));
        auto term = std::make_shared<repFunctionInfo>();
        term->SetFuncKind(repFunctionInfo::kImpFunc);
        term->SetImpFunc(function);
        return term;
    }

    // The scope holds exactly these charts, in order, with their fixed
    // values bound, as play-out binds them in the copies and clones it
    // hands the translation.
    void Scope(const std::vector<std::shared_ptr<repLSC>>& charts)
    {
        Data().Init();
        int i = 0;
        for (const auto& chart : charts) {
            utlLSCHandler::BindConstants(*chart);
            Data().AddChart(chart, ++i);
        }
        Data().SetCharts(i);
    }
    // The names of the charts in scope, in order.
    QStringList ScopeNames() { return ScopeNames(Data()); }
    static QStringList ScopeNames(const spoData& scope)
    {
        QStringList names;
        for (int i = 1; i <= scope.Charts(); ++i)
            names << scope.Chart(i)->Name();
        return names;
    }

    // The chart takes part in the execution (its clone joins the universal
    // charts); returns the clone.
    static std::shared_ptr<repLSC> Participate(const std::shared_ptr<repLSC>& chart)
    {
        Registry().AddOrigLSC(chart);
        EXPECT_TRUE(Registry().AddUnivLSC(*chart));
        return Registry().UnivLSC(Registry().UnivLSCs());
    }
    // A running copy of the chart, still in its prechart or (main) past it,
    // its fixed values bound as play-out binds them.
    static std::shared_ptr<clsLSCCopy> Running(const repLSC& chart, bool main)
    {
        auto copy = std::make_shared<clsLSCCopy>();
        EXPECT_TRUE(copy->InitSelf(chart, Registry().NewCopyLSCID(), nullptr));
        utlLSCHandler::BindConstants(*copy->LSC());
        copy->SetMode(main ? clsLSCCopy::kInMainChart : clsLSCCopy::kInPreChart);
        if (main)
            copy->Cut()->AdvanceToMain();
        Registry().AddCopy(copy);
        return copy;
    }

    std::shared_ptr<repInternalObject> m_h2;

private:
    spoData m_scope;
};

} // namespace korrin::test
