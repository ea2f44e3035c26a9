// Instance lines: copies of a line, its locations and their index, the
// line's stamp and the number of locations a line holds.
#include "InstanceTestSupport.h"

#include "model/repInstLocation.h"
#include "model/repRepository.h"

#include "application/repApplication.h"

#include <QDomDocument>
#include <QSignalSpy>

#include <algorithm>
#include <functional>

namespace korrin::test {
namespace {

// Checks what an instance line does with its locations, the places where chart elements meet it. A
// copied line first knows its elements only by ID; a completing call then resolves the IDs against
// a chart's elements, which have to be there to be found. Locations refer to their line and
// element without keeping them alive, so some tests hold their messages themselves. Lookups by
// element build an index that later lookups reuse, and a stamp shows when the locations or the
// index changed. Copying keeps column, flags and forbidden objects but leaves the execution mode
// at 0.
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
    // Location 3 is the message: two locations of the line's own come before it and the end
    // location after it, four in all.
    auto location = copy->Location(3);
    EXPECT_EQ(location->LocationKind(), repInstLocation::kElement);
    EXPECT_EQ(location->LSCElem(), nullptr);
    EXPECT_EQ(location->ElemID(), message->ID());
    EXPECT_EQ(location->DisplayOrder(), -1); // unresolved
    EXPECT_EQ(location->Instance(), copy);

    {
        // Line and element go in under the loading scope, which closes before the locations are
        // resolved. The message's clone must carry the same ID, because the ID is what the
        // location is resolved by.
        repLSC::LoadingScope loading(*target);
        target->AddInstance(copy, 0);
        target->AddElement(message->Clone(*target), false);
    }
    copy->CompleteLoadingLocations(*target);
    // The location fetched before is the same object, now filled in.
    EXPECT_EQ(location->LSCElem(), target->Element(1));
    EXPECT_EQ(location->DisplayOrder(), 1);
    EXPECT_EQ(std::make_shared<repInstance>()->Quantification(), repInstance::kExistential);
}

// Dropping the last owner of a line or an element makes the location answer null. The successor
// may be placed at the freed address, so a location that kept a bare address could seem to have a
// line again; it has to stay null until it is set anew.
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
             // A failed assertion here ends only this lambda, not the test around it.
             ASSERT_TRUE(doc.setContent(loaded));
             ASSERT_EQ(line.LoadXML(doc.documentElement(), copy, ReadApp()), QString());
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        auto copy = chart->Clone("ID6010");
        auto line = copy->Instance(1);
        ASSERT_EQ(line->Locations(), a->Locations());
        // These references keep the locations alive after the line has let them go or is itself
        // gone.
        std::vector<std::shared_ptr<repInstLocation>> kept;
        for (int i = 1; i <= line->Locations(); ++i)
            kept.push_back(line->Location(i));
        // Before anything is let go, exactly one location has to hold the copied chart's own
        // message, found by the ID it shares with the source. Otherwise the deletion case would
        // have nothing to remove.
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
        // The chart and the local pointer both own the line, so both must be released before it
        // goes.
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
            // A different object with the same ID and display order, to tell identity from ID.
            auto twin = std::make_shared<repMessage>();
            twin->SetID(of.ID());
            twin->SetDisplayOrder(of.DisplayOrder());
            made.push_back(twin);
            return twin;
        }
        // Finds a location by the element's address, without the index, and so gives an
        // independent answer to compare with. It has to be asked before a change that takes the
        // element off its location.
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
             // Asked with the old m2, whose ID the twin shares: the location is still the answer
             // although it holds another object.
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
             // m1 now sits on two locations and m2 on none, so nothing matches m2's ID.
             return std::make_pair(s.m2.get(), std::shared_ptr<repInstLocation>());
         }},
        {"the location's element is gone",
         [](Scene& s) {
             s.At(*s.m2)->SetLSCElem(nullptr);
             return std::make_pair(s.m2.get(), std::shared_ptr<repInstLocation>());
         }},
        {"the element took another ID",
         [](Scene& s) {
             // The location still holds m2, but the index was made while m2 had its old ID, and no
             // location is expected. Adding 1000 keeps the new ID apart from the scene's other
             // elements.
             s.m2->SetID(s.m2->ID() + 1000);
             return std::make_pair(s.m2.get(), std::shared_ptr<repInstLocation>());
         }},
        {"an element of the ID asked where the location's element took another",
         [](Scene& s) {
             // The twin takes over the ID before m2 gives it up, so the question is for an ID that
             // no location's element has any longer.
             auto twin = s.Twin(*s.m2);
             s.m2->SetID(s.m2->ID() + 1000);
             return std::make_pair(twin.get(), std::shared_ptr<repInstLocation>());
         }},
        {"a later location holds the ID the indexed one no longer holds",
         [](Scene& s) {
             // Fetched first, since m3 is about to leave this location. The place indexed for m2
             // then holds m1, so the answer has to come from going through the locations.
             const auto later = s.At(*s.m3);
             auto twin = s.Twin(*s.m2);
             s.At(*s.m2)->SetLSCElem(s.m1);
             later->SetLSCElem(twin);
             return std::make_pair(twin.get(), later);
         }},
        {"an earlier location deleted (the index goes with it)",
         [](Scene& s) {
             // Deleting m1's location moves the later ones up by one, and m3 has to be found at
             // its new place.
             s.line->DeleteLocation(*s.m1);
             return std::make_pair(s.m3.get(), s.At(*s.m3));
         }},
    };
    // Each way of asking meets the index the change left: a scene of its
    // own for each.
    using Ask = std::function<const std::shared_ptr<repInstLocation>&(const repInstance&, const repMessage&)>;
    // The lambdas spell out their reference return type; without it they would return a copy, and
    // the reference that Ask hands on would refer to a temporary.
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
            // Looking up each element once builds the index that the change is to outdate; the
            // comparison also shows that it starts out right.
            for (const auto& m : {s.m1, s.m2, s.m3}) {
                ASSERT_NE(s.At(*m), nullptr);
                ASSERT_EQ(s.line->ElementLocationRef(*m), s.At(*m));
            }
            const auto [asked, expected] = c.change(s);
            EXPECT_EQ(ask(*s.line, *asked), expected);
            // Asked again, the answer stands.
            EXPECT_EQ(ask(*s.line, *asked), expected);
            // GetElementLocation has to agree with both ways of asking ElementLocationRef.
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
    // The last two cases are about the index alone. Resolving the locations drops the index, so
    // the next lookup builds it and the stamp changes. Taking an element off its location leaves
    // the index in place but outdated, and the lookup that notices this makes it anew.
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
        // Read after ready has run, so that only the change itself is measured.
        const unsigned long long before = s.line->LocationsStamp();
        c.change(s);
        EXPECT_EQ(s.line->LocationsStamp() != before, c.changes);
        EXPECT_NE(s.line->LocationsStamp(), s.otherLine->LocationsStamp());
        auto target = PlainChart();
        target->SetID("ID6002");
        // A clone gets a stamp of its own, though it takes over the original's locations.
        EXPECT_NE(s.line->Clone(*target)->LocationsStamp(), s.line->LocationsStamp());
        // A line copied without its locations takes them as one more change,
        // alone or with the lines of its chart.
        const ElementsByID elements(*target);
        for (const bool alone : {true, false}) {
            // CloneLine leaves the locations out and a completing call brings them in: for one
            // line through the member, for an array of lines and its length through the static
            // form. The target has no elements, yet the number of locations has to match the
            // original.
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
    // A new line has three locations, so 497 messages with IDs 2 to 498 fill it to 500. The
    // messages are stored because the locations would not keep them alive.
    for (int i = 1; inst->Locations() < repInstance::kMaxLocations; ++i) {
        auto m = std::make_shared<repMessage>();
        m->SetID(i + 1);
        m->SetDisplayOrder(i);
        ASSERT_TRUE(inst->AddLocation(m));
        elements.push_back(m);
    }
    auto extra = std::make_shared<repMessage>();
    // ID 999 is new to the line, so it is the limit that refuses this element.
    extra->SetID(999);
    extra->SetDisplayOrder(1);
    EXPECT_FALSE(inst->AddLocation(extra));
    EXPECT_EQ(inst->Locations(), repInstance::kMaxLocations);
    // The end location is still last, with order 500: the elements went in before it, and the
    // refused one shifted nothing.
    EXPECT_EQ(inst->Location(repInstance::kMaxLocations)->LocationKind(), repInstLocation::kEnd);
    EXPECT_EQ(inst->Location(repInstance::kMaxLocations)->Order(), repInstance::kMaxLocations);
    EXPECT_TRUE(m_prompts->Last().text.contains("500 locations"));
}

} // namespace
} // namespace korrin::test
