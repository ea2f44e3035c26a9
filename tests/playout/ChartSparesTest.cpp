// The spare copies of charts (model/ChartSpares.h): a copy that play-out
// closed and that is set back for the next copy of its chart must be, in
// everything that can be read of it, what a fresh copy of the chart is.
//
// Specifications are played through many whole copies (the interacting
// benchmark's charts with loops, strict charts, forbidden elements and
// cascades; generated specifications with if-then-else, hot and cold
// conditions, symbolic messages and instances), then for each chart with a
// spare the spare set back and a fresh copy are read into texts (every
// field of the chart, its lines and their locations, each element of each
// kind, the conditions' sections and the variables in the order made),
// which must be equal. The cases where a copy must not become a spare
// follow: a holder of the chart or of one of its parts, a listener to it,
// and a chart changed since its copy was made.
#include "ChartSparesTestSupport.h"

namespace korrin::test::chart_spares {
namespace {

TEST_F(ChartSparesTest, ASpareSetBackReadsAsAFreshCopy)
{
    struct Case {
        const char* name;
        int charts;   // interacting charts, 0 for a generated specification
        int seed;     // of the generated specification
        int events;
        bool shown;   // the charts are shown (closed copies marked where they stopped)
    };
    const Case cases[] = {
        // Hidden copies of these plain charts run on one shared chart each
        // and make no spares: the charts are shown, a hundred of them.
        {"interacting charts: loops, strict charts, forbidden elements, cascades", 100, 0, 40, true},
        {"interacting charts shown", 10, 0, 40, true},
        {"generated specification 3", 0, 3, 24, false},
        {"generated specification 5", 0, 5, 24, false},
        {"generated specification 8", 0, 8, 24, true},
        {"generated specification 13", 0, 13, 24, false},
        {"generated specification 21", 0, 21, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            PlayoutFixture::TearDown();
            PlayoutFixture::SetUp();
        }
        const auto events = loadCharts(c.charts, c.seed, c.events);
        startPlayOut(c.shown);
        int compared = 0;
        for (const auto& [object, value] : events) {
            press(object, value);
            // Midway and at the end: the spares of the copies closed so far.
            compared += compareSpares();
        }
        EXPECT_GT(compared, 0) << "no copy became a spare; copies opened "
                               << Singletons::Get<mgrStatisticsMgr>().CopiesOpened() << ", spares " << ChartSpares::Spares();
        Singletons::Get<mgrExecutionMgr>().EndExecution();
    }
}

TEST_F(ChartSparesTest, ACopyHeldOrWatchedOrOfAChangedChartIsNotReused)
{
    const auto charts = startInteracting(5);
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    const repLSC& chart = *charts[1];
    // A copy of the chart as play-out's search keeps it.
    const auto kept = [&](const QString& id) {
        table.SetAside(id);
        auto copy = chart.Clone(id);
        const auto made = table.TakeSetAside();
        return ChartSpares::Keep(std::move(copy), chart, made);
    };
    ASSERT_NE(dynamic_cast<const repSubLSC*>(chart.ElementPtr(1)), nullptr);
    ASSERT_NE(dynamic_cast<const repMessage*>(chart.ElementPtr(2)), nullptr);
    const QString id = QStringLiteral("LSC900");
    struct Case {
        const char* name;
        // Done while the copy is held; returns what is kept past its last
        // share (null: nothing).
        std::function<std::shared_ptr<void>(const std::shared_ptr<repLSC>&)> hold;
        bool kept;        // the copy waits as a spare when it goes
        bool ask;         // a copy is asked for while that is still kept
        bool whileHeld;   // and the spare is taken then (else it waits)
        bool afterwards;  // a copy asked for once it is let go is the spare
    };
    const auto element = [](int d) {
        return [d](const std::shared_ptr<repLSC>& copy) { return std::shared_ptr<void>(copy->Element(d)); };
    };
    const Case cases[] = {
        {"nothing kept", [](const std::shared_ptr<repLSC>&) { return std::shared_ptr<void>(); }, true, true, true, true},
        {"a message kept", element(2), true, true, false, true},
        {"a message kept for a while", element(2), true, false, false, true},
        {"a construct kept for a while", element(1), true, false, false, true},
        {"a line kept for a while",
         [](const std::shared_ptr<repLSC>& copy) { return std::shared_ptr<void>(copy->Instance(1)); }, true, false,
         false, true},
        {"a location kept",
         [](const std::shared_ptr<repLSC>& copy) { return std::shared_ptr<void>(copy->Instance(1)->Location(1)); },
         false, true, false, false},
        {"a variable kept",
         [](const std::shared_ptr<repLSC>& copy) {
             for (int d = 1; d <= copy->Elements(); ++d) {
                 if (const auto message = std::dynamic_pointer_cast<repMessage>(copy->Element(d));
                     message && message->Variable())
                     return std::shared_ptr<void>(message->Variable());
             }
             return std::shared_ptr<void>();
         },
         false, true, false, false},
        {"the chart's cut kept",
         [](const std::shared_ptr<repLSC>& copy) {
             auto cut = std::make_shared<clsLSCCut>();
             cut->SetInitialCut(*copy);
             copy->SetCut(cut);
             return std::shared_ptr<void>(cut);
         },
         false, true, false, false},
        {"a window listening",
         [](const std::shared_ptr<repLSC>& copy) {
             auto listener = std::make_shared<QObject>();
             QObject::connect(copy.get(), &repLSC::LSCUpdated, listener.get(), [] {});
             return std::shared_ptr<void>(listener);
         },
         false, true, false, false},
        {"a line bound to an object",
         [](const std::shared_ptr<repLSC>& copy) {
             copy->InstancesChanged();
             return std::shared_ptr<void>();
         },
         true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        std::shared_ptr<void> held;
        {
            const auto copy = kept(id);
            held = c.hold(copy);
        }
        EXPECT_EQ(ChartSpares::Spares(), c.kept ? 1u : 0u);
        std::vector<std::shared_ptr<repVariable>> made;
        bool taken = false;
        if (c.ask) {
            taken = ChartSpares::Reuse(chart, id, made) != nullptr;
            EXPECT_EQ(taken, c.whileHeld);
        }
        held.reset();
        if (!taken)
            taken = ChartSpares::Reuse(chart, id, made) != nullptr;
        EXPECT_EQ(taken, c.afterwards);
    }

    // An element or a line held past its chart reads alike whether its
    // chart was kept as a spare or went: no chart, no lines, no construct,
    // no elements at the line's locations but those held too.
    const auto heldElement = [](const std::shared_ptr<ILSCElement>& element) {
        QString text;
        QTextStream out(&text);
        out << element->ID() << " owner " << constructID(element->OwnerSubLSC()) << " lines " << element->Instances();
        for (int k = 1; k <= element->Instances(); ++k)
            out << ' ' << lineText(element->Instance(k).get());
        if (const auto* message = dynamic_cast<const repMessage*>(element.get()))
            out << " root " << message->RootLSC() << " forbidden " << constructID(message->ForbiddenSubchart());
        if (const auto* construct = dynamic_cast<const repSubLSC*>(element.get()))
            out << " root " << construct->RootLSC() << " brother " << constructID(construct->PrevBrotherLSC())
                << " end " << (construct->ChartEnd() ? construct->ChartEnd()->OwnerPtr() == construct : false);
        return text;
    };
    const auto heldLine = [](const std::shared_ptr<repInstance>& line, const std::shared_ptr<ILSCElement>& element) {
        QString text;
        QTextStream out(&text);
        out << line->ID() << " chart " << line->LSC() << " locations " << line->Locations();
        for (int i = 1; i <= line->Locations(); ++i) {
            const auto& location = line->LocationRef(i);
            const ILSCElement* at = location->LSCElemPtr();
            out << ' ' << location->Order() << ':' << (at ? (at == element.get() ? "held" : "other") : "none") << ':'
                << (location->InstancePtr() == line.get());
        }
        return text;
    };
    const repLSC& looping = *charts[0];
    for (int d = 1; d <= looping.Elements(); ++d) {
        SCOPED_TRACE(d);
        ChartSpares::DropAll();
        std::shared_ptr<ILSCElement> fromSpare;
        std::shared_ptr<ILSCElement> fromGone;
        std::shared_ptr<repInstance> lineFromSpare;
        std::shared_ptr<repInstance> lineFromGone;
        {
            table.SetAside(id);
            auto copy = looping.Clone(id);
            table.TakeSetAside();
            const std::shared_ptr<repLSC> spare = keptCopy(looping, id);
            fromSpare = spare->Element(d);
            fromGone = copy->Element(d);
            lineFromSpare = spare->Instance(1 + d % spare->Instances());
            lineFromGone = copy->Instance(1 + d % copy->Instances());
        }
        EXPECT_EQ(ChartSpares::Spares(), 1u);
        EXPECT_EQ(heldElement(fromSpare).toStdString(), heldElement(fromGone).toStdString());
        EXPECT_EQ(heldLine(lineFromSpare, fromSpare).toStdString(), heldLine(lineFromGone, fromGone).toStdString());
    }

    // The chart changed since its copy was made: the spare is dropped.
    ChartSpares::DropAll();
    kept(id).reset();
    ASSERT_EQ(ChartSpares::Spares(), 1u);
    charts[1]->InstancesChanged();
    std::vector<std::shared_ptr<repVariable>> made;
    EXPECT_EQ(ChartSpares::Reuse(chart, id, made), nullptr);
    EXPECT_EQ(ChartSpares::Spares(), 0u);

    // A field of the chart's element changed: the spare takes it over.
    ChartSpares::DropAll();
    kept(id).reset();
    ASSERT_EQ(ChartSpares::Spares(), 1u);
    auto* message = dynamic_cast<repMessage*>(charts[1]->ElementPtr(2));
    ASSERT_NE(message, nullptr);
    message->SetTemperature(message->Temperature() == 1 ? 2 : 1);
    const auto reused = ChartSpares::Reuse(chart, id, made);
    ASSERT_NE(reused, nullptr);
    std::vector<std::shared_ptr<repVariable>> freshMade;
    EXPECT_EQ(fingerprint(*reused, made).toStdString(), fingerprint(*freshCopy(chart, id, freshMade), freshMade).toStdString());
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// Every field play-out changes on a copy's chart and its parts, changed on
// a copy that then goes: the spare set back reads as a fresh copy.
TEST_F(ChartSparesTest, WhatPlayOutChangesOnACopyIsSetBack)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC901");
    const auto each = [](repLSC& copy, const std::function<void(ILSCElement&)>& change) {
        for (const bool main : {true, false}) {
            for (int d = 1; d <= (main ? copy.Elements() : copy.Forbiddens()); ++d) {
                if (ILSCElement* element = main ? copy.ElementPtr(d) : copy.Forbidden(d).get())
                    change(*element);
            }
        }
    };
    struct Case {
        const char* name;
        std::function<void(repLSC&)> change;
    };
    const Case cases[] = {
        {"the chart's state, name and flags",
         [](repLSC& copy) {
             copy.SetExecState(4);
             copy.SetName(copy.Name() + QStringLiteral("(LSC77)"));
             copy.SetShowForbidden(!copy.ShowForbidden());
             copy.SetIsTraced(true);
             copy.SetID(QStringLiteral("LSC77"));
         }},
        {"the chart's cut",
         [](repLSC& copy) {
             auto cut = std::make_shared<clsLSCCut>();
             cut->SetInitialCut(copy);
             copy.SetCut(cut);
         }},
        {"every mark",
         [&each](repLSC& copy) {
             each(copy, [](ILSCElement& element) { element.SetExecMode(Code(ExecMark::NextStep)); });
             for (int c = 1; c <= copy.Instances(); ++c)
                 copy.InstancePtr(c)->SetMark(ExecMark::Received);
         }},
        {"the loops' iterations",
         [&each](repLSC& copy) {
             each(copy, [](ILSCElement& element) {
                 if (auto* loop = dynamic_cast<repSubLSC*>(&element)) {
                     loop->SetIsActive(true);
                     loop->SetCurIteration(2);
                     loop->SetMaxIterations(3);
                     loop->SetActualIterations(1);
                     loop->SetAskAtEnd(true);
                     loop->SetHighlighted(1);
                 }
             });
         }},
        {"the variables' values and bindings, and the messages' values",
         [&each](repLSC& copy) {
             each(copy, [](ILSCElement& element) {
                 if (auto* message = dynamic_cast<repMessage*>(&element)) {
                     if (const auto& variable = message->VariableRef()) {
                         variable->SetValue(QStringLiteral("played"));
                         variable->SetIsBound(!variable->IsBound());
                     }
                     message->ReComputeValue();
                     message->SetSymbolic(!message->Symbolic());
                 }
             });
         }},
        {"the variables' names, types and constancy",
         [&each](repLSC& copy) {
             each(copy, [](ILSCElement& element) {
                 if (auto* message = dynamic_cast<repMessage*>(&element)) {
                     if (const auto& variable = message->VariableRef()) {
                         variable->SetNumberedName(9);
                         variable->SetAppType(nullptr);
                         variable->SetIsConstant(!variable->IsConstant());
                         variable->SetLSCID(QStringLiteral("LSC77"));
                     }
                 }
             });
         }},
        // A text over fixed characters has no storage, as a null text has
        // none: one of other characters, or none where the chart's has
        // some, is set back all the same.
        {"texts over fixed characters, and null texts",
         [&each](repLSC& copy) {
             copy.SetDescription(QStringLiteral("played"));
             copy.SetOrigID(QString());
             each(copy, [](ILSCElement& element) {
                 if (auto* message = dynamic_cast<repMessage*>(&element))
                     message->SetLabel(message->StoredValue().isNull() ? QStringLiteral("played") : QString());
                 if (auto* construct = dynamic_cast<repSubLSC*>(&element)) {
                     construct->SetLoopTimes(construct->LoopTimes().isNull() ? QStringLiteral("9") : QString());
                     construct->SetName(QStringLiteral("played"));
                     construct->SetDescription(QStringLiteral("played"));
                 }
             });
         }},
        {"the conditions' sections",
         [&each](repLSC& copy) {
             each(copy, [](ILSCElement& element) {
                 if (auto* condition = dynamic_cast<repCondition*>(&element); condition && condition->Expression()) {
                     for (const auto& section : condition->Expression()->SectionList()) {
                         section->SetValue(QStringLiteral("7"));
                         section->SetShowClassName(true);
                         section->Kept().valid = true;
                         if (section->LHSVariable())
                             section->LHSVariable()->SetValue(QStringLiteral("7"));
                     }
                 }
             });
         }},
    };
    for (const auto& chart : {charts[0], charts[3], charts[4]}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(chart->Name().toStdString() + ": " + c.name);
            ChartSpares::DropAll();
            {
                const std::shared_ptr<repLSC> copy = keptCopy(*chart, id);
                c.change(*copy);
            }
            ASSERT_EQ(ChartSpares::Spares(), 1u);
            expectSpareReadsAsFresh(*chart, id);
        }
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

} // namespace
} // namespace korrin::test::chart_spares
