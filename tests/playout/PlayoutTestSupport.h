// Helpers for the play-out tests: a fixture with scripted prompts, fresh
// managers and chart hooks per case (the specification's symbol table and
// play-out's chart sources installed), and builders of small charts.
#pragma once

#include "shell/ProgramServices.h"
#include "TestSupport.h"

#include "application/repApplication.h"
#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "playout/mgrExecutionMgr.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

namespace korrin::test {

class PlayoutFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Singletons::Release();
        ChartHooks::Reset();
        repSpecification::InstallChartHooks();
        mgrExecutionMgr::InstallChartSources();
        // Panel input reaches play-out as in the program.
        ConnectPanelInput();
    }
    void TearDown() override
    {
        Singletons::Release();
        ChartHooks::Reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static repSpecification& Spec() { return *Singletons::Get<repRepository>().Specification(); }
    static repSymbolTable& Table() { return Spec().SymbolTable(); }

    // A chart numbered n named `name` (universal unless `existential`):
    // the User and Env instances and a message between them whose variable
    // is the chart's one variable in the symbol table.
    static std::shared_ptr<repLSC> Chart(int n, const QString& name, bool existential = false)
    {
        auto lsc = std::make_shared<repLSC>();
        if (existential)
            lsc->SetMode(repLSC::kExistential);
        lsc->InitSelf(n);
        lsc->SetName(name);
        auto user = lsc->AddNewInstance(QStringLiteral("ID0001"), 0);
        auto env = lsc->AddNewInstance(QStringLiteral("ID0002"), 0);
        auto msg = std::make_shared<repMessage>();
        msg->InitSelf(*lsc, repMessage::kPropertyChange, user, env, nullptr, QStringLiteral("1"));
        msg->SetVariable(Table().GetNewVariable(*lsc));
        lsc->AddElement(msg, false);
        return lsc;
    }
    // A use case of the specification holding the charts, in order.
    static std::shared_ptr<repUseCase> UseCase(int n, const std::vector<std::shared_ptr<repLSC>>& charts)
    {
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, n));
        useCase->SetName(QStringLiteral("U%1").arg(n));
        for (const auto& lsc : charts)
            useCase->AddLSC(lsc);
        Spec().AddUseCase(useCase);
        return useCase;
    }
    // The number of the chart's variables in the symbol table.
    static int VariablesOf(const QString& chartID)
    {
        int count = 0;
        for (int i = 1; i <= Table().Variables(); ++i) {
            if (Table().Variable(i)->LSCID() == chartID)
                ++count;
        }
        return count;
    }
    // The warnings recorded so far.
    QStringList Warnings()
    {
        QStringList texts;
        for (const PromptRecord& record : prompts->Records()) {
            if (record.icon == MsgIcon::Warning)
                texts << record.text;
        }
        return texts;
    }

    PromptScope prompts;
};

} // namespace korrin::test
