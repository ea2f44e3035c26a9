// The clauses of the location blocks element kind by element kind, on each
// side: messages (asynchronous, synchronous, self; bound, free, function
// and method messages; User and Env senders with and without universal
// charts; symbolic senders), conditions at the top and inside constructs,
// if-thens, loops and assignments in the main chart; the same in the
// prechart; and the blocks of coordinated instances.
#include "TransitionTestSupport.h"

#include "smv/spoEvents.h"
#include "smv/spoRefusal.h"

namespace korrin::test {
namespace {

// Checks the text of the translation's next-state blocks clause by clause. Most tests list rows
// that pair a small chart with the exact clauses expected for one object's instance. Check builds
// each row, loads its charts into the scope and compares what the writer produces. The helpers
// record conditions, if-thens and loops at the chart's cursor, so the order of their calls fixes
// the location numbers in the expected text. Object settings such as a synchronous property live
// in the fixture and carry over from row to row within a test. The later tests compare whole
// blocks, violation events and refusals directly.
class TransitionTablesTest : public TransitionFixture {
protected:
    // A scope built for one row: the charts in scope, the chart and the
    // object whose instance's clauses are read.
    struct Built {
        // The order matters: Scope numbers these charts from 1 as they stand here, and the
        // expected sums such as "active_M + active_N" name the charts in that same order.
        std::vector<std::shared_ptr<repLSC>> scope;
        // This chart also stands in the scope list in each row, since the scope supplies the
        // values and the other charts that its clauses refer to. A second chart in the list is
        // there for what it adds to this one's clauses.
        std::shared_ptr<repLSC> chart;
    };
    // The chart comes from a function rather than a ready object, so it is built when its row is
    // reached. That lets a row change a property first and have the change in force for its own
    // chart. The functions capture the test's locals by reference, so the rows must be checked
    // before the test function returns.
    struct Row {
        const char* what;
        std::function<Built()> build;
        const char* object;
        // Compared as whole strings and in order, so the doubled or missing spaces in the expected
        // texts are part of the check and must not be tidied.
        QStringList clauses;
    };
    // Every row's instance gets exactly the expected element clauses in its
    // main-chart block (or in its prechart block, with `prechart`).
    void Check(const std::vector<Row>& rows, bool prechart = false)
    {
        // The rows share one fixture and nothing here puts object settings back between them. A
        // row that makes a property synchronous changes the rows after it until another row resets
        // it, so rows cannot be reordered freely.
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            const Built built = row.build();
            // Scope empties the translation scope before adding the row's charts, so values found
            // in an earlier row's charts cannot turn up as alternatives in this one. It must run
            // before the clauses are read.
            Scope(built.scope);
            const auto instance = Of(*built.chart, QString::fromLatin1(row.object));
            // Of returns null when the object has no instance in the chart. The assertion then
            // leaves Check at once, so the remaining rows of the table are not run, and the
            // dereference below is not reached.
            ASSERT_NE(instance, nullptr);
            // "<loop>" stands for the ID of the chart's first loop.
            QStringList expected = row.clauses;
            // The loop's ID is not known when the table is written, because the chart is built
            // only now. With an ID of 12, "loop_M_<loop> < 4" becomes "loop_M_12 < 4". Elements
            // count from 1, the search stops at the first loop, and a chart without one leaves the
            // texts as they are.
            for (int d = 1; d <= built.chart->Elements(); ++d) {
                if (const auto e = built.chart->Element(d); e && e->Kind() == LSCKind::SubChart) {
                    expected.replaceInStrings(QStringLiteral("<loop>"), QString::number(e->ID()));
                    break;
                }
            }
            EXPECT_EQ(prechart ? PrechartClauses(*instance, *built.chart) : MainClauses(*instance, *built.chart),
                      expected);
            // What building this row left in the recording state is dropped, so the next row's
            // chart starts from an empty one.
            m_recording.clear();
        }
    }

    // Temp 3 and 7 sent from the User to the Oven by a chart of their own.
    std::shared_ptr<repLSC> TempValues(int n)
    {
        // The two fixed values are what a free Temp message in another chart can take: with this
        // chart in scope the variable X gets the alternatives 3 and 7. Callers pass 2 for the
        // number because the chart under test is number 1.
        return Existential(n, QStringLiteral("Values"), {"ID0001", "ID1001"}, [&](repLSC& c) {
            Set(c, "ID0001", "ID1001", 1, QStringLiteral("3"));
            Set(c, "ID0001", "ID1001", 1, QStringLiteral("7"));
        });
    }
    // A condition on the Oven's line over its Temp: "> 100", with a SELECT
    // section, or a synchronisation only.
    std::shared_ptr<repCondition> Hot(repLSC& c, int temperature = Temperature::Hot)
    {
        // The condition stands on the Oven's line alone, so it takes one location there. The main
        // chart writes it as "next(Oven_Temp) >100", the prechart with a space before the number.
        return CondAt(c, {PropSection(m_oven, 1, repCondSection::kOpGreater, QStringLiteral("100"))}, {Of(c, "ID1001")},
                      temperature);
    }
    std::shared_ptr<repCondition> Select(repLSC& c, int temperature = Temperature::Hot)
    {
        // The random-choice section adds "& 1" to the condition's text and turns the single target
        // into a set. At location 0 of a two-step chart that gives "{1, 2}": pass to 1, or leave
        // to the end at 2.
        return CondAt(c, {PropSection(m_oven, 1, repCondSection::kOpGreater, QStringLiteral("100")),
                          Section(repCondSection::kRandomChoice)},
                      {Of(c, "ID1001")}, temperature);
    }
    std::shared_ptr<repCondition> Sync(repLSC& c, int temperature = Temperature::Hot)
    {
        // The synchronisation names the Oven's place but adds no text to compare, so the clause is
        // just the location test, as in "loc_Oven_M = 0 : 1;". This is the simplest condition an
        // if-then can open with.
        return CondAt(c, {SyncSection(m_oven)}, {Of(c, "ID1001")}, temperature);
    }
    // A step of the Oven's own.
    void Step(repLSC& c) { Msg(c, Of(c, "ID1001"), Of(c, "ID1001"), QStringLiteral("step")); }
    // A chart M on the Oven's line.
    Built OvenChart(const std::function<void(repLSC&)>& main)
    {
        // The type is set before the chart is recorded and stays on the Oven for the rest of the
        // test. Tests that compare Temp without going through this helper set the same type
        // themselves.
        m_oven->GetPropertyByID(1)->SetAppType(m_range);
        auto c = Existential(1, QStringLiteral("M"), {"ID1001"}, main);
        return Built{{c}, c};
    }
    // An if-then at the cursor whose condition `condition` records, with
    // `then` inside and, when given, an else part with `otherwise`.
    void IfThen(repLSC& c, const std::function<void(repLSC&)>& condition, const std::function<void(repLSC&)>& then,
                const std::function<void(repLSC&)>& otherwise = nullptr)
    {
        // The condition must be recorded first, since it is the if-then's entry and takes its
        // first location. With one step in each part the Oven's places are 0 condition, 1 step, 2
        // end of the then part, 3 step of the else part and 4 its end, so both parts leave to 5.
        auto ifThen = Begin(c, LSCKind::IfThen);
        condition(c);
        then(c);
        End(c);
        if (otherwise) {
            // The else part is opened with the if-then it belongs to, after that has been closed.
            // It takes no location for its own start: a false condition at 0 goes straight to 3,
            // the first element inside.
            Begin(c, LSCKind::Else, ifThen);
            otherwise(c);
            End(c);
        }
    }
    void Loop(repLSC& c, const QString& times, const std::function<void(repLSC&)>& body)
    {
        // The count is kept as text, so it can be a number, the name of a variable, "*" or "?",
        // each of which gives the head a different clause. The head takes one location and the end
        // another: with one step inside, 0 is the head, 2 the end that returns to 0, and 3 the
        // place after the loop.
        Begin(c, LSCKind::SubChart)->SetLoopTimes(times);
        body(c);
        End(c);
    }

    // A Temp of the User's choice, in the variable X.
    void FreeTemp(repLSC& c) { Set(c, "ID0001", "ID1001", 1, QStringLiteral("0"), true)->Variable()->SetName("X"); }
};

// Each row reads one side of a message. An asynchronous send demands that the matching receive
// event is 0 in the same step, and a receive demands that the sender has already moved past its
// send. Senders that are the User or the Env carry two more terms: where the receiver stands next,
// and whether universal charts are active.
TEST_F(TransitionTablesTest, MessagesInTheMainChartOnEachSide)
{
    // Event names are built from the property's prefix, the value, the sender's ID and the
    // receiver's ID. The rows append "_s" for the send event and "_r" for the receive event.
    const QString powerOn = QStringLiteral("Power_On_ID0001_ID1001");
    std::vector<Row> rows{
        {"bound, asynchronous, sent by an object",
         [&] {
             // The property belongs to the receiver: number 1 of the Lamp is State, which gives
             // the event State_On_ID1001_ID1002. The other property messages here follow the same
             // rule.
             auto c = Existential(1, "M", {"ID1001", "ID1002"},
                                  [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, QStringLiteral("On")); });
             return Built{{c}, c};
         },
         "ID1001",
         {"loc_Oven_M = 0  & next_State_On_ID1001_ID1002_s = 1 & (next_State_On_ID1001_ID1002_r = 0) : 1;"}},
        {"bound, asynchronous, received",
         [&] {
             // The same chart read from the receiving end. The Oven's send is its first element,
             // so "loc_Oven_M >=1" says it has been passed, and the send event must be 0 so that
             // sending and receiving do not fall into one step.
             auto c = Existential(1, "M", {"ID1001", "ID1002"},
                                  [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, QStringLiteral("On")); });
             return Built{{c}, c};
         },
         "ID1002",
         {"loc_Lamp_M = 0 & loc_Oven_M >=1 &  next_State_On_ID1001_ID1002_r = 1 & "
          "(next_State_On_ID1001_ID1002_s = 0) : 1;"}},
        {"bound, sent by the User, no universal chart in scope",
         [&] {
             // An existential chart adds no activity flag, so the place where a sum of active
             // charts would stand holds a plain 1. The receiver's next place is 0, because an
             // asynchronous message does not move the Oven in the step that sends it.
             auto c = Existential(1, "M", {"ID0001", "ID1001"},
                                  [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); });
             return Built{{c}, c};
         },
         "ID0001",
         {"loc_User_M = 0 & next(loc_Oven_M) =0 & 1 & next_" + powerOn + "_s = 1 & (next_" + powerOn + "_r = 0) : 1;"}},
        {"bound, sent by the Env, no universal chart in scope",
         [&] {
             auto c = Existential(1, "M", {"ID0002", "ID1001"},
                                  [&](repLSC& c) { Set(c, "ID0002", "ID1001", 2, QStringLiteral("On")); });
             return Built{{c}, c};
         },
         "ID0002",
         {"loc_ENV_M = 0 & next(loc_Oven_M) =0 & 1 & next_Power_On_ID0002_ID1001_s = 1 & "
          "(next_Power_On_ID0002_ID1001_r = 0) : 1;"}},
        {"bound, sent by the User, two universal charts in scope",
         [&] {
             // The Oven's own message comes first, so it stands at 1 when the User may send, and
             // the clause asks for "next(loc_Oven_M) =1" rather than 0. The second chart puts a
             // second term into the sum: the User acts only while active_M + active_N is 0.
             auto c = Plain(1, "M", {"ID0001", "ID1001"}, [&](repLSC& c) {
                 Msg(c, Of(c, "ID1001"), Of(c, "ID1001"), QStringLiteral("first"));
                 Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
             });
             auto other = Plain(2, "N", {"ID1002"}, nullptr);
             return Built{{c, other}, c};
         },
         "ID0001",
         {"loc_User_M = 0 & next(loc_Oven_M) =1 & active_M + active_N = 0  & next_" + powerOn + "_s = 1 & (next_" +
          powerOn + "_r = 0) : 1;"}},
        {"bound, synchronous, sent by the User",
         [&] {
             // Power stays synchronous for the next row too, which relies on it without setting
             // it. Sender and receiver now move in one step, so the Oven's next place is 1, past
             // the message, and the test for a missing receive event shrinks to "(1)".
             m_oven->GetPropertyByID(2)->SetSynchronous(true);
             auto c = Existential(1, "M", {"ID0001", "ID1001"},
                                  [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); });
             return Built{{c}, c};
         },
         "ID0001", {"loc_User_M = 0 & next(loc_Oven_M) =1 & 1 & next_" + powerOn + "_s = 1 & (1) : 1;"}},
        {"bound, synchronous, received: the sending side too, past the message",
         [&] {
             auto c = Existential(1, "M", {"ID0001", "ID1001"},
                                  [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, QStringLiteral("On")); });
             return Built{{c}, c};
         },
         "ID1001", {"loc_Oven_M = 0 & next(loc_Oven_M) =1 & 1 & next_" + powerOn + "_s = 1 & (1) : 1;"}},
        {"bound, to itself",
         [&] {
             // Power is made asynchronous again for the rows that follow. A message to oneself has
             // "(1)" where an asynchronous one would exclude the receive event, although the
             // property is not synchronous.
             m_oven->GetPropertyByID(2)->SetSynchronous(false);
             auto c = Existential(1, "M", {"ID1001"},
                                  [&](repLSC& c) { Set(c, "ID1001", "ID1001", 2, QStringLiteral("On")); });
             return Built{{c}, c};
         },
         "ID1001", {"loc_Oven_M = 0  & next_Power_On_ID1001_ID1001_s = 1 & (1) : 1;"}},
        {"free, sent: one alternative per value",
         [&] {
             // X itself was recorded with the value 0, which does not appear among the
             // alternatives: they are the 3 and 7 that the second chart sends. The variable may be
             // bound in this step or already bound, hence the two tests of X_bound.
             auto c = Existential(1, "M", {"ID0001", "ID1001"}, [&](repLSC& c) { FreeTemp(c); });
             return Built{{c, TempValues(2)}, c};
         },
         "ID0001",
         {"loc_User_M = 0  & (next(X_bound) = 1 | X_bound = 1)& ((next(X) = 3 & next_Temp_3_ID0001_ID1001_s = 1)| "
          "(next(X) = 7 & next_Temp_7_ID0001_ID1001_s = 1)) : 1;"}},
        {"free, received",
         [&] {
             auto c = Existential(1, "M", {"ID0001", "ID1001"}, [&](repLSC& c) { FreeTemp(c); });
             return Built{{c, TempValues(2)}, c};
         },
         "ID1001",
         {"loc_Oven_M = 0 & loc_User_M >=1 & (next(X_bound) = 1 | X_bound = 1)& ((next(X) = 3 & "
          "next_Temp_3_ID0001_ID1001_r = 1) | (next(X) = 7 & next_Temp_7_ID0001_ID1001_r = 1)) : 1;"}},
        {"free without any value: no alternative holds",
         [&] {
             // Without the second chart no value is known for X, and the alternatives collapse to
             // "(0)". The clause is still written but can never be taken, so the User stays before
             // the message.
             auto c = Existential(1, "M", {"ID0001", "ID1001"}, [&](repLSC& c) { FreeTemp(c); });
             return Built{{c}, c};
         },
         "ID0001", {"loc_User_M = 0  & (next(X_bound) = 1 | X_bound = 1)& (0) : 1;"}},
        {"a method call from the User, a universal chart in scope",
         [&] {
             // Method 2 of the Lamp is called without parameters, so its event name has no value
             // part. Unlike the User's property messages, the clause does not mention the matching
             // receive event.
             auto c = Plain(1, "M", {"ID0001", "ID1002"},
                            [&](repLSC& c) { CallMsg(c, Of(c, "ID0001"), Of(c, "ID1002"), 2, {}); });
             return Built{{c}, c};
         },
         "ID0001", {"loc_User_M = 0 & next(loc_Lamp_M) =0 & active_M =  0 & next_Reset_ID0001_ID1002_s = 1 : 1;"}},
        {"a method call from the User, no universal chart",
         [&] {
             auto c = Existential(1, "M", {"ID0001", "ID1002"},
                                  [&](repLSC& c) { CallMsg(c, Of(c, "ID0001"), Of(c, "ID1002"), 2, {}); });
             return Built{{c}, c};
         },
         "ID0001", {"loc_User_M = 0 & next(loc_Lamp_M) =0 & 1 & next_Reset_ID0001_ID1002_s = 1 : 1;"}},
        {"a method call received",
         [&] {
             auto c = Existential(1, "M", {"ID0001", "ID1002"},
                                  [&](repLSC& c) { CallMsg(c, Of(c, "ID0001"), Of(c, "ID1002"), 2, {}); });
             return Built{{c}, c};
         },
         "ID1002", {"loc_Lamp_M = 0 & loc_User_M >=1 & next_Reset_ID0001_ID1002_r = 1 : 1;"}},
        {"a method call from an object",
         [&] {
             auto c = Existential(1, "M", {"ID1001", "ID1002"},
                                  [&](repLSC& c) { CallMsg(c, Of(c, "ID1001"), Of(c, "ID1002"), 2, {}); });
             return Built{{c}, c};
         },
         "ID1001", {"loc_Oven_M = 0  & next_Reset_ID1001_ID1002_s = 1 : 1;"}},
        {"a function term, sent: no event term",
         [&] {
             // The sender's clause carries no event at all and depends on its place alone. The
             // next row reads the same message at the receiver, where the event Power_Twice does
             // appear.
             auto c = Existential(1, "M", {"ID1001", "ID1002"},
                                  [&](repLSC& c) { FunctionMsg(c, "ID1002", "ID1001", 2); });
             return Built{{c}, c};
         },
         "ID1002", {"loc_Lamp_M = 0  : 1;"}},
        {"a function term, received",
         [&] {
             auto c = Existential(1, "M", {"ID1001", "ID1002"},
                                  [&](repLSC& c) { FunctionMsg(c, "ID1002", "ID1001", 2); });
             return Built{{c}, c};
         },
         "ID1001", {"loc_Oven_M = 0 & loc_Lamp_M >=1 & next_Power_Twice_ID1002_ID1001_r = 1 : 1;"}},
        {"a label, received: the sender's progress only",
         [&] {
             auto c = Existential(1, "M", {"ID1001", "ID1002"},
                                  [&](repLSC& c) { Msg(c, Of(c, "ID1001"), Of(c, "ID1002"), QStringLiteral("hi")); });
             return Built{{c}, c};
         },
         "ID1002", {"loc_Lamp_M = 0 & loc_Oven_M >=1 : 1;"}},
        {"bound, sent by a symbolic heater: one alternative per object pair",
         [&] {
             auto c = Existential(1, "M", {"ID2001", "ID1001", "ID2002"},
                                  [&](repLSC& c) { Set(c, "ID2001", "ID1001", 1, QStringLiteral("5")); });
             // The instance is made symbolic after the message is recorded. The clause then
             // accepts the send event of ID2001 or of ID2002, two objects of the same class, and
             // the location variable carries the class name Heater.
             Of(*c, "ID2001")->SetSymbolic(true);
             return Built{{c}, c};
         },
         "ID2001",
         {"loc_Heater_M = 0  & (next_Temp_5_ID2001_ID1001_s = 1 | next_Temp_5_ID2002_ID1001_s = 1) : 1;"}},
    };
    Check(rows);
}

// What a false condition does depends on its temperature and on where it stands. Hot writes no
// clause for false, so the instance stays. Cold jumps to the end of the chart at the top, or just
// past the construct that holds it.
TEST_F(TransitionTablesTest, ConditionsAtTheTopAndInsideConstructs)
{
    const auto step = [this](repLSC& c) { Step(c); };
    const auto syncCondition = [this](repLSC& c) { Sync(c); };
    std::vector<Row> rows{
        {"hot, at the top: the instance waits",
         [&] { return OvenChart([&](repLSC& c) { Hot(c); Step(c); }); }, "ID1001",
         {"next(Oven_Temp) >100 & loc_Oven_M = 0 : 1;", "loc_Oven_M = 1  : 2;"}},
        {"cold, at the top: false ends the chart",
         [&] { return OvenChart([&](repLSC& c) { Hot(c, Temperature::Cold); Step(c); }); }, "ID1001",
         {"next(Oven_Temp) >100 & loc_Oven_M = 0 : 1;", "! (next(Oven_Temp) >100)  & loc_Oven_M = 0 : 2;",
          "loc_Oven_M = 1  : 2;"}},
        {"SELECT, at the top: pass or end", [&] { return OvenChart([&](repLSC& c) { Select(c); Step(c); }); },
         "ID1001", {"next(Oven_Temp) >100 & 1  & loc_Oven_M = 0 : {1, 2};", "loc_Oven_M = 1  : 2;"}},
        {"cold, without text: it always holds",
         [&] { return OvenChart([&](repLSC& c) { Sync(c, Temperature::Cold); Step(c); }); }, "ID1001",
         {"loc_Oven_M = 0 : 1;", "loc_Oven_M = 1  : 2;"}},
        {"cold, inside a loop: false leaves the loop",
         [&] {
             return OvenChart([&](repLSC& c) {
                 // The Oven's places are 0 loop head, 1 condition, 2 step, 3 loop end and 4 the
                 // step after the loop. A false condition at 1 therefore goes to 4, the same place
                 // the head goes to once the count has reached 2.
                 Loop(c, QStringLiteral("2"), [&](repLSC& c) { Hot(c, Temperature::Cold); Step(c); });
                 Step(c);
             });
         },
         "ID1001",
         {"loop_M_<loop> < 2  & loc_Oven_M = 0 : 1;", "loop_M_<loop> = 2  & loc_Oven_M = 0 : 4;",
          "next(Oven_Temp) >100 & loc_Oven_M = 1 : 2;", "! (next(Oven_Temp) >100)  & loc_Oven_M = 1 : 4;",
          "loc_Oven_M = 2  : 3;", "loc_Oven_M = 3 : 0;", "loc_Oven_M = 4  : 5;"}},
        {"SELECT, in the then part of an if-then with an else: pass or leave past the else",
         [&] { return OvenChart([&](repLSC& c) { IfThen(c, syncCondition, [&](repLSC& c) { Select(c); }, step); }); },
         "ID1001",
         {"loc_Oven_M = 0 : 1;", "next(Oven_Temp) >100 & 1  & loc_Oven_M = 1 : {2, 5};", "loc_Oven_M = 2 : 5;",
          "loc_Oven_M = 3  : 4;", "loc_Oven_M = 4 : 5;"}},
        {"cold, in an else part: false leaves it",
         [&] {
             // Here the condition is the element at 3 inside the else part and 4 is that part's
             // end. True moves to 4 and false to 5, so both ways meet behind the if-then.
             return OvenChart(
                 [&](repLSC& c) { IfThen(c, syncCondition, step, [&](repLSC& c) { Hot(c, Temperature::Cold); }); });
         },
         "ID1001",
         {"loc_Oven_M = 0 : 1;", "loc_Oven_M = 1  : 2;", "loc_Oven_M = 2 : 5;",
          "next(Oven_Temp) >100 & loc_Oven_M = 3 : 4;", "! (next(Oven_Temp) >100)  & loc_Oven_M = 3 : 5;",
          "loc_Oven_M = 4 : 5;"}},
    };
    Check(rows);
}

// These rows fix the jumps of constructs. The figures come from counting the Oven's elements: an
// if-then without else spans 0 to 2 and is left at 3, one with an else part spans 0 to 4 and is
// left at 5, and a loop spans 0 to 2 with its end returning to 0.
TEST_F(TransitionTablesTest, IfThensLoopsAndAssignments)
{
    const auto step = [this](repLSC& c) { Step(c); };
    const auto hot = [this](repLSC& c) { Hot(c); };
    std::vector<Row> rows{
        {"if-then, hot, no else: only the entering clause",
         [&] { return OvenChart([&](repLSC& c) { IfThen(c, hot, step); }); }, "ID1001",
         {"next(Oven_Temp) >100 & loc_Oven_M = 0 : 1;", "loc_Oven_M = 1  : 2;", "loc_Oven_M = 2 : 3;"}},
        {"if-then, cold, no else: false skips it with its end",
         [&] { return OvenChart([&](repLSC& c) { IfThen(c, [&](repLSC& c) { Hot(c, Temperature::Cold); }, step); }); },
         "ID1001",
         {"next(Oven_Temp) >100 & loc_Oven_M = 0 : 1;", "! (next(Oven_Temp) >100)  & loc_Oven_M = 0 : 3;",
          "loc_Oven_M = 1  : 2;", "loc_Oven_M = 2 : 3;"}},
        {"if-then with else: the then part jumps over the else part",
         [&] { return OvenChart([&](repLSC& c) { IfThen(c, hot, step, step); }); }, "ID1001",
         {"next(Oven_Temp) >100 & loc_Oven_M = 0 : 1;", "! (next(Oven_Temp) >100)  & loc_Oven_M = 0 : 3;",
          "loc_Oven_M = 1  : 2;", "loc_Oven_M = 2 : 5;", "loc_Oven_M = 3  : 4;", "loc_Oven_M = 4 : 5;"}},
        {"if-then with SELECT and else: enter or take the else",
         [&] { return OvenChart([&](repLSC& c) { IfThen(c, [&](repLSC& c) { Select(c); }, step, step); }); }, "ID1001",
         {"next(Oven_Temp) >100 & 1  & loc_Oven_M = 0 : {1, 3};",
          "! (next(Oven_Temp) >100 & 1 )  & loc_Oven_M = 0 : 3;", "loc_Oven_M = 1  : 2;", "loc_Oven_M = 2 : 5;",
          "loc_Oven_M = 3  : 4;", "loc_Oven_M = 4 : 5;"}},
        {"a loop counted by a variable",
         [&] {
             return OvenChart([&](repLSC& c) {
                 // The variable must exist before the loop that names it. It gives the limit
                 // through its value and the counter through its name: 3 and N become "N < 3" to
                 // enter and "N = 3" to leave, with no loop counter made from the chart's name and
                 // the loop's ID.
                 Var(QStringLiteral("3"), QStringLiteral("N"), &c);
                 Loop(c, QStringLiteral("N"), step);
             });
         },
         "ID1001",
         {"N < 3  & loc_Oven_M = 0 : 1;", "N = 3  & loc_Oven_M = 0 : 3;", "loc_Oven_M = 1  : 2;",
          "loc_Oven_M = 2 : 0;"}},
        {"a loop counted by a number: its own counter",
         [&] { return OvenChart([&](repLSC& c) { Loop(c, QStringLiteral("4"), step); }); }, "ID1001",
         {"loop_M_<loop> < 4  & loc_Oven_M = 0 : 1;", "loop_M_<loop> = 4  & loc_Oven_M = 0 : 3;",
          "loc_Oven_M = 1  : 2;", "loc_Oven_M = 2 : 0;"}},
        {"a loop counted *: enter or leave at its head",
         [&] { return OvenChart([&](repLSC& c) { Loop(c, QStringLiteral("*"), step); }); }, "ID1001",
         {"loc_Oven_M = 0 : {1, 3};", "loc_Oven_M = 1  : 2;", "loc_Oven_M = 2 : 0;"}},
        {"a loop counted ?", [&] { return OvenChart([&](repLSC& c) { Loop(c, QStringLiteral("?"), step); }); },
         "ID1001", {"loc_Oven_M = 0 : {1, 3};", "loc_Oven_M = 1  : 2;", "loc_Oven_M = 2 : 0;"}},
        {"assignments of each kind are passed at once",
         [&] {
             return OvenChart([&](repLSC& c) {
                 // Four assignments in a row take the places 0 to 3. None waits for an event or a
                 // value, so each clause tests the place alone and moves on by one, whatever the
                 // kind.
                 for (const int kind : {repAssignment::kFunction, repAssignment::kProperty, repAssignment::kValue,
                                        repAssignment::kTime})
                     AssignAt(c, Var(QStringLiteral("0"), QString(), &c), nullptr, {Of(c, "ID1001")})
                         ->SetAssignmentKind(kind);
             });
         },
         "ID1001", {"loc_Oven_M = 0 : 1;", "loc_Oven_M = 1 : 2;", "loc_Oven_M = 2 : 3;", "loc_Oven_M = 3 : 4;"}},
    };
    Check(rows);
}

TEST_F(TransitionTablesTest, MessagesConditionsAndAssignmentsInThePrechart)
{
    // A universal chart P whose prechart `pre` records; its main chart has
    // a step of the Oven.
    const auto chart = [&](const QStringList& objects, const std::function<void(repLSC&)>& pre) {
        return Universal(1, QStringLiteral("P"), objects, pre, [&](repLSC& c) {
            // Some rows build the chart over the User and the Lamp only. Of would then return null
            // for the Oven, so its step is recorded only when the Oven has an instance.
            if (Of(c, "ID1001"))
                Step(c);
        });
    };
    const auto one = [&](const QStringList& objects, const std::function<void(repLSC&)>& pre) {
        // The chart is both the one under test and the whole scope. Rows that need values from
        // elsewhere call the chart builder directly and add a second chart.
        auto c = chart(objects, pre);
        return Built{{c}, c};
    };
    std::vector<Row> rows{
        {"bound, received",
         [&] { return one({"ID0001", "ID1001"}, [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, "On"); }); },
         "ID1001", {"loc_Oven_P_pre = 0 & loc_User_P_pre >=1 & next_Power_On_ID0001_ID1001_r = 1 : 1;"}},
        {"bound, sent",
         [&] { return one({"ID0001", "ID1001"}, [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, "On"); }); },
         "ID0001", {"loc_User_P_pre = 0  & next_Power_On_ID0001_ID1001_s = 1  : 1;"}},
        {"bound, sent to a symbolic heater: no event term",
         [&] {
             // The receiver turns symbolic after building, as an ID can still be used to find the
             // instance. The sender's clause then drops the event and keeps only its place.
             auto built = one({"ID1001", "ID2001"}, [&](repLSC& c) { Set(c, "ID1001", "ID2001", 1, "5"); });
             Of(*built.chart, "ID2001")->SetSymbolic(true);
             return built;
         },
         "ID1001", {"loc_Oven_P_pre = 0  : 1;"}},
        {"bound, synchronous, received: the sending side",
         [&] {
             // The receiver of a synchronous message watches the send event and no longer waits
             // for the sender to be past it, since both move in the same step. The setting holds
             // until a later row takes it back.
             m_oven->GetPropertyByID(2)->SetSynchronous(true);
             return one({"ID0001", "ID1001"}, [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, "On"); });
         },
         "ID1001", {"loc_Oven_P_pre = 0  & next_Power_On_ID0001_ID1001_s = 1  : 1;"}},
        {"free, received: bound in this step at one of its values",
         [&] {
             // Resets what the previous row set; the block compared after the table also counts on
             // Power being asynchronous. In the prechart X must become bound in this very step, so
             // "next(X_bound) = 1" stands alone, without the main chart's alternative that it is
             // bound already.
             m_oven->GetPropertyByID(2)->SetSynchronous(false);
             auto c = chart({"ID0001", "ID1001"}, [&](repLSC& c) { FreeTemp(c); });
             return Built{{c, TempValues(2)}, c};
         },
         "ID1001",
         {"loc_Oven_P_pre = 0 & loc_User_P_pre >=1 & next(X_bound) = 1& ((next(X) = 3 & "
          "next_Temp_3_ID0001_ID1001_r = 1 ) | (next(X) = 7 & next_Temp_7_ID0001_ID1001_r = 1)) : 1;"}},
        {"free, sent",
         [&] {
             auto c = chart({"ID0001", "ID1001"}, [&](repLSC& c) { FreeTemp(c); });
             return Built{{c, TempValues(2)}, c};
         },
         "ID0001",
         {"loc_User_P_pre = 0  & next(X_bound) = 1& ( (next(X) = 3 & next_Temp_3_ID0001_ID1001_s = 1) | "
          "(next(X) = 7 & next_Temp_7_ID0001_ID1001_s = 1 )) : 1;"}},
        {"free without any value", [&] { return one({"ID0001", "ID1001"}, [&](repLSC& c) { FreeTemp(c); }); },
         "ID0001", {"loc_User_P_pre = 0  & next(X_bound) = 1& (0) : 1;"}},
        {"a method call, received",
         [&] {
             return one({"ID0001", "ID1002"}, [&](repLSC& c) { CallMsg(c, Of(c, "ID0001"), Of(c, "ID1002"), 2, {}); });
         },
         "ID1002", {"loc_Lamp_P_pre = 0 & loc_User_P_pre >=1 & next_Reset_ID0001_ID1002_r = 1 : 1;"}},
        {"a method call, sent",
         [&] {
             return one({"ID0001", "ID1002"}, [&](repLSC& c) { CallMsg(c, Of(c, "ID0001"), Of(c, "ID1002"), 2, {}); });
         },
         "ID0001", {"loc_User_P_pre = 0  & next_Reset_ID0001_ID1002_s = 1 : 1;"}},
        {"a symbolic method call, sent: its parameter bound at one of its values",
         [&] {
             // The call's parameter is the variable L, and its value 0 is not used as an
             // alternative. The 9 comes from the concrete call in the second chart, which also
             // gives the event its name, Dim9.
             auto c = chart({"ID0001", "ID1002"}, [&](repLSC& c) {
                 CallMsg(c, Of(c, "ID0001"), Of(c, "ID1002"), 3, {Var("0", "L", &c)}, true);
             });
             auto concrete = Existential(2, "Dims", {"ID0001", "ID1002"}, [&](repLSC& c) {
                 CallMsg(c, Of(c, "ID0001"), Of(c, "ID1002"), 3, {Var("9", QString(), &c)});
             });
             return Built{{c, concrete}, c};
         },
         "ID0001", {"loc_User_P_pre = 0  & next(L_bound) = 1& ( (next(L) = 9 & next_Dim9_ID0001_ID1002_s = 1)) : 1;"}},
        {"a function term, received: the sender's progress only",
         [&] { return one({"ID1001", "ID1002"}, [&](repLSC& c) { FunctionMsg(c, "ID1002", "ID1001", 2); }); },
         "ID1001", {"loc_Oven_P_pre = 0 & loc_Lamp_P_pre >=1 : 1;"}},
        {"a condition: the condition over the next state and the places it names",
         [&] {
             m_oven->GetPropertyByID(1)->SetAppType(m_range);
             return one({"ID1001"}, [&](repLSC& c) { Hot(c); });
         },
         "ID1001", {"next(Oven_Temp) > 100 & loc_Oven_P_pre = 0 : 1;"}},
        {"assignments of each kind",
         [&] {
             return one({"ID1001"}, [&](repLSC& c) {
                 AssignAt(c, Var("0", QString(), &c), nullptr, {Of(c, "ID1001")});
                 AssignAt(c, Var("0", QString(), &c), nullptr, {Of(c, "ID1001")})
                     ->SetAssignmentKind(repAssignment::kTime);
             });
         },
         "ID1001", {"loc_Oven_P_pre = 0 : 1;", "loc_Oven_P_pre = 1 : 2;"}},
        {"a loop: no clause passes it or its end",
         [&] { return one({"ID1001"}, [&](repLSC& c) { Loop(c, QStringLiteral("2"), [&](repLSC& c) { Step(c); }); }); },
         "ID1001", {"loc_Oven_P_pre = 1  : 2;"}},
    };
    Check(rows, true);

    // The block around the clauses: inactive, violated, keep.
    auto plain = chart({"ID0001", "ID1001"}, [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, "On"); });
    Scope({plain});
    // The order of the clauses carries meaning, because an SMV case takes the first one that
    // holds. An inactive or violated prechart sends the instance back to 0 before any message can
    // move it, and the last clause keeps the place when nothing else applies.
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.LocationTransitionPrechart(*Of(*plain, "ID1001"), *plain); }),
              "\n"
              "next(loc_Oven_P_pre) := case\n"
              "    active_P_pre = 0          : 0;\n"
              "    next(violated_P_pre) = 1          : 0;\n"
              "    loc_Oven_P_pre = 0 & loc_User_P_pre >=1 & next_Power_On_ID0001_ID1001_r = 1 : 1;\n"
              "    1 : loc_Oven_P_pre ;\n"
              "esac;\n");
    // Without prechart, or outside it: nothing.
    auto none = Existential(2, "N", {"ID1001"}, [&](repLSC& c) { Step(c); });
    // The Lamp has an instance in this chart but no element in its prechart, so there is nothing
    // to move and no block at all is written for it, not even one that keeps the place.
    auto outside = Universal(3, "O", {"ID0001", "ID1001", "ID1002"},
                             [&](repLSC& c) { Set(c, "ID0001", "ID1001", 2, "On"); }, nullptr);
    Scope({none, outside});
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.LocationTransitionPrechart(*Of(*none, "ID1001"), *none); }), "");
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.LocationTransitionPrechart(*Of(*outside, "ID1002"), *outside); }), "");
}

TEST_F(TransitionTablesTest, PrechartConditionsWriteEachOperatorAndRefuseWhatTheModelCannotExpress)
{
    m_oven->GetPropertyByID(1)->SetAppType(m_range);
    const auto free = Var(QStringLiteral("5"), QStringLiteral("X3"));
    // Filled by the condition builder below and read after it. A row's build must therefore finish
    // before the chart is dereferenced, which is why the two are separate statements in the loops.
    std::shared_ptr<repLSC> chart;
    const auto condition = [&](std::initializer_list<std::shared_ptr<repCondSection>> sections) {
        std::shared_ptr<repCondition> made;
        // The condition covers both lines, so it is the element at 0 for the Oven and for the
        // Lamp. Which of the two places enters a clause then depends on the sections alone.
        chart = Universal(1, QStringLiteral("P"), {"ID1001", "ID1002"},
                          [&](repLSC& c) { made = CondAt(c, sections, {Of(c, "ID1001"), Of(c, "ID1002")}); }, nullptr);
        Scope({chart});
        return made;
    };
    const auto temp = [&](int op, const char* value) {
        return PropSection(m_oven, 1, op, QString::fromLatin1(value));
    };
    const auto variable = [&](int op) {
        // The left side is a variable instead of a property, so the clause writes its name, as in
        // "X3= 5", without the "next()" used for properties. The operator is a parameter so that
        // the refusals can reuse the section with "is".
        auto section = Section(repCondSection::kVariable, QStringLiteral("5"));
        section->SetLHSVariable(free);
        section->SetOperator(op);
        return section;
    };
    struct Row {
        const char* what;
        std::function<std::shared_ptr<repCondition>()> build;
        const char* object;
        QString clause;
    } rows[] = {
        {"< then >",
         [&] { return condition({temp(repCondSection::kOpLess, "50"), temp(repCondSection::kOpGreater, "180")}); },
         "ID1001",
         "next(Oven_Temp) < 50 & loc_Oven_P_pre = 0 & next(Oven_Temp) > 180 & loc_Oven_P_pre = 0 : 1;"},
        {">= first", [&] { return condition({temp(repCondSection::kOpGreaterEqual, "5")}); }, "ID1001",
         "next(Oven_Temp) >= 5 & loc_Oven_P_pre = 0 : 1;"},
        {"<=", [&] { return condition({temp(repCondSection::kOpLessEqual, "5")}); }, "ID1001",
         "next(Oven_Temp) <= 5 & loc_Oven_P_pre = 0 : 1;"},
        {"<> is a negated =", [&] { return condition({temp(repCondSection::kOpNotEqual, "5")}); }, "ID1001",
         "! next(Oven_Temp) = 5 & loc_Oven_P_pre = 0 : 1;"},
        {"a free variable", [&] { return condition({variable(repCondSection::kOpEqual), SyncSection(m_oven)}); },
         "ID1001", "X3= 5 & loc_Oven_P_pre = 0 : 1;"},
        {"synchronised with the Lamp: its own place is the target",
         [&] { return condition({temp(repCondSection::kOpGreater, "1"), SyncSection(m_lamp)}); }, "ID1002",
         "next(Oven_Temp) > 1 & loc_Oven_P_pre = 0 & loc_Lamp_P_pre = 0 : 1;"},
        {"the Lamp named by no section: no clause", [&] { return condition({temp(repCondSection::kOpEqual, "1")}); },
         "ID1002", ""},
        {"SELECT and free text add nothing",
         [&] {
             // The synchronisation is what brings in a place. Without it this condition would name
             // no object, and an object named by no section gets an empty clause, as the row
             // before shows for the Lamp.
             return condition({Section(repCondSection::kRandomChoice), Section(repCondSection::kFreeText, "TRUE"),
                               SyncSection(m_oven)});
         },
         "ID1001", "loc_Oven_P_pre = 0 : 1;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto made = row.build();
        EXPECT_EQ(spoSMVTrans(Data()).ConditionTransition(*made, *Of(*chart, QString::fromLatin1(row.object)), true),
                  row.clause);
        m_recording.clear();
    }

    // " is ", no operator, and a property of tree type: refused, naming the
    // chart and the condition.
    auto tree = std::make_shared<repType>();
    // From here on the Lamp's State has a tree type, which the clauses cannot compare. The change
    // comes after the table above has run, and the refusal has to name this type.
    tree->SetID(QStringLiteral("ID10005"));
    tree->SetName(QStringLiteral("Shapes"));
    tree->SetKind(type_kind::kTree);
    m_lamp->GetPropertyByID(1)->SetAppType(tree);
    struct Refused {
        const char* what;
        std::shared_ptr<repCondSection> section;
        const char* because;
    } refused[] = {
        {"is", temp(repCondSection::kOpIs, "5"), "\"is\""},
        {"no operator", temp(repCondSection::kOpNone, "5"), "without operator"},
        {"a tree", PropSection(m_lamp, 1, repCondSection::kOpEqual, QStringLiteral("Round")), "(Shapes)"},
        {"a free variable compared by is", variable(repCondSection::kOpIs), "\"is\""},
    };
    for (const Refused& row : refused) {
        SCOPED_TRACE(row.what);
        // The sections were made when the table was, but each gets its own chart and scope here.
        // The same condition then goes through the prechart's routine and the main chart's, since
        // both have to refuse it.
        const auto made = condition({row.section});
        for (const bool prechart : {true, false}) {
            try {
                if (prechart)
                    spoSMVTrans(Data()).ConditionTransition(*made, *Of(*chart, "ID1001"), true);
                else
                    spoSMVTrans(Data()).ClauseConditionTransition(*made);
                // Reached only if the routine returned normally. It records a failure and lets the
                // loop go on, so one missing refusal does not hide the others.
                ADD_FAILURE() << "not refused";
            } catch (const spoRefusal& refusal) {
                // The message must let a reader find the spot: the chart's name and the
                // condition's label, both in quotes, and then the reason. Only these parts are
                // compared, not the whole wording.
                EXPECT_TRUE(refusal.Message().contains(QLatin1String("\"P\"")));
                EXPECT_TRUE(refusal.Message().contains(QStringLiteral("\"%1\"").arg(made->Label())));
                EXPECT_TRUE(refusal.Message().contains(QLatin1String(row.because))) << refusal.what();
            }
        }
        m_recording.clear();
    }
}

// A coordinated instance does not test events or conditions itself. It follows the Oven: its
// clause fires when the Oven's next place shows that the shared step is being taken. The Lamp's
// own steps are no part of this, so their places are missing from the expected lists.
TEST_F(TransitionTablesTest, CoordinatedInstancesMoveWhereTheyShareAStepWithTheModulesInstance)
{
    // The Lamp's blocks inside the Oven's module.
    const auto both = [this](repLSC& c) {
        CondAt(c, {SyncSection(m_oven), SyncSection(m_lamp)}, {Of(c, "ID1001"), Of(c, "ID1002")});
    };
    // One step for each line keeps the two counts equal, so in the constructs below the Oven and
    // the Lamp reach the same place numbers.
    const auto steps = [this](repLSC& c) {
        Step(c);
        Msg(c, Of(c, "ID1002"), Of(c, "ID1002"), QStringLiteral("lamp"));
    };
    const auto chart = [&](const std::function<void(repLSC&)>& main) {
        auto c = Existential(1, QStringLiteral("M"), {"ID1001", "ID1002"}, main);
        Scope({c});
        return c;
    };
    const auto lampBlock = [&](const std::shared_ptr<repLSC>& c) {
        const QString block = Written(
            [&](spoSMVTrans& writer) { writer.LocationTransitionCoordinated(*Of(*c, "ID1002"), *c, Of(*c, "ID1001").get()); });
        EXPECT_EQ(MalformedBlocks(block), QStringList()) << block.toStdString();
        const QStringList clauses = Clauses(block);
        m_recording.clear();
        // The first and last clauses of the block are cut off, which leaves the ones that move the
        // Lamp at a shared step. This needs a block of at least two clauses.
        return clauses.mid(1, clauses.size() - 2);
    };
    EXPECT_EQ(lampBlock(chart(both)), QStringList{"loc_Lamp_M = 0 & next(loc_Oven_M) = 1 : 1;"});
    // An if-then: enter together; with a cold condition or an else part
    // also skip together; its end is passed together.
    EXPECT_EQ(lampBlock(chart([&](repLSC& c) {
                  // Both lines have the condition at 0, their own step at 1 and the end at 2. If
                  // the Oven goes to 1 the Lamp enters with it; if the Oven goes to 3 the
                  // condition was false and the Lamp skips to 3 as well. Place 1 has no clause, as
                  // that step is the Lamp's alone.
                  Begin(c, LSCKind::IfThen);
                  CondAt(c, {SyncSection(m_oven), SyncSection(m_lamp)}, {Of(c, "ID1001"), Of(c, "ID1002")},
                         Temperature::Cold);
                  steps(c);
                  End(c);
              })),
              (QStringList{"loc_Lamp_M = 0 & next(loc_Oven_M) = 1 : 1;", "loc_Lamp_M = 0 & next(loc_Oven_M) = 3 : 3 ;",
                           "loc_Lamp_M = 2 & next(loc_Oven_M) = 3 : 3;"}));
    // The condition is hot and there is no else part, so a false one moves nobody and the clause
    // that skips to 3 is missing. Entering and passing the end remain shared.
    EXPECT_EQ(lampBlock(chart([&](repLSC& c) {
                  Begin(c, LSCKind::IfThen);
                  both(c);
                  steps(c);
                  End(c);
              })),
              (QStringList{"loc_Lamp_M = 0 & next(loc_Oven_M) = 1 : 1;",
                           "loc_Lamp_M = 2 & next(loc_Oven_M) = 3 : 3;"}));
    // With an else part a false condition leads both to 3, its first step, even though the
    // condition is hot. The ends of the two parts stand at 2 and 4, and from either the Lamp goes
    // to 5 together with the Oven.
    EXPECT_EQ(lampBlock(chart([&](repLSC& c) {
                  auto ifThen = Begin(c, LSCKind::IfThen);
                  both(c);
                  steps(c);
                  End(c);
                  Begin(c, LSCKind::Else, ifThen);
                  steps(c);
                  End(c);
              })),
              (QStringList{"loc_Lamp_M = 0 & next(loc_Oven_M) = 1 : 1;", "loc_Lamp_M = 0 & next(loc_Oven_M) = 3 : 3 ;",
                           "loc_Lamp_M = 2 & next(loc_Oven_M) = 5 : 5;",
                           "loc_Lamp_M = 4 & next(loc_Oven_M) = 5 : 5;"}));
    // A loop: enter, skip, and back to its head together.
    EXPECT_EQ(lampBlock(chart([&](repLSC& c) { Loop(c, QStringLiteral("2"), steps); })),
              (QStringList{"loc_Lamp_M = 0 & next(loc_Oven_M) = 1 : 1;", "loc_Lamp_M = 0 & next(loc_Oven_M) = 3 : 3 ;",
                           "loc_Lamp_M = 2 & next(loc_Oven_M) = 0 : 0;"}));

    // The prechart: a synchronous message of the Oven and a condition over
    // both are shared steps.
    m_lamp->GetPropertyByID(1)->SetSynchronous(true);
    auto pre = Universal(2, QStringLiteral("P"), {"ID0001", "ID1001", "ID1002"},
                         [&](repLSC& c) {
                             // Of the Lamp's three elements, the message at 0 and the condition at
                             // 1 are shared with the Oven. The message at 2 comes from the User;
                             // although it is synchronous too, the Oven has no part in it, so the
                             // block holds no clause for place 2.
                             Set(c, "ID1001", "ID1002", 1, QStringLiteral("On"));
                             both(c);
                             Set(c, "ID0001", "ID1002", 1, QStringLiteral("Off"));
                         },
                         nullptr);
    Scope({pre});
    const auto oven = Of(*pre, "ID1001");
    const auto lamp = Of(*pre, "ID1002");
    const auto user = Of(*pre, "ID0001");
    EXPECT_TRUE(spoSMVTrans::CoordinatedPrechart(*lamp, *pre, oven.get()));
    // Without a module instance to follow there is nothing to share a step with, so the answer is
    // false even for a Lamp that is coordinated with the Oven.
    EXPECT_FALSE(spoSMVTrans::CoordinatedPrechart(*lamp, *pre, nullptr));
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.LocationTransitionPrechartCoordinated(*lamp, *pre, oven.get()); }),
              "\n"
              "next(loc_Lamp_P_pre) := case\n"
              "    active_P_pre = 0          : 0;\n"
              "    loc_Lamp_P_pre = 0 & next(loc_Oven_P_pre) = 1 : 1;\n"
              "    loc_Lamp_P_pre = 1 & next(loc_Oven_P_pre) = 2 : 2;\n"
              "    1 : loc_Lamp_P_pre ;\n"
              "esac;\n");
    // The User shares no step with the Oven: the four-line keep block.
    EXPECT_FALSE(spoSMVTrans::CoordinatedPrechart(*user, *pre, oven.get()));
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.LocationTransitionPrechartCoordinated(*user, *pre, oven.get()); }),
              "next(loc_User_P_pre) := case\n"
              "    active_P_pre = 0          : 0;\n"
              "    1 : loc_User_P_pre ;\n"
              "esac;\n"
              "\n");
    // A loop in the Lamp's prechart makes it coordinated with anyone.
    auto looped = Universal(3, QStringLiteral("Q"), {"ID0001", "ID1002"},
                            [&](repLSC& c) { Loop(c, QStringLiteral("2"), [&](repLSC& c) {
                                                 Msg(c, Of(c, "ID1002"), Of(c, "ID1002"), QStringLiteral("lamp"));
                                             }); },
                            nullptr);
    Scope({looped});
    // The User has no element in this loop and shares no step with the Lamp, yet the answer is
    // true. The loop alone decides it.
    EXPECT_TRUE(spoSMVTrans::CoordinatedPrechart(*Of(*looped, "ID1002"), *looped, Of(*looped, "ID0001").get()));
}

// The blocks of two charts are compared in one go: the first three clauses belong to the prechart
// of E, the next three to E itself and the last four to F, which has no prechart and so no block
// that arms it.
TEST_F(TransitionTablesTest, ActivationAndViolationAtTheirEdges)
{
    // A prechart in which no instance takes part completes at once; a chart
    // without prechart has no arming clause; a cold condition inside a
    // loop does not end the chart.
    auto empty = Universal(1, QStringLiteral("E"), {"ID1001"}, nullptr, [&](repLSC& c) { Step(c); });
    auto plain = Plain(2, QStringLiteral("F"), {"ID1001"}, [&](repLSC& c) {
        // The loop takes the Oven's places 0 to 2: head, condition and end. The cold condition
        // inside it gives no clause here, and the two conditions after the loop that lie on the
        // Oven's line stand at 3 and 4, which makes 5 the end of the chart.
        Loop(c, QStringLiteral("*"), [&](repLSC& c) { Sync(c, Temperature::Cold); });
        CondAt(c, {Section(repCondSection::kFreeText, QStringLiteral("TRUE")), SyncSection(m_oven)}, {Of(c, "ID1001")},
               Temperature::Cold);
        // Cold conditions that name no instance: one on the Oven's line, which
        // ends the chart only while the Oven stands before it, and one on no
        // line, which is never reached.
        CondAt(c, {Section(repCondSection::kFreeText, QStringLiteral("FALSE"))}, {Of(c, "ID1001")}, Temperature::Cold);
        CondAt(c, {Section(repCondSection::kFreeText, QStringLiteral("FALSE"))}, {}, Temperature::Cold);
    });
    Scope({empty, plain});
    const QString blocks = Written([&](spoSMVTrans& writer) { writer.LSCTransition(*m_oven); });
    EXPECT_EQ(MalformedBlocks(blocks), QStringList());
    EXPECT_EQ(Clauses(blocks),
              (QStringList{"next(active_E) = 0 & active_E_pre = 0 : 1;", "1 : 0;", "1 : active_E_pre ;",
                           "next(active_E_pre) = 0 & active_E = 0 : 1;", "next(loc_Oven_E) = 1 : 0;", "1 : active_E ;",
                           "next(loc_Oven_F) = 5 : 0;", "! (1)  & loc_Oven_F = 3 : 0;", "! (0)  & loc_Oven_F = 4 : 0;",
                           "1 : active_F ;"}));
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.LocationTransitionPrechart(*Of(*empty, "ID1001"), *empty); }), "");

    // A prechart of free messages only: no violation clause but the last.
    m_lamp->GetPropertyByID(1)->SetSynchronous(true);
    // The prechart holds nothing but the free message, so the Oven's violation block shrinks to
    // its last clause. The main chart adds a synchronous and an asynchronous message to show which
    // of their events count for each object.
    auto free = Universal(3, QStringLiteral("V"), {"ID0001", "ID1001", "ID1002"},
                          [&](repLSC& c) { FreeTemp(c); },
                          [&](repLSC& c) {
                              Set(c, "ID1001", "ID1002", 1, QStringLiteral("On"));
                              Set(c, "ID0001", "ID1001", 2, QStringLiteral("On"));
                          });
    Scope({free});
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.ViolationTransitionPrechart(*m_oven); }),
              "next(violated_V_pre) := case\n"
              "    1 : 0;\n"
              "esac; \n");
    // The events of the Oven in V: its synchronous State On has only its
    // send event; the free Temp has none of its own name.
    EXPECT_EQ(spoEvents(Data()).ViolatingEvent(QString(), *free, *m_oven),
              "next_State_On_ID1001_ID1002_s = 1 | next_Power_On_ID0001_ID1001_r = 1");
    // The Lamp only receives the synchronous message, and the one event that counts there is the
    // send, which belongs to the Oven. The heater has no instance in the chart. Both therefore get
    // an empty text rather than a constant.
    EXPECT_EQ(spoEvents(Data()).ViolatingEvent(QString(), *free, *m_lamp), "");
    EXPECT_EQ(spoEvents(Data()).ViolatingEvent(QString(), *free, *m_h1), "");

    // Past a watched last message and with no other event: FALSE.
    auto lone = Universal(4, QStringLiteral("W"), {"ID1001", "ID1002"},
                          [&](repLSC& c) { Set(c, "ID1001", "ID1002", 1, QStringLiteral("On")); }, nullptr);
    Scope({lone});
    EXPECT_EQ(Written([&](spoSMVTrans& writer) { writer.ViolationTransitionPrechart(*m_lamp); }),
              "next(violated_W_pre) := case\n"
              "    loc_Lamp_W_pre = 1 & (FALSE) : 1;\n"
              "    1 : 0;\n"
              "esac; \n");
}

TEST_F(TransitionTablesTest, ALoopCountedByAVariableWithoutANumberIsRefused)
{
    auto chart = OvenChart([&](repLSC& c) {
        // The name N is found, but its value cannot serve as the limit in clauses such as "N < 3".
        // The chart can still be built and put into the scope; the refusal comes when the location
        // block is written.
        Var(QStringLiteral("many"), QStringLiteral("N"), &c);
        Loop(c, QStringLiteral("N"), [&](repLSC& c) { Step(c); });
    });
    Scope(chart.scope);
    try {
        // The text is not used, as the call is expected to throw. Building the chart and filling
        // the scope stay outside the try block, so a refusal from either would fail the test
        // instead of passing for this one.
        Written([&](spoSMVTrans& writer) { writer.LocationTransition(*Of(*chart.chart, "ID1001"), *chart.chart); });
        ADD_FAILURE() << "not refused";
    } catch (const spoRefusal& refusal) {
        // The whole message is compared here, not just parts of it, so any change of its wording
        // has to be made in this test too.
        EXPECT_EQ(refusal.Message(), "A loop of the chart \"M\" runs N times, whose value \"many\" is not a whole "
                                     "number the model can hold.");
    }
}

} // namespace
} // namespace korrin::test
