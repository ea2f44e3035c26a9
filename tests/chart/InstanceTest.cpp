// Instances and the application model: objects, classes, abstract and
// external objects, forbidden objects of symbolic instances, and the
// lookups of instances by ID and object.
#include "InstanceTestSupport.h"

#include "model/repRepository.h"

#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"

#include <QSignalSpy>

#include <algorithm>
#include <functional>

namespace korrin::test {
namespace {

TEST_F(InstanceTest, AnInstanceFindsItsObjectAndClass)
{
    auto chart = PlainChart();
    auto pump = Inst(*chart, "ID2001");
    auto panel = Inst(*chart, "ID1001");
    auto plain = Inst(*chart, "ID1002");
    auto user = Inst(*chart, "ID0001");
    auto missing = Inst(*chart, "ID1077");

    EXPECT_EQ(pump->AppObject(), m_objects[0]);
    EXPECT_EQ(pump->ObjectClass(), m_class);
    EXPECT_EQ(user->AppObject()->strName(), "User");
    EXPECT_EQ(missing->AppObject(), nullptr);
    EXPECT_EQ(plain->ObjectClass(), nullptr);
    EXPECT_TRUE(panel->IsExternal());
    EXPECT_FALSE(pump->IsExternal());
    panel->SetSymbolic(true);
    EXPECT_FALSE(panel->IsExternal()); // a class is never external

    EXPECT_TRUE(pump->SupportMenuOption(MenuOption::SymbolicAndExact));
    EXPECT_FALSE(plain->SupportMenuOption(MenuOption::SymbolicAndExact));
    EXPECT_TRUE(plain->SupportMenuOption(MenuOption::Delete));
    EXPECT_FALSE(plain->SupportMenuOption(MenuOption::ColdAndHot));
    EXPECT_EQ(pump->GrpKind(), GrpKind::Instance);
    EXPECT_EQ(pump->DisplayOrder(), pump->Position());
    EXPECT_EQ(pump->ID(), pump->IDText().toInt());
}

// Two instances have the same ID when their ID texts agree, whatever the
// texts read as numbers: the numbers tell apart only texts that differ.
TEST_F(InstanceTest, TwoInstancesHaveTheSameIDOnlyWhenTheirTextsAgree)
{
    struct Row {
        const char* name;
        const char* a;
        const char* b;
        bool same;
    };
    const std::vector<Row> rows = {
        {"equal numbers", "12", "12", true},
        {"different numbers", "7", "8", false},
        {"one number, two texts", "7", "07", false},
        {"a sign makes another text", "+7", "7", false},
        {"texts that are not numbers", "A", "B", false},
        {"equal texts that are not numbers", "Lamp", "Lamp", true},
        {"no text and zero", "", "0", false},
        {"no texts", "", "", true},
        {"a number and a text of the same reading", "0", "x", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto a = std::make_shared<repInstance>();
        const auto b = std::make_shared<repInstance>();
        a->SetID(QString::fromLatin1(row.a));
        b->SetID(QString::fromLatin1(row.b));
        EXPECT_EQ(a->SameIDText(*b), row.same);
        EXPECT_EQ(b->SameIDText(*a), row.same);
        EXPECT_TRUE(a->SameIDText(*a));
        // A text set again takes its number with it.
        b->SetID(QString::fromLatin1(row.a));
        EXPECT_TRUE(a->SameIDText(*b));
        a->SetID(QStringLiteral("99"));
        EXPECT_EQ(a->SameIDText(*b), QString::fromLatin1(row.a) == QStringLiteral("99"));
    }
}

// The chart finds its instances by object, and the application its objects
// by ID, through indexes: each lookup must follow every change made since
// the last one (an instance's object or kind, an object's ID, instances and
// objects added and removed), the last match still winning.
TEST_F(InstanceTest, LookupsByIDFollowEveryChange)
{
    auto chart = PlainChart();
    auto pump = Inst(*chart, "ID2001");
    auto plain = Inst(*chart, "ID1002");
    EXPECT_EQ(chart->GetInstanceByAppObjID("ID2001"), pump);
    EXPECT_FALSE(chart->HasSymbolicInstances());

    pump->SetAppObjectID("ID2002");
    EXPECT_EQ(chart->GetInstanceByAppObjID("ID2001"), nullptr);
    EXPECT_EQ(chart->GetInstanceByAppObjID("ID2002"), pump);
    pump->SetSymbolic(true);
    EXPECT_EQ(chart->GetInstanceByAppObjID("ID2002"), nullptr);
    EXPECT_TRUE(chart->HasSymbolicInstances());
    pump->SetSymbolic(false);
    EXPECT_FALSE(chart->HasSymbolicInstances());

    EXPECT_EQ(Inst(*chart, "ID1002"), nullptr); // one concrete instance per object
    EXPECT_EQ(chart->GetInstanceByAppObjID("ID1002"), plain);
    chart->DeleteInstance(*plain);
    EXPECT_EQ(chart->GetInstanceByAppObjID("ID1002"), nullptr);
    const auto again = Inst(*chart, "ID1002");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(chart->GetInstanceByAppObjID("ID1002"), again);

    repApplication& app = *Singletons::Get<repRepository>().Application();
    EXPECT_EQ(app.GetAppObjectByID("ID2002"), m_objects[1]);
    m_objects[1]->SetID("ID2009");
    EXPECT_EQ(app.GetIntObjectByID("ID2002"), nullptr);
    EXPECT_EQ(app.GetAppObjectByID("ID2009"), m_objects[1]);
    auto twin = std::make_shared<repGUIObject>();
    twin->SetID("ID1002");
    app.AddGUIObject(twin);
    EXPECT_EQ(app.GetGuiObjectByID("ID1002"), twin);
    m_objects[0]->SetID("ID2002");
    EXPECT_EQ(app.GetIntObjectByID("ID2002"), m_objects[0]);
    EXPECT_TRUE(app.DeleteIntObj(*m_objects[0]));
    EXPECT_EQ(app.GetIntObjectByID("ID2002"), nullptr);
    EXPECT_EQ(app.GetIntObjectByID("ID2009"), m_objects[1]);
}

// The chart remembers the last texts it was asked for; asked again with the
// very same text objects, it must still follow every change in between.
TEST_F(InstanceTest, LookupsWithTheSameTextsFollowEveryChange)
{
    auto chart = PlainChart();
    auto pump = Inst(*chart, "ID2001");
    const QString first = QStringLiteral("ID2001");
    const QString second = QString::fromLatin1("ID2002");
    const QString third = QString::fromLatin1("ID1002");
    std::shared_ptr<repInstance> plain;
    struct Change {
        const char* name;
        std::function<void()> make;
        const repInstance* byFirst;
        std::function<const repInstance*()> bySecond;
        std::function<const repInstance*()> byThird;
    };
    auto none = []() -> const repInstance* { return nullptr; };
    const Change changes[] = {
        {"as made", [] {}, pump.get(), none, none},
        {"its object changed", [&] { pump->SetAppObjectID(second); }, nullptr, [&] { return pump.get(); }, none},
        {"made symbolic", [&] { pump->SetSymbolic(true); }, nullptr, none, none},
        {"concrete again", [&] { pump->SetSymbolic(false); }, nullptr, [&] { return pump.get(); }, none},
        {"another instance added", [&] { plain = Inst(*chart, "ID1002"); }, nullptr, [&] { return pump.get(); },
         [&] { return plain.get(); }},
        {"that instance deleted", [&] { chart->DeleteInstance(*plain); }, nullptr, [&] { return pump.get(); }, none},
        {"back to its first object", [&] { pump->SetAppObjectID(first); }, pump.get(), none, none},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.make();
        // Twice each in a row, so the second answer comes from what was
        // remembered.
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_EQ(chart->GetInstanceByAppObjID(first).get(), c.byFirst);
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_EQ(chart->GetInstanceByAppObjID(second).get(), c.bySecond());
        for (int twice = 0; twice < 2; ++twice)
            EXPECT_EQ(chart->GetInstanceByAppObjID(third).get(), c.byThird());
        // The lookup that takes no share answers the same, from what was
        // remembered too.
        EXPECT_EQ(chart->ConcreteInstanceOf(first), c.byFirst);
        EXPECT_EQ(chart->ConcreteInstanceOf(second), c.bySecond());
        EXPECT_EQ(chart->ConcreteInstanceOf(third), c.byThird());
    }
}

// A small chart asked again and again for the same objects answers from
// what it found before; a lifeline it shares with another chart tells only
// its own chart of a change, so each answer must still be the one a search
// of the lifelines as they stand gives, whichever chart a line names.
TEST_F(InstanceTest, RepeatedLookupsFollowChangesOfLinesOwnedElsewhere)
{
    const QString first = QStringLiteral("ID2001");
    const QString second = QString::fromLatin1("ID2002");
    const QString third = QString::fromLatin1("ID1002");
    auto owner = PlainChart();
    auto chart = PlainChart();
    auto shared = Inst(*owner, "ID2001");
    auto own = Inst(*chart, "ID1002");
    ASSERT_TRUE(chart->AddInstance(shared, 0));
    ASSERT_EQ(shared->LSC(), owner.get());
    // What a search of the chart's lifelines as they stand finds: the last
    // concrete one for the object.
    auto searched = [&](const QString& id) -> const repInstance* {
        const repInstance* found = nullptr;
        for (int i = 1; i <= chart->Instances(); ++i) {
            const repInstance* each = chart->InstancePtr(i);
            if (each && !each->Symbolic() && each->AppObjectIDText() == id)
                found = each;
        }
        return found;
    };
    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"as made", [] {}},
        {"the shared line's object changed", [&] { shared->SetAppObjectID(second); }},
        {"the shared line made symbolic", [&] { shared->SetSymbolic(true); }},
        {"the shared line concrete again", [&] { shared->SetSymbolic(false); }},
        {"the own line's object changed", [&] { own->SetAppObjectID(first); }},
        {"the shared line back to its first object", [&] { shared->SetAppObjectID(first); }},
        {"the own line made symbolic", [&] { own->SetSymbolic(true); }},
        {"the shared line deleted", [&] { chart->DeleteInstance(*shared); }},
        {"the own line concrete again", [&] { own->SetSymbolic(false); }},
        {"the own line's object back", [&] { own->SetAppObjectID(third); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.make();
        // Three times each, so the later answers come from what was kept.
        for (const QString& id : {first, second, third}) {
            for (int again = 0; again < 3; ++again) {
                EXPECT_EQ(chart->ConcreteInstanceOf(id), searched(id)) << id.toStdString();
                EXPECT_EQ(chart->GetInstanceByAppObjID(id).get(), searched(id)) << id.toStdString();
            }
        }
    }
}

// Small charts are searched directly, larger ones through the index: both
// answer alike, and follow each change.
TEST_F(InstanceTest, LookupsByObjectAgreeForChartsOfEverySize)
{
    for (const int size : {1, 3, 8, 9, 12}) {
        SCOPED_TRACE(size);
        auto chart = PlainChart();
        std::vector<std::shared_ptr<repInstance>> lines;
        auto idOf = [](int n) { return QStringLiteral("ID%1").arg(1100 + n); };
        for (int n = 1; n <= size; ++n)
            lines.push_back(Inst(*chart, idOf(n)));
        auto expectFound = [&](const QString& id, const std::shared_ptr<repInstance>& expected) {
            // A text of its own storage, and the same text asked again.
            const QString asked = QString::fromLatin1(id.toLatin1());
            for (int twice = 0; twice < 2; ++twice) {
                EXPECT_EQ(chart->GetInstanceByAppObjID(asked), expected) << id.toStdString();
                EXPECT_EQ(chart->ConcreteInstanceOf(asked), expected.get()) << id.toStdString();
            }
        };
        for (int n = 1; n <= size; ++n)
            expectFound(idOf(n), lines[static_cast<std::size_t>(n - 1)]);
        expectFound(idOf(size + 1), nullptr);
        const auto last = lines.back();
        last->SetAppObjectID(idOf(50));
        expectFound(idOf(size), nullptr);
        expectFound(idOf(50), last);
        last->SetSymbolic(true);
        expectFound(idOf(50), nullptr);
        last->SetSymbolic(false);
        expectFound(idOf(50), last);
        if (size > 1) {
            chart->DeleteInstance(*lines.front());
            expectFound(idOf(1), nullptr);
            expectFound(idOf(50), last);
        }
    }
}

// An instance keeps the object the application gave for its ID; every
// change that could make the application answer otherwise must show in the
// next answer, asked twice in a row so the second comes from what was kept.
TEST_F(InstanceTest, AnInstanceKeepsItsObjectOnlyWhileTheApplicationAnswersTheSame)
{
    auto chart = PlainChart();
    auto panel = Inst(*chart, "ID1001");
    repApplication& app = *Singletons::Get<repRepository>().Application();
    std::shared_ptr<repGUIObject> twin;
    struct Change {
        const char* name;
        std::function<void()> make;
        std::function<std::shared_ptr<IAppObject>()> object;
        bool external;
    };
    const Change changes[] = {
        {"as made", [] {}, [&] { return m_gui; }, true},
        {"its flag cleared", [&] { m_gui->SetIsExternal(false); }, [&] { return m_gui; }, false},
        {"its flag set again", [&] { m_gui->SetIsExternal(true); }, [&] { return m_gui; }, true},
        {"a later object with the ID added",
         [&] {
             twin = std::make_shared<repGUIObject>();
             twin->SetID("ID1001");
             app.AddGUIObject(twin);
         },
         [&] { return twin; }, false},
        {"that object's ID changed", [&] { twin->SetID("ID1009"); }, [&] { return m_gui; }, true},
        {"the instance names an internal object", [&] { panel->SetAppObjectID("ID2002"); },
         [&] { return m_objects[1]; }, false},
        {"that object's ID changed too", [&] { m_objects[1]->SetID("ID2008"); }, [] { return nullptr; }, false},
        {"the instance names the Clock", [&] { panel->SetAppObjectID("ID0003"); },
         [] { return Singletons::Get<repRepository>().Clock(); }, true},
        {"made symbolic", [&] { panel->SetSymbolic(true); },
         [] { return Singletons::Get<repRepository>().Clock(); }, false},
        {"a symbolic instance of a GUI object", [&] { panel->SetAppObjectID("ID1001"); }, [&] { return m_gui; },
         false},
        {"concrete again", [&] { panel->SetSymbolic(false); }, [&] { return m_gui; }, true},
        {"the object removed by a reload", [&] { app.ClearApplication(); }, [] { return nullptr; }, false},
        {"an object with the ID added after the reload",
         [&] {
             twin = std::make_shared<repGUIObject>();
             twin->SetID("ID1001");
             twin->SetIsExternal(true);
             app.AddGUIObject(twin);
         },
         [&] { return twin; }, true},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.make();
        for (int twice = 0; twice < 2; ++twice) {
            EXPECT_EQ(panel->AppObject(), c.object());
            EXPECT_EQ(panel->IsExternal(), c.external);
        }
    }
    // A copy names the same object, and follows the next change by itself.
    auto copy = chart->Clone("copy");
    const auto copied = copy->GetInstanceByAppObjID("ID1001");
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->AppObject(), twin);
    twin->SetID("ID1007");
    EXPECT_EQ(copied->AppObject(), nullptr);
    EXPECT_FALSE(copied->IsExternal());
}

// A fresh repository brings a fresh application: nothing kept from the
// previous one answers.
TEST_F(InstanceTest, AKeptObjectDoesNotOutliveItsRepository)
{
    auto chart = PlainChart();
    auto panel = Inst(*chart, "ID1001");
    ASSERT_EQ(panel->AppObject(), m_gui);
    Singletons::Release();
    EXPECT_EQ(panel->AppObject(), nullptr);
    EXPECT_FALSE(panel->IsExternal());
    auto fresh = std::make_shared<repGUIObject>();
    fresh->SetID("ID1001");
    Singletons::Get<repRepository>().Application()->AddGUIObject(fresh);
    EXPECT_EQ(panel->AppObject(), fresh);
}

TEST_F(InstanceTest, AbstractWhenItsInternalObjectContainsOthers)
{
    auto chart = PlainChart();
    auto container = Inst(*chart, "ID2001");
    EXPECT_FALSE(container->IsAbstract());
    auto child = std::make_shared<repInternalObject>();
    child->SetID("ID2003");
    m_objects[0]->AddIntObject(child, false);
    EXPECT_TRUE(container->IsAbstract());
    EXPECT_FALSE(Inst(*chart, "ID1001")->IsAbstract());
}

TEST_F(InstanceTest, SymbolicInstancesByClass)
{
    auto chart = PlainChart();
    Inst(*chart, "ID2001");
    EXPECT_TRUE(chart->GetInstancesByClassID("ID3001").empty());
    std::vector<std::shared_ptr<repInstance>> symbolic;
    for (const char* id : {"ID2001", "ID1002", "ID2002"}) {
        auto inst = std::make_shared<repInstance>();
        inst->InitSelf(*chart, id);
        inst->SetSymbolic(true);
        chart->AddInstance(inst, 0);
        symbolic.push_back(inst);
    }
    auto found = chart->GetInstancesByClassID("ID3001");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], symbolic[0]);
    EXPECT_EQ(found[1], symbolic[2]);
    EXPECT_TRUE(chart->GetInstancesByClassID("ID3002").empty());
}

TEST_F(InstanceTest, TotallyForbiddenOnceNoObjectOfTheClassIsLeft)
{
    auto chart = PlainChart();
    auto exact = Inst(*chart, "ID2001");
    EXPECT_FALSE(exact->IsTotallyForbidden());

    auto symbolic = std::make_shared<repInstance>();
    symbolic->InitSelf(*chart, "ID2001");
    symbolic->SetSymbolic(true);
    chart->AddInstance(symbolic, 0);
    EXPECT_FALSE(symbolic->IsTotallyForbidden()); // ID2002 and ID1001 are left

    QSignalSpy updated(chart.get(), &repLSC::LSCUpdated);
    symbolic->AddForbiddenObject(m_objects[1]);
    symbolic->AddForbiddenObject(m_objects[1]);
    EXPECT_EQ(symbolic->ForbiddenObjects(), 1);
    EXPECT_EQ(updated.count(), 1);
    EXPECT_EQ(symbolic->ForbiddenObject(1), m_objects[1]);
    EXPECT_EQ(symbolic->ForbiddenObject(2), nullptr);
    EXPECT_FALSE(symbolic->IsTotallyForbidden()); // the GUI object ID1001 is left

    Inst(*chart, "ID1001");
    EXPECT_TRUE(symbolic->IsTotallyForbidden());

    symbolic->ClearForbiddenObjects();
    EXPECT_EQ(symbolic->ForbiddenObjects(), 0);
    EXPECT_FALSE(symbolic->IsTotallyForbidden());
}

TEST_F(InstanceTest, SymbolicModeGoesThroughTheHandler)
{
    auto chart = PlainChart();
    auto inst = Inst(*chart, "ID2001");
    repInstance* asked = nullptr;
    ChartHooks::Get().SymbolizeInstance = [&asked](repInstance& i) { asked = &i; };

    inst->SetIsSymbolic(true);
    EXPECT_EQ(asked, inst.get());
    EXPECT_FALSE(inst->IsSymbolic()); // until the handler finishes
    inst->SymbolizeFinished(false);
    EXPECT_FALSE(inst->IsSymbolic());
    inst->SymbolizeFinished(true);
    EXPECT_TRUE(inst->IsSymbolic());

    inst->AddForbiddenObject(m_objects[1]);
    inst->SetIsSymbolic(false);
    EXPECT_FALSE(inst->IsSymbolic());
    EXPECT_EQ(inst->ForbiddenObjects(), 0);
}

} // namespace
} // namespace korrin::test
