// A fixture for chart tests: a scripted prompt service, fresh managers and
// fresh chart hooks for every case, and a small recorder that builds charts
// the way play-in does (messages and constructs inserted at the cursor).
#pragma once

#include "TestSupport.h"

#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "core/Singletons.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin::test {

inline const QString kUserID = QStringLiteral("ID0001");
inline const QString kEnvID = QStringLiteral("ID0002");

// What a chart or an element read on its own is handed, as the
// specification's reader hands it: the repository's application, where the
// objects it names are found, and its specification's default assumptions.
inline const repApplication& ReadApp() { return *Singletons::Get<repRepository>().Application(); }
inline const clsAssumptionList& ReadAssumptions()
{
    return Singletons::Get<repRepository>().Specification()->DefaultAssumptions();
}

class ChartFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChartHooks::Reset();
        auto& hooks = ChartHooks::Get();
        hooks.CurrentSubLSC = [this] { return m_recording.empty() ? nullptr : m_recording.back(); };
        hooks.IsSubLSCActive = [this](const repSubLSC& construct) {
            for (const auto& c : m_recording) {
                if (c->ID() == construct.ID())
                    return true;
            }
            return false;
        };
    }
    void TearDown() override
    {
        m_recording.clear();
        ChartHooks::Reset();
        Singletons::Release();
    }

    // A universal chart without prechart (existential while it is built, so
    // InitSelf adds none), or a numbered chart with its prechart.
    static std::shared_ptr<repLSC> PlainChart()
    {
        auto chart = std::make_shared<repLSC>();
        chart->SetID(QStringLiteral("ID6001"));
        return chart;
    }
    static std::shared_ptr<repLSC> NumberedChart(int n)
    {
        auto chart = std::make_shared<repLSC>();
        chart->InitSelf(n);
        return chart;
    }

    static std::shared_ptr<repInstance> Inst(repLSC& chart, const QString& appObjectID, int column = 0)
    {
        return chart.AddNewInstance(appObjectID, column);
    }

    // A label message recorded at the cursor, as play-in records it: inside
    // a construct under construction the construct takes its instances and
    // grows first.
    std::shared_ptr<repMessage> Msg(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                    const std::shared_ptr<repInstance>& to, const QString& text = QString())
    {
        auto message = std::make_shared<repMessage>();
        message->InitSelf(chart, repMessage::kLabel, from, to, nullptr, text);
        if (auto construct = message->OwnerSubLSC()) {
            construct->AddElemInstances(*message);
            construct->EnlargeSubLSC(1);
        }
        if (message->Forbidden())
            chart.AddForbidden(message, true);
        else
            chart.AddElement(message, true);
        return message;
    }

    // Starts recording a construct at the cursor.
    std::shared_ptr<repSubLSC> Begin(repLSC& chart, int kind, const std::shared_ptr<repSubLSC>& ifThen = nullptr)
    {
        auto construct = repSubLSC::New();
        construct->SetRootLSC(&chart);
        construct->SetKind(kind);
        construct->SetID(chart.GetNewElemID());
        construct->SetDisplayOrder(chart.GetNextDisplayOrder());
        construct->SetPosition(chart.GetNextPosition(kind));
        construct->SetPrevBrotherLSC(ifThen);
        if (!m_recording.empty()) {
            construct->SetOwnerSubLSC(m_recording.back());
            // The construct it opens in grows by its rows, as play-in's
            // stack of constructs has it.
            m_recording.back()->EnlargeSubLSC(construct->VerticalSpace());
        } else if (ifThen)
            construct->SetOwnerSubLSC(ifThen->OwnerSubLSC());
        // As play-in records them: an if-then's end starts on its own row
        // (its condition moves it down), an else's and a loop's one row
        // below their top.
        const bool ownRow = kind == LSCKind::IfThen || kind == LSCKind::PreChart;
        construct->ChartEnd()->SetPosition(construct->Position() + (ownRow ? 0 : 1));
        chart.AddElement(construct, true);
        m_recording.push_back(construct);
        return construct;
    }

    // Ends recording the innermost construct: its end marker enters the
    // chart at the cursor.
    void End(repLSC& chart)
    {
        auto construct = m_recording.back();
        m_recording.pop_back();
        auto end = construct->ChartEnd();
        end->SetID(chart.GetNewElemID());
        end->SetDisplayOrder(chart.GetNextDisplayOrder());
        // Locations put on the participants while the marker had no ID and
        // no display order are put again in their sorted places.
        construct->RemoveElemLocations();
        chart.AddElement(end, true);
        construct->AddElemLocations();
    }

    // "kind:ID@row" for every main element, in display order; each element's
    // display order must equal its slot.
    static QStringList Order(const repLSC& chart)
    {
        QStringList out;
        for (int d = 1; d <= chart.Elements(); ++d) {
            auto e = chart.Element(d);
            if (!e) {
                out << QStringLiteral("-");
                continue;
            }
            EXPECT_EQ(e->DisplayOrder(), d) << "element in slot " << d;
            out << QStringLiteral("%1:%2@%3").arg(e->Kind()).arg(e->ID()).arg(e->Position());
        }
        return out;
    }

    // The instances' AppObjectIDs in column order; each Position must equal
    // its column.
    static QStringList Columns(const repLSC& chart)
    {
        QStringList out;
        for (int c = 1; c <= chart.Instances(); ++c) {
            auto inst = chart.Instance(c);
            EXPECT_EQ(inst->Position(), c);
            out << inst->AppObjectID();
        }
        return out;
    }

    PromptScope m_prompts;
    std::vector<std::shared_ptr<repSubLSC>> m_recording;
};

} // namespace korrin::test
