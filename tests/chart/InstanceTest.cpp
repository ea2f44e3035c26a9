// Instances and the application model: objects, classes, abstract and
// external objects, forbidden objects of symbolic instances, and copies.
#include "ChartTestSupport.h"

#include "model/repInstLocation.h"
#include "model/repRepository.h"

#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"

#include <QDomDocument>
#include <QSignalSpy>

#include <algorithm>
#include <functional>

namespace korrin::test {
namespace {

class InstanceTest : public ChartFixture {
protected:
    void SetUp() override
    {
        ChartFixture::SetUp();
        auto app = Singletons::Get<repRepository>().Application();
        m_class = std::make_shared<repClass>();
        m_class->SetID("ID3001");
        m_class->SetName("Pump");
        app->AddClass(m_class);
        for (const char* id : {"ID2001", "ID2002"}) {
            auto object = std::make_shared<repInternalObject>();
            object->SetID(id);
            object->SetName(id);
            object->SetClass(m_class);
            app->AddIntObject(object);
            m_objects.push_back(object);
        }
        m_gui = std::make_shared<repGUIObject>();
        m_gui->SetID("ID1001");
        m_gui->SetClass(m_class);
        m_gui->SetIsExternal(true);
        app->AddGUIObject(m_gui);
        m_plain = std::make_shared<repGUIObject>();
        m_plain->SetID("ID1002");
        app->AddGUIObject(m_plain);
    }

    std::shared_ptr<repClass> m_class;
    std::vector<std::shared_ptr<repInternalObject>> m_objects;
    std::shared_ptr<repGUIObject> m_gui;
    std::shared_ptr<repGUIObject> m_plain;
};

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

TEST_F(InstanceTest, ACopyKeepsColumnFlagsLocationsAndForbiddenObjects)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID2001");
    auto symbolic = std::make_shared<repInstance>();
    symbolic->InitSelf(*chart, "ID2002");
    symbolic->SetSymbolic(true);
    symbolic->SetQuantification(repInstance::kUniversal);
    chart->AddInstance(symbolic, 0);
    symbolic->AddForbiddenObject(m_objects[0]);
    symbolic->SetExecMode(ExecMode::NextStep);
    auto message = Msg(*chart, a, symbolic);

    auto target = PlainChart();
    target->SetID("ID6002");
    auto copy = symbolic->Clone(*target);
    EXPECT_EQ(copy->IDText(), symbolic->IDText());
    EXPECT_EQ(copy->Position(), 2);
    EXPECT_TRUE(copy->Symbolic());
    EXPECT_EQ(copy->Quantification(), repInstance::kUniversal);
    EXPECT_EQ(copy->ForbiddenObjects(), 1);
    EXPECT_EQ(copy->ExecMode(), 0);
    EXPECT_EQ(copy->LSC(), target.get());
    ASSERT_EQ(copy->Locations(), symbolic->Locations());
    auto location = copy->Location(3);
    EXPECT_EQ(location->LocationKind(), repInstLocation::kElement);
    EXPECT_EQ(location->LSCElem(), nullptr);
    EXPECT_EQ(location->ElemID(), message->ID());
    EXPECT_EQ(location->DisplayOrder(), -1); // unresolved
    EXPECT_EQ(location->Instance(), copy);

    {
        repLSC::LoadingScope loading(*target);
        target->AddInstance(copy, 0);
        target->AddElement(message->Clone(*target), false);
    }
    copy->CompleteLoadingLocations(*target);
    EXPECT_EQ(location->LSCElem(), target->Element(1));
    EXPECT_EQ(location->DisplayOrder(), 1);
    EXPECT_EQ(std::make_shared<repInstance>()->Quantification(), repInstance::kExistential);
}

TEST_F(InstanceTest, ALocationReadsItsLineAndElementInPlaceOnlyWhileTheyLive)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID2001");
    auto target = PlainChart();
    target->SetID("ID6002");
    auto copy = a->Clone(*target);
    for (const auto& line : {a, copy}) {
        ASSERT_GT(line->Locations(), 0);
        for (int i = 1; i <= line->Locations(); ++i)
            EXPECT_EQ(line->Location(i)->InstancePtr(), line.get());
    }

    // A line gone answers nothing, even where a new line takes its place.
    auto loose = std::make_shared<repInstLocation>();
    auto line = std::make_shared<repInstance>();
    loose->SetInstance(line);
    EXPECT_EQ(loose->InstancePtr(), line.get());
    line.reset();
    EXPECT_EQ(loose->InstancePtr(), nullptr);
    EXPECT_EQ(loose->Instance(), nullptr);
    auto successor = std::make_shared<repInstance>();
    EXPECT_EQ(loose->InstancePtr(), nullptr);
    loose->SetInstance(successor);
    EXPECT_EQ(loose->InstancePtr(), successor.get());

    // Its element likewise.
    auto element = std::make_shared<repMessage>();
    loose->SetLSCElem(element);
    EXPECT_EQ(loose->LSCElemPtr(), element.get());
    element.reset();
    EXPECT_EQ(loose->LSCElemPtr(), nullptr);
    auto next = std::make_shared<repMessage>();
    EXPECT_EQ(loose->LSCElemPtr(), nullptr);
    loose->SetLSCElem(next);
    EXPECT_EQ(loose->LSCElemPtr(), next.get());
    loose->SetLSCElem(nullptr);
    EXPECT_EQ(loose->LSCElemPtr(), nullptr);
}

// A copied chart's lines know their locations' line without a weak link:
// whichever way a location leaves its line, it answers the line while the
// line lives and nothing once the line is gone.
TEST_F(InstanceTest, ACopiedLocationAnswersItsLineOnlyWhileTheLineLives)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID2001");
    auto b = Inst(*chart, "ID2002");
    auto message = Msg(*chart, a, b);
    const QString loaded = QStringLiteral("<Instance><ID>77</ID><AppObjID>ID2001</AppObjID><Position>1</Position>"
                                          "<InstanceLocations/></Instance>");
    const struct {
        const char* how;
        std::function<void(repInstance& line, repLSC& copy)> letGo;
    } ways[] = {
        {"kept when the line goes", [](repInstance&, repLSC&) {}},
        {"deleted from the line", [&](repInstance& line, repLSC& copy) {
             line.DeleteLocation(*copy.GetElemByID(message->ID()));
         }},
        {"replaced by default locations", [](repInstance& line, repLSC& copy) { line.InitSelf(copy, "ID2001"); }},
        {"replaced by loaded locations", [&](repInstance& line, repLSC& copy) {
             QDomDocument doc;
             ASSERT_TRUE(doc.setContent(loaded));
             ASSERT_EQ(line.LoadXML(doc.documentElement(), copy, ReadApp()), QString());
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        auto copy = chart->Clone("ID6010");
        auto line = copy->Instance(1);
        ASSERT_EQ(line->Locations(), a->Locations());
        std::vector<std::shared_ptr<repInstLocation>> kept;
        for (int i = 1; i <= line->Locations(); ++i)
            kept.push_back(line->Location(i));
        const auto onMessage = std::count_if(kept.begin(), kept.end(), [&](const auto& location) {
            return location->LSCElemPtr() == copy->GetElemByID(message->ID()).get();
        });
        ASSERT_EQ(onMessage, 1);
        way.letGo(*line, *copy);
        for (const auto& location : kept) {
            EXPECT_EQ(location->InstancePtr(), line.get());
            EXPECT_EQ(location->Instance(), line);
            EXPECT_EQ(location->ID(), line->ID() * 100 + location->Order());
        }
        copy.reset();
        line.reset();
        for (const auto& location : kept) {
            EXPECT_EQ(location->InstancePtr(), nullptr);
            EXPECT_EQ(location->Instance(), nullptr);
        }
    }
}

// An element's location is found through the line's index as long as the
// entry's location holds that very element; whenever it holds another (one
// of the same ID, one of another ID, none), the index is no longer taken at
// its word: the answer is the first location whose element has the ID,
// asked with the element alone or with its ID read already.
TEST_F(InstanceTest, AnElementsLocationFollowsEveryChangeOfTheLocationsElements)
{
    struct Scene {
        std::shared_ptr<repLSC> chart;
        std::shared_ptr<repInstance> line;
        std::shared_ptr<repMessage> m1, m2, m3;
        // Elements made by a change, kept alive while the scene is asked.
        std::vector<std::shared_ptr<repMessage>> made;
        std::shared_ptr<repMessage> Twin(const repMessage& of)
        {
            auto twin = std::make_shared<repMessage>();
            twin->SetID(of.ID());
            twin->SetDisplayOrder(of.DisplayOrder());
            made.push_back(twin);
            return twin;
        }
        std::shared_ptr<repInstLocation> At(const repMessage& m) const
        {
            for (int i = 1; i <= line->Locations(); ++i) {
                if (line->Location(i)->LSCElemPtr() == &m)
                    return line->Location(i);
            }
            return nullptr;
        }
    };
    struct Case {
        const char* name;
        // Changes the scene once every element was looked up (the index
        // stands); answers the element to ask for and the location expected
        // (null for none).
        std::function<std::pair<const repMessage*, std::shared_ptr<repInstLocation>>(Scene&)> change;
    };
    const Case cases[] = {
        {"nothing changed", [](Scene& s) { return std::make_pair(s.m2.get(), s.At(*s.m2)); }},
        {"the location holds another element of the ID: asked by either",
         [](Scene& s) {
             const auto at = s.At(*s.m2);
             at->SetLSCElem(s.Twin(*s.m2));
             return std::make_pair(s.m2.get(), at);
         }},
        {"the location holds another element of the ID: asked by it",
         [](Scene& s) {
             const auto at = s.At(*s.m2);
             auto twin = s.Twin(*s.m2);
             at->SetLSCElem(twin);
             return std::make_pair(twin.get(), at);
         }},
        {"the location holds an element of another ID",
         [](Scene& s) {
             s.At(*s.m2)->SetLSCElem(s.m1);
             return std::make_pair(s.m2.get(), std::shared_ptr<repInstLocation>());
         }},
        {"the location's element is gone",
         [](Scene& s) {
             s.At(*s.m2)->SetLSCElem(nullptr);
             return std::make_pair(s.m2.get(), std::shared_ptr<repInstLocation>());
         }},
        {"the element took another ID",
         [](Scene& s) {
             s.m2->SetID(s.m2->ID() + 1000);
             return std::make_pair(s.m2.get(), std::shared_ptr<repInstLocation>());
         }},
        {"an element of the ID asked where the location's element took another",
         [](Scene& s) {
             auto twin = s.Twin(*s.m2);
             s.m2->SetID(s.m2->ID() + 1000);
             return std::make_pair(twin.get(), std::shared_ptr<repInstLocation>());
         }},
        {"a later location holds the ID the indexed one no longer holds",
         [](Scene& s) {
             const auto later = s.At(*s.m3);
             auto twin = s.Twin(*s.m2);
             s.At(*s.m2)->SetLSCElem(s.m1);
             later->SetLSCElem(twin);
             return std::make_pair(twin.get(), later);
         }},
        {"an earlier location deleted (the index goes with it)",
         [](Scene& s) {
             s.line->DeleteLocation(*s.m1);
             return std::make_pair(s.m3.get(), s.At(*s.m3));
         }},
    };
    // Each way of asking meets the index the change left: a scene of its
    // own for each.
    using Ask = std::function<const std::shared_ptr<repInstLocation>&(const repInstance&, const repMessage&)>;
    const std::pair<const char*, Ask> ways[] = {
        {"with its ID", [](const repInstance& line, const repMessage& m) -> const std::shared_ptr<repInstLocation>& {
             return line.ElementLocationRef(m, m.ID());
         }},
        {"by the element", [](const repInstance& line, const repMessage& m) -> const std::shared_ptr<repInstLocation>& {
             return line.ElementLocationRef(m);
         }},
    };
    for (const Case& c : cases) {
        for (const auto& [way, ask] : ways) {
            SCOPED_TRACE(std::string(c.name) + ", asked " + way);
            Scene s;
            s.chart = PlainChart();
            s.line = Inst(*s.chart, "ID2001");
            s.m1 = Msg(*s.chart, s.line, s.line);
            s.m2 = Msg(*s.chart, s.line, s.line);
            s.m3 = Msg(*s.chart, s.line, s.line);
            for (const auto& m : {s.m1, s.m2, s.m3}) {
                ASSERT_NE(s.At(*m), nullptr);
                ASSERT_EQ(s.line->ElementLocationRef(*m), s.At(*m));
            }
            const auto [asked, expected] = c.change(s);
            EXPECT_EQ(ask(*s.line, *asked), expected);
            // Asked again, the answer stands.
            EXPECT_EQ(ask(*s.line, *asked), expected);
            EXPECT_EQ(s.line->GetElementLocation(*asked), expected);
        }
    }
}

// A line's stamp changes with every change of its locations or of their
// index, and only then; no two lines share one, a copy of a line included.
TEST_F(InstanceTest, ALinesStampChangesWithItsLocationsAndTheirIndexAlone)
{
    struct Scene {
        std::shared_ptr<repLSC> chart;
        std::shared_ptr<repInstance> line;
        std::shared_ptr<repInstance> otherLine;
        std::shared_ptr<repMessage> m1, m2;
    };
    struct Case {
        const char* name;
        // Readies the scene (after every element was looked up once), then
        // changes it.
        std::function<void(Scene&)> ready;
        std::function<void(Scene&)> change;
        bool changes;
    };
    const auto none = [](Scene&) {};
    const Case cases[] = {
        {"looked up again", none, [](Scene& s) { s.line->ElementLocationRef(*s.m2); }, false},
        {"the chart's other line takes a location", none,
         [this](Scene& s) { Msg(*s.chart, s.otherLine, s.otherLine); }, false},
        {"a location added", none, [this](Scene& s) { Msg(*s.chart, s.line, s.line); }, true},
        {"a location deleted", none, [](Scene& s) { s.line->DeleteLocation(*s.m1); }, true},
        {"the locations resolved again", none, [](Scene& s) { s.line->CompleteLoadingLocations(*s.chart); }, true},
        {"the index built", [](Scene& s) { s.line->CompleteLoadingLocations(*s.chart); },
         [](Scene& s) { s.line->ElementLocationRef(*s.m2); }, true},
        {"the index made again", [](Scene& s) { s.line->GetElementLocation(*s.m1)->SetLSCElem(nullptr); },
         [](Scene& s) { s.line->ElementLocationRef(*s.m1); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.chart = PlainChart();
        s.line = Inst(*s.chart, "ID2001");
        s.otherLine = Inst(*s.chart, "ID2002");
        s.m1 = Msg(*s.chart, s.line, s.line);
        s.m2 = Msg(*s.chart, s.line, s.line);
        s.line->ElementLocationRef(*s.m1);
        s.line->ElementLocationRef(*s.m2);
        c.ready(s);
        const unsigned long long before = s.line->LocationsStamp();
        c.change(s);
        EXPECT_EQ(s.line->LocationsStamp() != before, c.changes);
        EXPECT_NE(s.line->LocationsStamp(), s.otherLine->LocationsStamp());
        auto target = PlainChart();
        target->SetID("ID6002");
        EXPECT_NE(s.line->Clone(*target)->LocationsStamp(), s.line->LocationsStamp());
        // A line copied without its locations takes them as one more change,
        // alone or with the lines of its chart.
        const ElementsByID elements(*target);
        for (const bool alone : {true, false}) {
            auto copy = s.line->CloneLine(*target);
            const unsigned long long made = copy->LocationsStamp();
            if (alone) {
                copy->CompleteCopiedLocations(elements);
            } else {
                repInstance* const lines[] = {copy.get()};
                repInstance::CompleteCopiedLocations(lines, 1, elements);
            }
            EXPECT_EQ(copy->Locations(), s.line->Locations());
            EXPECT_NE(copy->LocationsStamp(), made);
            EXPECT_NE(copy->LocationsStamp(), s.line->LocationsStamp());
        }
    }
}

TEST_F(InstanceTest, AnInstanceLineHoldsAtMost500Locations)
{
    auto chart = PlainChart();
    auto inst = Inst(*chart, "ID2001");
    std::vector<std::shared_ptr<repMessage>> elements;
    for (int i = 1; inst->Locations() < repInstance::kMaxLocations; ++i) {
        auto m = std::make_shared<repMessage>();
        m->SetID(i + 1);
        m->SetDisplayOrder(i);
        ASSERT_TRUE(inst->AddLocation(m));
        elements.push_back(m);
    }
    auto extra = std::make_shared<repMessage>();
    extra->SetID(999);
    extra->SetDisplayOrder(1);
    EXPECT_FALSE(inst->AddLocation(extra));
    EXPECT_EQ(inst->Locations(), repInstance::kMaxLocations);
    EXPECT_EQ(inst->Location(repInstance::kMaxLocations)->LocationKind(), repInstLocation::kEnd);
    EXPECT_EQ(inst->Location(repInstance::kMaxLocations)->Order(), repInstance::kMaxLocations);
    EXPECT_TRUE(m_prompts->Last().text.contains("500 locations"));
}

} // namespace
} // namespace korrin::test
