// Scenarios of symbolic lifelines through the step and the system's
// reaction: a forbidden message drawn on a symbolic lifeline once a copy
// split off it was bound to an object, and a copy whose symbolic lifeline no
// object is left for. Each row plays the user's events and checks the texts
// shown in order and the live copies left, with each copy's Heater
// lifeline: the object it was bound to, or the objects it no longer stands
// for.
#include "ReactionScenarioTestSupport.h"

namespace korrin::test {
namespace {

class SymbolicLifelineTest : public ReactionScenarioTest {
protected:
    // An event the user's side plays: from the Oven or the Lamp to the Oven,
    // the Lamp, H1 or H2, named by the object's name.
    struct Event {
        const char* from;
        const char* to;
        const char* label;
    };
    std::shared_ptr<repInstance> EventEnd(const QString& name) const
    {
        if (name == QLatin1String("Oven"))
            return m_evOven;
        if (name == QLatin1String("Lamp"))
            return m_evLamp;
        return name == QLatin1String("H1") ? m_evH1 : m_evH2;
    }
    void Play(const std::vector<Event>& events)
    {
        for (const Event& e : events)
            Send(EventEnd(QString::fromLatin1(e.from)), EventEnd(QString::fromLatin1(e.to)),
                 QString::fromLatin1(e.label));
    }
    // "name:mode:heater" of every live copy in registry order, where heater
    // is the object the copy's lifeline `lifeline` (by its ID) was bound to,
    // or "any" followed by the objects it excludes.
    QStringList CopiesWith(const repInstance& lifeline) const
    {
        QStringList out;
        for (int i = 1; i <= m_copies.Copies(); ++i) {
            const auto chart = m_copies.Copy(i)->LSC();
            QString heater = QStringLiteral("?");
            for (int n = 1; n <= chart->Instances(); ++n) {
                const auto inst = chart->Instance(n);
                if (inst->IDText() != lifeline.IDText())
                    continue;
                if (inst->Symbolic()) {
                    heater = QStringLiteral("any");
                    for (int f = 1; f <= inst->ForbiddenObjects(); ++f)
                        heater += QStringLiteral(" but ") + inst->ForbiddenObject(f)->strName();
                } else {
                    heater = inst->AppObject() ? inst->AppObject()->strName() : inst->AppObjectID();
                }
            }
            out << QStringLiteral("%1:%2:%3").arg(chart->Name()).arg(m_copies.Copy(i)->Mode()).arg(heater);
        }
        return out;
    }
};

// FS (tolerant): after the Oven's a to the Lamp, the Lamp sends h to a
// Heater and then z to the Oven; its forbidden area holds the hot f from the
// Lamp to that Heater over the whole chart. With a symbolic Heater, h to H1
// splits a copy bound to H1 off the copy that keeps watching the other
// Heaters: that copy no longer stands for H1, so neither the chart's own h
// to H1 nor f to H1 is forbidden there, while f to H2 is. A concrete H1
// lifeline is the control.
TEST_F(SymbolicLifelineTest, AForbiddenMessageOnASymbolicLifelineSparesTheObjectsItsCopyNoLongerStandsFor)
{
    struct Row {
        const char* name;
        bool symbolic;
        int level;
        std::vector<Event> events;
        QStringList shown;
        QStringList left;
    };
    const QString finished = Closed("Chart FS Finished.");
    const QString violated = Closed("Chart FS was violated by a HOT forbidden message!!!");
    const QString exhausted = Closed("Instance cannot be bound anymore.");
    const std::vector<Row> rows = {
        {"between the objects: the chart's own h to H1 completes the copy bound to H1", true,
         ForbiddenLevel::BetweenObjects,
         {{"Oven", "Lamp", "a"}, {"Lamp", "H1", "h"}, {"Lamp", "Oven", "z"}},
         {finished},
         {"FS:2:any but H1"}},
        {"between the objects: the copy kept for the other Heaters still takes H2", true,
         ForbiddenLevel::BetweenObjects,
         {{"Oven", "Lamp", "a"}, {"Lamp", "H1", "h"}, {"Lamp", "Oven", "z"}, {"Lamp", "H2", "h"},
          {"Lamp", "Oven", "z"}},
         {finished, exhausted, finished},
         {}},
        {"between the objects, a second activation", true, ForbiddenLevel::BetweenObjects,
         {{"Oven", "Lamp", "a"}, {"Lamp", "H1", "h"}, {"Lamp", "Oven", "z"}, {"Oven", "Lamp", "a"},
          {"Lamp", "H1", "h"}, {"Lamp", "Oven", "z"}},
         {finished, finished},
         {"FS:2:any but H1", "FS:2:any but H1"}},
        {"between the objects, concrete H1", false, ForbiddenLevel::BetweenObjects,
         {{"Oven", "Lamp", "a"}, {"Lamp", "H1", "h"}, {"Lamp", "Oven", "z"}},
         {finished},
         {}},
        {"this message: f to H1 violates the copy bound to H1 alone", true, ForbiddenLevel::ThisElement,
         {{"Oven", "Lamp", "a"}, {"Lamp", "H1", "h"}, {"Lamp", "H1", "f"}},
         {violated},
         {"FS:2:any but H1"}},
        {"this message: f to H2 violates the copy that still stands for H2", true, ForbiddenLevel::ThisElement,
         {{"Oven", "Lamp", "a"}, {"Lamp", "H1", "h"}, {"Lamp", "H2", "f"}},
         {violated},
         {"FS:2:H1"}},
        {"this message, concrete H1: f to H1", false, ForbiddenLevel::ThisElement,
         {{"Oven", "Lamp", "a"}, {"Lamp", "H1", "h"}, {"Lamp", "H1", "f"}},
         {violated},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        std::shared_ptr<repInstance> heater;
        auto fs = ChartWithPrechart(
            5, "FS", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
            [&](repLSC& c) {
                heater = Inst(c, row.symbolic ? "ID3001" : "ID2001");
                heater->SetSymbolic(row.symbolic);
                Label(c, m_lamp2, heater, "h");
                Label(c, m_lamp2, m_oven2, "z");
            });
        fs->SetIsStrict(false);
        InForbiddenArea(*fs, [&] {
            auto f = Label(*fs, m_lamp2, heater, "f");
            f->SetForbiddenScope(ForbiddenScope::Chart);
            f->SetForbiddenLevel(row.level);
            return f;
        });
        Participate(fs);

        Play(row.events);
        EXPECT_EQ(Texts(Shown()), Texts(row.shown));
        EXPECT_EQ(Texts(CopiesWith(*heater)), Texts(row.left));
    }
}

// Idle (tolerant): after the Oven's a to the Lamp, the Lamp sends h to a
// symbolic lifeline and then z to the Oven. A lifeline no object is left
// for, from the copy's start or once a copy split off took the last one,
// can never be bound: its copy closes rather than each activation leaving
// one more copy that can never go on. A class with objects is the control.
TEST_F(SymbolicLifelineTest, ACopyWhoseSymbolicLifelineNoObjectIsLeftForCloses)
{
    struct Row {
        const char* name;
        // The lifeline's class: the Heaters, or Fans, a class without objects.
        const char* classID;
        // The chart also has lifelines of H1 and H2 of their own.
        bool heatersOwnLifelines;
        std::vector<Event> events;
        QStringList shown;
        QStringList left;
    };
    const QString exhausted = Closed("Instance cannot be bound anymore.");
    const std::vector<Row> rows = {
        {"a class without objects", "ID3002", false,
         {{"Oven", "Lamp", "a"}, {"Oven", "Lamp", "a"}, {"Oven", "Lamp", "a"}},
         {exhausted, exhausted, exhausted},
         {}},
        {"every object of the class has a lifeline of its own", "ID3001", true,
         {{"Oven", "Lamp", "a"}, {"Oven", "Lamp", "a"}},
         {exhausted, exhausted},
         {}},
        {"a class with objects", "ID3001", false,
         {{"Oven", "Lamp", "a"}, {"Oven", "Lamp", "a"}},
         {},
         {"Idle:2:any", "Idle:2:any"}},
        {"the class's last object taken by a copy split off", "ID3001", false,
         {{"Oven", "Lamp", "a"}, {"Lamp", "H1", "h"}, {"Lamp", "H2", "h"}},
         {exhausted},
         {"Idle:2:H1", "Idle:2:H2"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Fresh();
        auto fans = std::make_shared<repClass>();
        fans->SetID("ID3002");
        fans->SetName("Fan");
        Singletons::Get<repRepository>().Application()->AddClass(fans);
        std::shared_ptr<repInstance> lifeline;
        auto idle = ChartWithPrechart(
            5, "Idle", [&](repLSC& c) { Label(c, m_oven2, m_lamp2, "a"); },
            [&](repLSC& c) {
                if (row.heatersOwnLifelines) {
                    Inst(c, "ID2001");
                    Inst(c, "ID2002");
                }
                lifeline = Inst(c, QString::fromLatin1(row.classID));
                lifeline->SetSymbolic(true);
                Label(c, m_lamp2, lifeline, "h");
                Label(c, m_lamp2, m_oven2, "z");
            });
        idle->SetIsStrict(false);
        Participate(idle);

        Play(row.events);
        EXPECT_EQ(Texts(Shown()), Texts(row.shown));
        EXPECT_EQ(Texts(CopiesWith(*lifeline)), Texts(row.left));
    }
}

} // namespace
} // namespace korrin::test
