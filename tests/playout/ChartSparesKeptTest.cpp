// Which copies are kept and for which chart: listeners, changed shapes,
// the cut kept with a spare, many copies out at once, the end of play-out,
// and the IDs and numbers the copies keep.
#include "ChartSparesTestSupport.h"

namespace korrin::test::chart_spares {
namespace {

// A chart's spares are found from the chart itself: a chart made where one
// went (at the same address) finds none of the spares of the one that went,
// a copy let go after its chart went is not kept, and a chart whose spares
// were dropped keeps new ones and finds them.
// A copy with something listening to one of its signals as it goes is not
// kept; one whose listeners all went or were disconnected before it went
// is.
TEST_F(ChartSparesTest, ACopyIsKeptOnlyWhenNothingListensAsItGoes)
{
    const auto charts = startInteracting(5);
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    const repLSC& chart = *charts[1];
    const QString id = QStringLiteral("LSC902");
    struct Case {
        const char* name;
        // Done while the copy is held; returns what is kept past its last
        // share (null: nothing).
        std::function<std::shared_ptr<QObject>(repLSC&)> listen;
        bool kept;
    };
    const Case cases[] = {
        {"nothing listening", [](repLSC&) { return std::shared_ptr<QObject>(); }, true},
        {"a listener to its centring",
         [](repLSC& copy) {
             auto listener = std::make_shared<QObject>();
             QObject::connect(&copy, &repLSC::LSCCentered, listener.get(), [] {});
             return listener;
         },
         false},
        {"a watcher of its going",
         [](repLSC& copy) {
             auto listener = std::make_shared<QObject>();
             QObject::connect(&copy, &QObject::destroyed, listener.get(), [] {});
             return listener;
         },
         false},
        {"a listener to its centring, disconnected",
         [](repLSC& copy) {
             auto listener = std::make_shared<QObject>();
             const auto connection = QObject::connect(&copy, &repLSC::LSCCentered, listener.get(), [] {});
             QObject::disconnect(connection);
             return listener;
         },
         true},
        {"a watcher of its going that went first",
         [](repLSC& copy) {
             auto listener = std::make_shared<QObject>();
             QObject::connect(&copy, &QObject::destroyed, listener.get(), [] {});
             return std::shared_ptr<QObject>();
         },
         true},
    };
    // Each case on a copy made afresh, and on a spare handed out again
    // after a case that kept it.
    for (const bool again : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (again ? " (spare handed out again)" : ""));
            ChartSpares::DropAll();
            std::vector<std::shared_ptr<repVariable>> made;
            if (again) {
                std::shared_ptr<repLSC> first;
                {
                    table.SetAside(id);
                    auto clone = chart.Clone(id);
                    const auto firstMade = table.TakeSetAside();
                    first = ChartSpares::Keep(std::move(clone), chart, firstMade);
                }
                first.reset();
                ASSERT_EQ(ChartSpares::Spares(), 1u);
            }
            std::shared_ptr<QObject> listener;
            {
                std::shared_ptr<repLSC> copy = again ? ChartSpares::Reuse(chart, id, made) : nullptr;
                // The variables handed out are held by the copy's parts alone,
                // as play-out leaves them.
                made.clear();
                if (!copy) {
                    ASSERT_FALSE(again);
                    table.SetAside(id);
                    auto clone = chart.Clone(id);
                    copy = ChartSpares::Keep(std::move(clone), chart, table.TakeSetAside());
                }
                listener = c.listen(*copy);
            }
            EXPECT_EQ(ChartSpares::Spares(), c.kept ? 1u : 0u);
            EXPECT_EQ(ChartSpares::Reuse(chart, id, made) != nullptr, c.kept);
        }
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A spare whose shape no longer matches its chart's (a part of the copy
// changed while it was out, or the chart's element moved since the copy was
// made) is not set back: it goes, and the next copy is made afresh.
TEST_F(ChartSparesTest, ASpareOfAnotherShapeThanItsChartIsNotSetBack)
{
    const auto charts = startInteracting(5);
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    repLSC& chart = *charts[1];
    const QString id = QStringLiteral("LSC903");
    ASSERT_NE(dynamic_cast<const repSubLSC*>(chart.ElementPtr(1)), nullptr);
    ASSERT_NE(dynamic_cast<const repMessage*>(chart.ElementPtr(2)), nullptr);
    // The locations of `copy` at its element `d`.
    const auto locationsAt = [](repLSC& copy, int d) {
        std::vector<repInstLocation*> at;
        for (int c = 1; c <= copy.Instances(); ++c) {
            const repInstance* line = copy.InstancePtr(c);
            for (int i = 1; i <= line->Locations(); ++i) {
                if (line->LocationRef(i)->LSCElemPtr() == copy.ElementPtr(d))
                    at.push_back(line->LocationRef(i).get());
            }
        }
        return at;
    };
    struct Case {
        const char* name;
        // Done on the copy (or its chart) while the copy is out.
        std::function<void(repLSC& copy)> change;
        // Undoes a change of the chart once the spare was asked for.
        std::function<void()> undo;
        bool setBack;
    };
    auto* message = static_cast<repMessage*>(chart.ElementPtr(2));
    const Case cases[] = {
        {"nothing changed", [](repLSC&) {}, nullptr, true},
        {"a message's ID on the copy",
         [](repLSC& copy) {
             auto* copied = static_cast<repMessage*>(copy.ElementPtr(2));
             copied->SetID(copied->ID() + 1000);
         },
         nullptr, false},
        {"a message's ID and its locations' on the copy",
         [&locationsAt](repLSC& copy) {
             auto* copied = static_cast<repMessage*>(copy.ElementPtr(2));
             for (repInstLocation* location : locationsAt(copy, 2))
                 location->SetLSCElemID(copied->ID() + 1000);
             copied->SetID(copied->ID() + 1000);
         },
         nullptr, false},
        {"the element a location of the copy is on",
         [&locationsAt](repLSC& copy) {
             const auto at = locationsAt(copy, 2);
             ASSERT_FALSE(at.empty());
             at.front()->SetLSCElem(copy.Element(1));
         },
         nullptr, false},
        {"the place of the chart's message",
         [message](repLSC&) { message->SetDisplayOrder(1); }, [message] { message->SetDisplayOrder(2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        {
            table.SetAside(id);
            auto clone = chart.Clone(id);
            const auto copy = ChartSpares::Keep(std::move(clone), chart, table.TakeSetAside());
            c.change(*copy);
        }
        ASSERT_EQ(ChartSpares::Spares(), 1u);
        std::vector<std::shared_ptr<repVariable>> made;
        const auto reused = ChartSpares::Reuse(chart, id, made);
        EXPECT_EQ(reused != nullptr, c.setBack);
        EXPECT_EQ(ChartSpares::Spares(), 0u);
        if (c.undo)
            c.undo();
        if (reused) {
            std::vector<std::shared_ptr<repVariable>> freshMade;
            EXPECT_EQ(fingerprint(*reused, made).toStdString(),
                      fingerprint(*freshCopy(chart, id, freshMade), freshMade).toStdString());
        }
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

TEST_F(ChartSparesTest, AChartFindsOnlyItsOwnSpares)
{
    const auto charts = startInteracting(5);
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    const QString id = QStringLiteral("LSC900");
    QDomDocument doc;
    const QDomElement saved = charts[0]->SaveXML(doc);
    const clsAssumptionList assumptions;
    // The charts are read into one room in turn, so that each is made where
    // the one before went.
    alignas(repLSC) unsigned char room[sizeof(repLSC)];
    const auto make = [&] {
        auto* chart = new (room) repLSC();
        EXPECT_EQ(chart->LoadXML(saved, *Singletons::Get<repRepository>().Application(), assumptions), QString());
        return chart;
    };
    const auto copyOf = [&](const repLSC& chart) {
        table.SetAside(id);
        auto copy = chart.Clone(id);
        const auto made = table.TakeSetAside();
        return ChartSpares::Keep(std::move(copy), chart, made);
    };
    enum class Then { Goes, CopyOutGoes, SparesDropped };
    struct Case {
        const char* name;
        Then then;
        std::size_t sparesBefore; // kept once the second chart's copy went
    };
    const Case cases[] = {
        {"the chart goes while its spare waits", Then::Goes, 1},
        {"the chart goes while its copy is out", Then::CopyOutGoes, 0},
        {"the chart's spares are dropped", Then::SparesDropped, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        repLSC* chart = make();
        std::shared_ptr<repLSC> out = copyOf(*chart);
        std::vector<std::shared_ptr<repVariable>> made;
        if (c.then != Then::CopyOutGoes)
            out.reset();
        if (c.then == Then::SparesDropped) {
            ASSERT_EQ(ChartSpares::Spares(), 1u);
            ChartSpares::DropAll();
        } else {
            chart->~repLSC();
            chart = make();
            ASSERT_EQ(static_cast<void*>(chart), static_cast<void*>(room));
        }
        // The copy of the chart that went is let go now: it goes.
        out.reset();
        EXPECT_EQ(ChartSpares::Spares(), c.sparesBefore);
        EXPECT_EQ(ChartSpares::Reuse(*chart, id, made), nullptr);
        // The chart there now keeps a spare of its own, and finds it; the
        // spare of a chart that went is dropped as the first is kept.
        copyOf(*chart).reset();
        EXPECT_EQ(ChartSpares::Spares(), 1u);
        expectSpareReadsAsFresh(*chart, id);
        EXPECT_EQ(ChartSpares::Spares(), 0u);
        ChartSpares::DropAll();
        chart->~repLSC();
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// The cut of a copy kept as a spare is kept with it, emptied, and the next
// copy of the chart starts from it made anew: it reads as a cut just made,
// and carried onto the copy it stands as a new cut carried there would,
// whether renewed first or renewed and carried in one (holding on to the
// locations it takes again). A cut watched as its copy goes is not kept
// (and nobody is told).
TEST_F(ChartSparesTest, TheCutKeptWithASpareIsMadeAnewForTheNextCopy)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC907");
    const repLSC& chart = *charts[0];
    struct Case {
        const char* name;
        int moves;       // of the copy's cut past its messages, in order
        bool keeps;      // the copy's cut keeps answers, and was asked one
        bool watched;    // the copy's cut is watched as the copy goes
        bool inOne;      // renewed and carried in one (RenewCarried)
    };
    const Case cases[] = {
        {"at the chart's start", 0, false, false, false},
        {"moved past a message, keeping answers", 1, true, false, false},
        {"moved past two messages", 2, false, false, false},
        {"watched as the copy goes", 1, true, true, false},
        {"at the chart's start, renewed as carried", 0, false, false, true},
        {"moved past a message, keeping answers, renewed as carried", 1, true, false, true},
        {"moved past two messages, renewed as carried", 2, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        auto copy = keptCopy(chart, id);
        ASSERT_NE(copy, nullptr);
        auto cut = std::make_shared<clsLSCCut>();
        cut->SetInitialCut(*copy);
        cut->SetKeepsAnswers(c.keeps);
        std::vector<const repMessage*> messages;
        for (int d = 1; d <= copy->Elements(); ++d) {
            if (const auto* message = dynamic_cast<const repMessage*>(copy->Element(d).get()))
                messages.push_back(message);
        }
        ASSERT_GE(messages.size(), static_cast<std::size_t>(c.moves));
        if (c.keeps)
            cut->MessageActor(*messages.front());
        for (int m = 0; m < c.moves; ++m)
            cut->Advance(*messages[static_cast<std::size_t>(m)]);
        bool watching = true;
        if (c.watched)
            cut->Watch(watching);
        const clsLSCCut* shelved = cut.get();
        copy->SetCut(cut);
        cut.reset();
        copy.reset();
        ASSERT_EQ(ChartSpares::Spares(), 1u);

        std::vector<std::shared_ptr<repVariable>> made;
        const auto spare = spareCopy(chart, id, made);
        ASSERT_NE(spare, nullptr);
        const auto justMade = std::make_shared<clsLSCCut>();
        const auto taken = ChartSpares::TakeCut(spare);
        EXPECT_TRUE(watching);
        ASSERT_EQ(taken != nullptr, !c.watched);
        if (!taken)
            continue;
        EXPECT_EQ(taken.get(), shelved);
        // Carried onto the copy from where the chart's copy stood, it stands
        // as a new cut carried there does.
        std::optional<clsLSCCut> start;
        std::optional<clsLSCCut> fresh;
        const auto carriedFrom = [&] {
            start.emplace();
            start->SetInitialCut(*spare);
            for (int m = 0; m < c.moves; ++m)
                start->Advance(*spare->GetElemByID(messages[static_cast<std::size_t>(m)]->ID()));
            fresh.emplace();
        };
        const auto expectCarried = [&] {
            EXPECT_EQ(taken->LSC(), spare.get());
            ASSERT_EQ(taken->Locations(), fresh->Locations());
            for (int i = 1; i <= fresh->Locations(); ++i)
                EXPECT_EQ(taken->Location(i), fresh->Location(i)) << "slot " << i;
            EXPECT_EQ(taken->MovedSlotsSince(justMade->Version()), ~0ULL);
            EXPECT_EQ(taken->Temperature(), fresh->Temperature());
        };
        if (c.inOne) {
            carriedFrom();
            // As a cut just made after `justMade` and carried: a later
            // version, nothing kept, keeping none, nothing watched.
            bool inPlace = false;
            bool freshInPlace = true;
            EXPECT_EQ(taken->RenewCarried(*spare, *start, &inPlace), fresh->SetCarriedCut(*spare, *start, &freshInPlace));
            EXPECT_EQ(inPlace, freshInPlace);
            EXPECT_GT(taken->Version(), justMade->Version());
            EXPECT_FALSE(taken->KeepsAnswers());
            EXPECT_TRUE(taken->Unwatched());
            expectCarried();
            EXPECT_EQ(ChartSpares::TakeCut(spare), nullptr);
            continue;
        }
        taken->Renew();
        // As a cut just made after `justMade`: the next version, nothing
        // read, nothing kept, nothing watched.
        EXPECT_EQ(taken->Version(), justMade->Version() + 1);
        EXPECT_EQ(taken->LSC(), nullptr);
        EXPECT_EQ(taken->Locations(), 0);
        EXPECT_FALSE(taken->KeepsAnswers());
        EXPECT_TRUE(taken->Unwatched());
        EXPECT_EQ(taken.use_count(), 1);
        // Taken once.
        EXPECT_EQ(ChartSpares::TakeCut(spare), nullptr);
        carriedFrom();
        EXPECT_EQ(taken->SetCarriedCut(*spare, *start), fresh->SetCarriedCut(*spare, *start));
        expectCarried();
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// A message whose IDs name nothing in the application keeps their texts
// (and saves them): each copy set back again and again saves its messages
// as a fresh copy does.
TEST_F(ChartSparesTest, AMessagesTextsOfUnknownIDsAreAFreshCopys)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC900");
    const clsAssumptionList assumptions;
    // The messages of a copy as they are saved.
    const auto messagesSaved = [](const repLSC& chart) {
        QString text;
        QTextStream out(&text);
        for (int d = 1; d <= chart.Elements(); ++d) {
            const auto element = chart.Element(d);
            if (const auto* message = dynamic_cast<const repMessage*>(element.get())) {
                QDomDocument doc;
                doc.appendChild(message->SaveXML(doc));
                out << doc.toString();
            }
        }
        return text;
    };
    struct Case {
        const char* name;
        const char* field; // the first message's field given an unknown ID
        const char* text;
    };
    const Case cases[] = {
        {"no unknown ID", nullptr, nullptr},
        {"an unknown property", "ToProperty", "999"},
        {"an unknown variable", "VarID", "9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        QDomDocument doc;
        QDomElement saved = charts[0]->SaveXML(doc);
        if (c.field) {
            QDomElement field = saved.elementsByTagName(QString::fromLatin1(c.field)).item(0).toElement();
            ASSERT_FALSE(field.isNull());
            while (field.hasChildNodes())
                field.removeChild(field.firstChild());
            field.appendChild(doc.createTextNode(QString::fromLatin1(c.text)));
        }
        repLSC chart;
        ASSERT_EQ(chart.LoadXML(saved, *Singletons::Get<repRepository>().Application(), assumptions), QString());
        if (c.field) {
            ASSERT_TRUE(messagesSaved(chart).contains(QString::fromLatin1(c.text)));
        }
        keptCopy(chart, id).reset();
        // Set back three times: the first reset finds the copy as Clone
        // made it, the later ones as the reset before left it.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            std::vector<std::shared_ptr<repVariable>> made;
            auto reused = spareCopy(chart, id, made);
            ASSERT_NE(reused, nullptr);
            std::vector<std::shared_ptr<repVariable>> freshMade;
            const auto fresh = freshCopy(chart, id, freshMade);
            EXPECT_EQ(messagesSaved(*reused).toStdString(), messagesSaved(*fresh).toStdString());
            EXPECT_EQ(fingerprint(*reused, made).toStdString(), fingerprint(*fresh, freshMade).toStdString());
            // Let go as play-out lets go of it: kept again.
            made.clear();
            reused.reset();
            ASSERT_EQ(ChartSpares::Spares(), 1u);
        }
        ChartSpares::DropAll();
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

// Many copies of the charts out at once, more than the room kept for the
// shares handed out, let go in one order or another and handed out again,
// some set back from spares: each share is its copy's own, each copy goes
// or is kept as it goes, and the spares set back read as fresh copies.
TEST_F(ChartSparesTest, ManyCopiesOutAtOnceEachGoAsTheirOwn)
{
    const auto charts = startInteracting(5);
    const QString id = QStringLiteral("LSC904");
    enum class Order { AsMade, Reversed, Interleaved };
    struct Case {
        const char* name;
        int copies; // out at once, for each of the charts in turn
        Order order;
    };
    const Case cases[] = {
        {"a few, let go as made", 6, Order::AsMade},
        {"a few, let go last first", 6, Order::Reversed},
        {"many, let go as made", 150, Order::AsMade},
        {"many, let go last first", 150, Order::Reversed},
        {"many, let go every other first", 150, Order::Interleaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChartSpares::DropAll();
        std::vector<std::shared_ptr<repLSC>> out;
        const auto letGo = [&] {
            const std::size_t n = out.size();
            for (std::size_t k = 0; k < n; ++k) {
                std::size_t at = k;
                if (c.order == Order::Reversed)
                    at = n - 1 - k;
                else if (c.order == Order::Interleaved)
                    at = k < (n + 1) / 2 ? 2 * k : 2 * (k - (n + 1) / 2) + 1;
                ASSERT_EQ(out[at].use_count(), 1);
                out[at].reset();
            }
            out.clear();
        };
        for (int round = 0; round < 2; ++round) {
            for (const auto& chart : charts) {
                for (int k = 0; k < c.copies; ++k) {
                    std::vector<std::shared_ptr<repVariable>> variables;
                    auto copy = spareCopy(*chart, id, variables);
                    if (copy) {
                        // Set back from a spare (the second round's first
                        // copies): as a fresh copy.
                        EXPECT_EQ(round, 1);
                        std::vector<std::shared_ptr<repVariable>> freshMade;
                        EXPECT_EQ(fingerprint(*copy, variables).toStdString(),
                                  fingerprint(*freshCopy(*chart, id, freshMade), freshMade).toStdString());
                    } else {
                        copy = keptCopy(*chart, id);
                    }
                    out.push_back(std::move(copy));
                }
            }
            // Every copy out is its own, behind a share of its own.
            for (std::size_t k = 0; k < out.size(); ++k) {
                ASSERT_EQ(out[k].use_count(), 1);
                for (std::size_t j = 0; j < k; ++j)
                    ASSERT_NE(out[j].get(), out[k].get());
            }
            EXPECT_EQ(ChartSpares::Spares(), 0u);
            letGo();
            // Two of each chart's copies are kept; the others went.
            EXPECT_EQ(ChartSpares::Spares(), 2 * charts.size());
        }
        for (const auto& chart : charts)
            expectSpareReadsAsFresh(*chart, id);
    }
    Singletons::Get<mgrExecutionMgr>().EndExecution();
}

TEST_F(ChartSparesTest, EndingPlayOutDropsEverySpare)
{
    // Shown: hidden copies of these plain charts make no spares (they run
    // on one shared chart each).
    startInteracting(10, true);
    for (int e = 0; e < 20; ++e)
        press(bench::InteractingPress(e), QStringLiteral("p"));
    ASSERT_GT(ChartSpares::Spares(), 0u);
    Singletons::Get<mgrExecutionMgr>().EndExecution();
    EXPECT_EQ(ChartSpares::Spares(), 0u);
}

TEST_F(ChartSparesTest, EveryCopyKeepsItsChartsIDAndNumberThroughOpeningSplitsSparesAndClosing)
{
    // Copies open on fresh clones and on spares set back, split off bound
    // copies (symbolic instances) and close: after every event each listed
    // copy's own chart ID and number are its chart's, the registry finds the
    // copy by that ID, and the next copy chart ID the registry offers
    // follows the numbers still held by the charts listed (so every copy
    // that closed gave back the number it held). The charts are shown: a
    // hidden copy of a plain chart runs on a chart shared with others,
    // which has an ID of its own.
    struct Case {
        const char* name;
        int charts; // interacting charts, 0 for a generated specification
        int seed;
        int events;
    };
    const Case cases[] = {
        {"interacting charts", 10, 0, 40},
        {"generated specification 3", 0, 3, 24},
        {"generated specification 5", 0, 5, 24},
        {"generated specification 13", 0, 13, 24},
        {"generated specification 21", 0, 21, 24},
    };
    const auto numberOf = [](const repLSC& chart) { return repRepository::RevRepIndex(elem_type::kChart, chart.ID()); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (&c != cases) {
            PlayoutFixture::TearDown();
            PlayoutFixture::SetUp();
        }
        const auto events = loadCharts(c.charts, c.seed, c.events);
        startPlayOut(true);
        const clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
        int seen = 0;
        for (const auto& [object, value] : events) {
            press(object, value);
            std::set<int> held;
            const auto checkCopy = [&](const clsLSCCopy& copy, bool traced) {
                ASSERT_TRUE(copy.ChartOf());
                const repLSC& chart = *copy.ChartOf();
                EXPECT_EQ(copy.ChartID(), chart.ID());
                EXPECT_EQ(copy.ChartNumber(), numberOf(chart)) << chart.ID().toStdString();
                const auto found = traced ? registry.GetTracedCopyByLSCID(copy.ChartID())
                                          : registry.GetLSCCopyByLSCID(copy.ChartID());
                EXPECT_EQ(found.get(), &chart) << chart.ID().toStdString();
                held.insert(numberOf(chart));
                ++seen;
            };
            for (int i = 1; i <= registry.Copies(); ++i)
                checkCopy(*registry.Copy(i), false);
            for (int i = 1; i <= registry.TracedCopies(); ++i)
                checkCopy(*registry.TracedCopy(i), true);
            for (int i = 1; i <= registry.UnivLSCs(); ++i)
                held.insert(numberOf(*registry.UnivLSC(i)));
            for (int i = 1; i <= registry.RegistLSCs(); ++i)
                held.insert(numberOf(*registry.RegistLSC(i)));
            int next = std::max(clsRunningCopies::kFirstCopyChart - 1, held.empty() ? 0 : *held.rbegin()) + 1;
            if (next >= clsRunningCopies::kFirstPlayedChart) {
                next = clsRunningCopies::kFirstCopyChart;
                while (held.contains(next))
                    ++next;
            }
            EXPECT_EQ(registry.NewCopyLSCID(), repRepository::RepIndex(elem_type::kChart, next));
        }
        EXPECT_GT(seen, 0);
        Singletons::Get<mgrExecutionMgr>().EndExecution();
    }
}

} // namespace
} // namespace korrin::test::chart_spares
