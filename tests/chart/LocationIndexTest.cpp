// An instance finds the location of an element through an index kept as its
// line changes: after every kind of change (a location added in the middle
// or at the end of a growing line, one deleted, the line's default
// locations made again, a line loaded and resolved, one element's location
// read twice, a clone resolved, elements sharing an ID) the
// index answers what a walk along the line answers, for every element the
// chart holds, for elements of another chart with the same IDs, and for an
// element whose object is gone.
#include "ChartTestSupport.h"

#include "model/repInstLocation.h"

#include <QDomDocument>

#include <functional>

namespace korrin::test {
namespace {

class LocationIndexTest : public ChartFixture {
protected:
    // What the index must answer: the first location along the line whose
    // live element has the element's ID.
    static std::shared_ptr<repInstLocation> Walk(const repInstance& instance, const ILSCElement& element)
    {
        for (int i = 1; i <= instance.Locations(); ++i) {
            const auto location = instance.Location(i);
            const auto held = location ? location->LSCElem() : nullptr;
            if (held && held->ID() == element.ID())
                return location;
        }
        return nullptr;
    }
    // Every element of the chart (and the extra ones) is found on every
    // line of the chart as the walk finds it.
    static void ExpectIndexAgrees(const repLSC& chart, const std::vector<std::shared_ptr<ILSCElement>>& extra,
                                  const char* step)
    {
        std::vector<std::shared_ptr<ILSCElement>> elements = extra;
        for (int e = 1; e <= chart.Elements(); ++e)
            elements.push_back(chart.Element(e));
        for (int i = 1; i <= chart.Instances(); ++i) {
            const auto instance = chart.Instance(i);
            for (const auto& element : elements) {
                if (!element)
                    continue;
                EXPECT_EQ(instance->GetElementLocation(*element), Walk(*instance, *element))
                    << step << ": instance " << i << ", element " << element->ID();
            }
        }
    }
    // A message that no chart holds, with an ID and a place in the order.
    static std::shared_ptr<repMessage> Loose(int id, int displayOrder)
    {
        auto message = std::make_shared<repMessage>();
        message->SetID(id);
        message->SetDisplayOrder(displayOrder);
        return message;
    }
};

TEST_F(LocationIndexTest, TheIndexAnswersAsTheWalkAfterEveryChangeOfALine)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto m1 = Msg(*chart, a, b);
    auto m2 = Msg(*chart, b, a);
    // Asked once, so that the changes below meet a built index.
    ExpectIndexAgrees(*chart, {}, "built");
    ASSERT_NE(a->GetElementLocation(*m2), nullptr);

    // A message recorded before the others: its locations go in the
    // middle of both lines.
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    chart->Cursor()->SetDisplayOrder(m1->DisplayOrder());
    auto m0 = Msg(*chart, a, a);
    EXPECT_EQ(a->GetElementLocation(*m0), a->Location(3));
    ExpectIndexAgrees(*chart, {}, "inserted in the middle");

    // A deleted location is no longer found; adding it again finds the
    // new one.
    const auto old = a->GetElementLocation(*m1);
    a->DeleteLocation(*m1);
    EXPECT_EQ(a->GetElementLocation(*m1), nullptr);
    ExpectIndexAgrees(*chart, {}, "deleted");
    ASSERT_TRUE(a->AddLocation(m1));
    EXPECT_NE(a->GetElementLocation(*m1), nullptr);
    EXPECT_NE(a->GetElementLocation(*m1), old);
    ExpectIndexAgrees(*chart, {}, "added again");

    // The line's default locations made again: none of the old elements
    // is found.
    b->InitSelf(*chart, "ID1002");
    EXPECT_EQ(b->GetElementLocation(*m1), nullptr);
    EXPECT_EQ(b->GetElementLocation(*m2), nullptr);
    ExpectIndexAgrees(*chart, {}, "default locations");
}

TEST_F(LocationIndexTest, AGrowingLineAppendsAndFindsEveryNewElement)
{
    auto chart = PlainChart();
    chart->MakeGrowing();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    std::vector<std::shared_ptr<repMessage>> played;
    for (int i = 0; i < 40; ++i) {
        played.push_back(i % 2 ? Msg(*chart, a, b) : Msg(*chart, b, a));
        // Each new element is found on both lines right after it is added.
        EXPECT_EQ(a->GetElementLocation(*played.back()), Walk(*a, *played.back()));
        EXPECT_EQ(b->GetElementLocation(*played.back()), Walk(*b, *played.back()));
        ASSERT_NE(a->GetElementLocation(*played.back()), nullptr);
    }
    ExpectIndexAgrees(*chart, {}, "grown");
}

TEST_F(LocationIndexTest, ElementsOfAnotherChartAreFoundByIDAndAResolvedCloneAnswersForItsOwn)
{
    auto chart = NumberedChart(1);
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto m1 = Msg(*chart, a, b);
    auto m2 = Msg(*chart, b, a);
    ExpectIndexAgrees(*chart, {}, "original");

    auto clone = chart->Clone(QStringLiteral("ID6701"));
    ASSERT_TRUE(clone);
    const auto copyOfA = clone->GetInstanceByAppObjID(QStringLiteral("ID1001"));
    ASSERT_TRUE(copyOfA);
    // The clone's line finds the original's elements by their IDs, at its
    // own locations.
    const auto found = copyOfA->GetElementLocation(*m1);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Instance(), copyOfA);
    EXPECT_EQ(found->LSCElem(), clone->GetElemByID(m1->ID()));
    ExpectIndexAgrees(*clone, {m1, m2}, "clone");
    // The original's lines still answer with their own locations.
    EXPECT_EQ(a->GetElementLocation(*m1)->Instance(), a);
}

TEST_F(LocationIndexTest, ACloneResolvesEachLocationAsTheChartFindsItsElementByID)
{
    // A clone looks for each location's element first where the chart's
    // own location has it: that shortcut must answer as the lookup by ID
    // does whether or not two elements share an ID.
    for (const bool shared : {true, false}) {
        SCOPED_TRACE(shared ? "an element shares an earlier one's ID" : "every element has an ID of its own");
        auto chart = NumberedChart(1);
        auto a = Inst(*chart, "ID1001");
        auto b = Inst(*chart, "ID1002");
        auto m1 = Msg(*chart, a, b);
        auto m2 = Msg(*chart, b, a);
        // A message recorded before the others: display order and ID disagree.
        chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart->Cursor()->SetDisplayOrder(m1->DisplayOrder());
        auto m0 = Msg(*chart, a, b);
        ASSERT_LT(m0->DisplayOrder(), m1->DisplayOrder());
        ASSERT_GT(m0->ID(), m1->ID());
        // A location of an element the chart does not hold, and (in the
        // first round) a later element that shares an earlier one's ID: the
        // copy's lines find, for each ID, what the copy's own lookup by ID
        // finds (nothing, and the first in display order).
        const auto loose = Loose(900, m2->DisplayOrder());
        ASSERT_TRUE(a->AddLocation(loose));
        if (shared)
            m2->SetID(m1->ID());

        auto clone = chart->Clone(QStringLiteral("ID6701"));
        ASSERT_TRUE(clone);
        ASSERT_EQ(clone->Instances(), chart->Instances());
        int unresolved = 0;
        for (int i = 1; i <= chart->Instances(); ++i) {
            const auto line = chart->Instance(i);
            const auto copy = clone->Instance(i);
            ASSERT_EQ(copy->Locations(), line->Locations());
            for (int k = 1; k <= line->Locations(); ++k) {
                const auto location = copy->Location(k);
                EXPECT_EQ(location->Instance(), copy) << i << "/" << k;
                EXPECT_EQ(location->Order(), line->Location(k)->Order()) << i << "/" << k;
                EXPECT_EQ(location->ElemID(), line->Location(k)->ElemID()) << i << "/" << k;
                if (location->LocationKind() != repInstLocation::kElement)
                    continue;
                EXPECT_EQ(location->LSCElem(), clone->GetElemByID(line->Location(k)->ElemID())) << i << "/" << k;
                if (!location->LSCElem())
                    ++unresolved;
            }
        }
        EXPECT_EQ(unresolved, 1);
        ExpectIndexAgrees(*clone, {m0, m1, m2, loose}, "clone");

        // The copied locations last while any of them is held, whatever
        // becomes of their line and chart.
        const auto kept = clone->Instance(1)->Location(2);
        const int order = kept->Order();
        const int kind = kept->LocationKind();
        clone->Instance(1)->DeleteLocation(*m0);
        clone.reset();
        EXPECT_EQ(kept->Order(), order);
        EXPECT_EQ(kept->LocationKind(), kind);
        EXPECT_EQ(kept->Instance(), nullptr);
    }
}

TEST_F(LocationIndexTest, ALoadedLineIsFoundOnceItsLocationsAreResolved)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto m1 = Msg(*chart, a, b);
    auto m2 = Msg(*chart, b, a);
    ExpectIndexAgrees(*chart, {}, "before saving");

    // The line read back into the same instance: its locations stay
    // unresolved until the chart resolves them.
    QDomDocument doc;
    const QDomElement saved = a->SaveXML(doc);
    EXPECT_NE(a->GetElementLocation(*m1), nullptr);
    ASSERT_EQ(a->LoadXML(saved, *chart, ReadApp()), QString());
    EXPECT_EQ(a->GetElementLocation(*m1), nullptr);
    ExpectIndexAgrees(*chart, {}, "loaded");
    a->CompleteLoadingLocations(*chart);
    ASSERT_NE(a->GetElementLocation(*m1), nullptr);
    EXPECT_EQ(a->GetElementLocation(*m1)->LSCElem(), m1);
    EXPECT_NE(a->GetElementLocation(*m2), nullptr);
    ExpectIndexAgrees(*chart, {}, "resolved");
}

TEST_F(LocationIndexTest, ALineWithTwoLocationsOfOneElementAnswersWithTheFirstAlongIt)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto m1 = Msg(*chart, a, b);
    auto m2 = Msg(*chart, b, a);
    ASSERT_LT(m1->ID(), m2->ID());

    // The line read back with the later message's location written once
    // more before the earlier one's: the index, ordered by ID, must still
    // answer with the first of the two along the line.
    QDomDocument doc;
    const QDomElement saved = a->SaveXML(doc);
    QDomElement list = saved.firstChildElement(QStringLiteral("InstanceLocations"));
    QDomElement first;
    QDomElement second;
    for (QDomElement location = list.firstChildElement(); !location.isNull();
         location = location.nextSiblingElement()) {
        const int id = location.firstChildElement(QStringLiteral("LSCElemID")).text().toInt();
        if (id == m1->ID())
            first = location;
        else if (id == m2->ID())
            second = location;
    }
    ASSERT_FALSE(first.isNull());
    ASSERT_FALSE(second.isNull());
    QDomNode twice = list.insertBefore(second.cloneNode(true), first);
    ASSERT_FALSE(twice.isNull());
    ASSERT_EQ(a->LoadXML(saved, *chart, ReadApp()), QString());
    a->CompleteLoadingLocations(*chart);

    const auto found = a->GetElementLocation(*m2);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found, Walk(*a, *m2));
    const auto along = [&](const std::shared_ptr<repInstLocation>& location) {
        for (int i = 1; i <= a->Locations(); ++i) {
            if (a->Location(i) == location)
                return i;
        }
        return 0;
    };
    EXPECT_LT(along(found), along(a->GetElementLocation(*m1)));
    ExpectIndexAgrees(*chart, {}, "twice");
}

TEST_F(LocationIndexTest, ALocationWhoseElementIsGoneNoLongerAnswersAndANewOneWithItsIDDoes)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto gone = Loose(500, 5);
    ASSERT_TRUE(a->AddLocation(gone));
    const auto probe = Loose(500, 5);
    ASSERT_NE(a->GetElementLocation(*probe), nullptr);
    gone.reset();
    EXPECT_EQ(a->GetElementLocation(*probe), nullptr);
    EXPECT_EQ(Walk(*a, *probe), nullptr);
    // Another element with the same ID gets a location of its own, which
    // answers.
    auto again = Loose(500, 6);
    ASSERT_TRUE(a->AddLocation(again));
    ASSERT_NE(a->GetElementLocation(*probe), nullptr);
    EXPECT_EQ(a->GetElementLocation(*probe)->LSCElem(), again);
    EXPECT_EQ(a->GetElementLocation(*probe), Walk(*a, *probe));
}

} // namespace
} // namespace korrin::test
