// The assembled program listening on the loopback address only, with the
// chart the external-link tests play: "When the user turns the Lamp on, the
// Fan must spin." (over the Lamp and Fan of LampFanPanel.h), and the text a
// peer sends for one event.
#pragma once

#include "AssembledProgram.h"

#include "application/IAppObject.h"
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
#include "runs/clsExternalLink.h"

#include <QByteArray>
#include <QHostAddress>

#include <memory>

namespace korrin::test {

// One event as a peer sends it: a property change of property 1.
inline QByteArray PeerEvent(const char* value, const char* from, const char* to)
{
    return QByteArray("<RunEvent><ID>0</ID><Value>") + value + "</Value><EventKind>Send</EventKind><FromObjID>" + from
           + "</FromObjID><ToObjID>" + to + "</ToObjID><ToProperty>1</ToProperty></RunEvent>";
}

class LampFanProgram : public AssembledProgram {
protected:
    void SetUp() override
    {
        clsExternalLink::SetListenAddress(QHostAddress::LocalHost);
        AssembledProgram::SetUp();
    }
    void TearDown() override
    {
        AssembledProgram::TearDown();
        clsExternalLink::SetListenAddress(QHostAddress::Any);
    }
    static repSpecification& spec() { return *Singletons::Get<repRepository>().Specification(); }

    // "When the user turns the Lamp on, the Fan must spin."
    static void CoolingChart(const std::shared_ptr<IAppObject>& lamp, const std::shared_ptr<IAppObject>& fan)
    {
        auto chart = std::make_shared<repLSC>();
        chart->InitSelf(1);
        chart->SetName(QStringLiteral("Cooling"));
        const auto user = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
        const auto lampInst = chart->AddNewInstance(lamp->ID(), 0);
        const auto fanInst = chart->AddNewInstance(fan->ID(), 0);
        auto message = [&](const std::shared_ptr<repInstance>& from, const std::shared_ptr<repInstance>& to,
                           const std::shared_ptr<IAppObject>& owner, const char* value) {
            auto msg = std::make_shared<repMessage>();
            msg->InitSelf(*chart, repMessage::kPropertyChange, from, to, owner->GetPropertyByID(1),
                          QLatin1String(value));
            auto variable = spec().SymbolTable().GetNewVariable(*chart);
            variable->SetValue(QLatin1String(value));
            variable->SetIsConstant(true);
            msg->SetVariable(variable);
            chart->AddElement(msg, false);
        };
        chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
        message(user, lampInst, lamp, "on");
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        message(fanInst, user, fan, "spin");
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, 1));
        useCase->SetName(QStringLiteral("U1"));
        useCase->AddLSC(chart);
        spec().AddUseCase(useCase);
    }
};

} // namespace korrin::test
