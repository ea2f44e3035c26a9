// A fixture for the specification and its file: the chart persistence
// fixture (its application and its chart with every kind of element) with
// the chart model following the repository's specification, and builders
// for use cases, jump starts and scenario records.
#pragma once

#include "../chart/PersistTestSupport.h"

#include "TestSupport.h"

#include "application/repConfiguration.h"
#include "application/repInitConfigurations.h"
#include "application/utlAppMgrUtils.h"
#include "application/utlConfigHandler.h"
#include "model/repScenarioRec.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"
#include "model/utlAddSpecHandler.h"

namespace korrin::test {

// Tests fill the open specification through m_spec and compare it as text: Text writes a
// specification out and Doc parses such text for LoadFromXML, so a round trip is Text, Doc, load,
// Text. The builders hand back use cases, charts, records and jump starts without adding them to
// m_spec; the test does that, and picks the numbers.
class SpecFixture : public PersistFixture {
protected:
    void SetUp() override
    {
        PersistFixture::SetUp();
        repSpecification::InstallChartHooks();
        // The same object the repository holds, so a change through either shows in both. A test
        // that puts another specification in the repository leaves m_spec on this one.
        m_spec = Singletons::Get<repRepository>().Specification();
    }
    void TearDown() override
    {
        // Hooks set by a test can capture the fixture, as MergeTest's do, and must not outlive it.
        utlAddSpecHandler::ResetHooks();
        m_spec.reset();
        PersistFixture::TearDown();
    }

    static repRepository& Repository() { return Singletons::Get<repRepository>(); }
    static std::shared_ptr<repUseCase> NewUseCase(int n, const QString& name, const QString& description = QString())
    {
        auto useCase = std::make_shared<repUseCase>();
        // The ID joins the kind and the number: use case 1 becomes "ID5001", use case 20 "ID5020".
        useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, n));
        useCase->SetName(name);
        useCase->SetDescription(description);
        return useCase;
    }
    static std::shared_ptr<repScenarioRec> NewRecord(int n, const QString& name)
    {
        auto record = std::make_shared<repScenarioRec>();
        record->SetID(repRepository::RepIndex(elem_type::kScenarioRecord, n));
        record->SetName(name);
        record->SetDescription(name + QStringLiteral(" described"));
        return record;
    }
    // A jump start setting H1's Temp.
    std::shared_ptr<repConfiguration> NewJumpStart(int n, const QString& temp, bool autoApply)
    {
        auto configuration = std::make_shared<repConfiguration>();
        configuration->SetID(repRepository::RepIndex(elem_type::kJumpStart, n));
        configuration->SetName(QStringLiteral("Start %1").arg(n));
        configuration->SetAutoApply(autoApply);
        // The value is set for H1's property 1, the one H1Temp reads, so a test can see through
        // H1Temp whether the jump start was applied.
        utlConfigHandler().UpdatePropertyValue(*configuration, m_h1, m_h1->GetPropertyByID(1), temp);
        return configuration;
    }
    QString H1Temp() { return utlAppMgrUtils().GetObjValue(*m_h1, *m_h1->GetPropertyByID(1)); }
    void SetH1Temp(const QString& v) { utlAppMgrUtils().SetObjValue(*m_h1, *m_h1->GetPropertyByID(1), v); }

    // A chart numbered n with a message carrying a new variable of the
    // given name.
    std::shared_ptr<repLSC> ChartWithVariable(int n, const QString& variableName)
    {
        auto chart = NumberedChart(n);
        chart->SetName(QStringLiteral("Chart %1").arg(n));
        auto user = Inst(*chart, kUserID);
        auto oven = Inst(*chart, "ID1001");
        auto message = std::make_shared<repMessage>();
        message->InitSelf(*chart, repMessage::kPropertyChange, user, oven, m_oven->GetPropertyByID(1), "1");
        // The variable holds the same value as its message, "1", and belongs to this chart; it is
        // set before the message joins the chart.
        message->SetVariable(Var("1", variableName, chart.get()));
        chart->AddElement(message, true);
        return chart;
    }

    // The variable of the chart's first message with one.
    static std::shared_ptr<repVariable> MessageVariable(const repLSC& chart)
    {
        // Elements count from 1. The cast gives null for anything but a message, which is passed
        // over; without a match the result is null, so callers check it first.
        for (int d = 1; d <= chart.Elements(); ++d) {
            auto message = std::dynamic_pointer_cast<repMessage>(chart.Element(d));
            if (message && message->Variable())
                return message->Variable();
        }
        return nullptr;
    }

    static QString Text(const repSpecification& specification, const QString& openLSCID = QString())
    {
        QDomDocument doc;
        doc.appendChild(specification.SaveXML(doc, openLSCID));
        return xml::DocumentText(doc);
    }
    static QDomDocument Doc(const QString& text)
    {
        auto loaded = xml::LoadText(text);
        // EXPECT rather than ASSERT, which cannot be used in a function returning a value: text
        // that fails to parse marks the test failed, but the test runs on.
        EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
        return loaded.document;
    }

    std::shared_ptr<repSpecification> m_spec;
};

} // namespace korrin::test
