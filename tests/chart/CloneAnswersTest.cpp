// A chart's copy answers every question about its elements and lines as
// the chart itself does: the elements it finds by ID, the locations of each
// line in order (kind, order, temperature, element and line), the element
// each location is resolved to (what the copy's own lookup by ID finds),
// the location each line finds for an element, the lines at the ends of
// each element (a message's ends, a condition's and a construct's lines)
// and the constructs around each element. The same holds for a copy of
// the copy. The charts cover loops, if-then-else, conditions, symbolic
// lifelines, forbidden elements, elements out of ID order, elements
// sharing an ID, lines sharing an ID, lines out of their columns, a
// location whose element the chart does not hold, and charts of more
// elements than a copy reads in advance.
#include "PersistTestSupport.h"

#include "model/IForbidden.h"
#include "model/repCondition.h"
#include "model/repInstLocation.h"
#include "model/repMessage.h"
#include "model/repSubLSC.h"

#include <algorithm>
#include <functional>

namespace korrin::test {
namespace {

class CloneAnswersTest : public PersistFixture {
protected:
    // The first location along the line whose live element has the ID:
    // what a line's lookup of an element's location must answer.
    static std::shared_ptr<repInstLocation> Walk(const repInstance& line, int id)
    {
        for (int i = 1; i <= line.Locations(); ++i) {
            const auto location = line.Location(i);
            const auto held = location ? location->LSCElem() : nullptr;
            if (held && held->ID() == id)
                return location;
        }
        return nullptr;
    }

    // An element's place in its own chart: "kind:ID@display order", or "-"
    // for none.
    static std::string Named(const std::shared_ptr<ILSCElement>& element)
    {
        if (!element)
            return "-";
        return std::to_string(element->Kind()) + ":" + std::to_string(element->ID()) + "@"
            + std::to_string(element->DisplayOrder());
    }
    static std::string Named(const std::shared_ptr<repInstance>& line)
    {
        return line ? line->IDText().toStdString() + "#" + std::to_string(line->Position()) : "-";
    }

    // What the chart answers, written out so that a copy's answers compare
    // with the chart's.
    static std::vector<std::string> Answers(const repLSC& chart, const std::vector<int>& ids)
    {
        std::vector<std::string> out;
        for (const int id : ids) {
            out.push_back("element " + std::to_string(id) + ": " + Named(chart.GetElemByID(id)) + " forbidden "
                          + Named(chart.GetForbiddenByID(id)));
        }
        for (int c = 1; c <= chart.Instances(); ++c) {
            const auto line = chart.Instance(c);
            const std::string name = Named(line);
            for (int i = 1; i <= line->Locations(); ++i) {
                const auto location = line->Location(i);
                out.push_back(name + " location " + std::to_string(i) + ": kind "
                              + std::to_string(location->LocationKind()) + " order "
                              + std::to_string(location->Order()) + " temperature "
                              + std::to_string(location->Temperature()) + " element ID "
                              + std::to_string(location->ElemID()) + " at "
                              + std::to_string(location->DisplayOrder()) + " element " + Named(location->LSCElem())
                              + " line " + Named(location->Instance()) + " drawn as "
                              + std::to_string(location->ID()));
            }
            for (const int id : ids) {
                const auto element = chart.GetElemByID(id);
                if (!element)
                    continue;
                const auto found = line->GetElementLocation(*element);
                out.push_back(name + " finds " + std::to_string(id) + " at "
                              + (found ? std::to_string(found->Order()) : std::string("-")));
            }
        }
        for (const bool forbidden : {false, true}) {
            const int count = forbidden ? chart.Forbiddens() : chart.Elements();
            for (int d = 1; d <= count; ++d) {
                const auto element = forbidden ? chart.Forbidden(d) : chart.Element(d);
                std::string text = Named(element);
                if (!element) {
                    out.push_back(text);
                    continue;
                }
                text += " in " + Named(element->OwnerSubLSC());
                for (int p = 1; p <= element->Instances(); ++p)
                    text += " over " + Named(element->Instance(p));
                if (const auto* message = dynamic_cast<const repMessage*>(element.get()))
                    text += " from " + Named(message->FromInst()) + " to " + Named(message->ToInst());
                if (const auto* construct = dynamic_cast<const repSubLSC*>(element.get())) {
                    text += " ends at " + Named(construct->ChartEnd()) + " after "
                        + Named(construct->PrevBrotherLSC());
                }
                out.push_back(text);
            }
        }
        return out;
    }

    // Every element ID the chart holds (main and forbidden) and one that
    // none has.
    static std::vector<int> IDs(const repLSC& chart)
    {
        std::vector<int> ids{9999};
        for (int d = 1; d <= chart.Elements(); ++d) {
            if (const auto* element = chart.ElementPtr(d))
                ids.push_back(element->ID());
        }
        for (int d = 1; d <= chart.Forbiddens(); ++d) {
            if (const auto element = chart.Forbidden(d))
                ids.push_back(element->ID());
        }
        return ids;
    }

    // A message no chart holds, with an ID and a place in the order.
    static std::shared_ptr<repMessage> Loose(int id, int displayOrder)
    {
        auto message = std::make_shared<repMessage>();
        message->SetID(id);
        message->SetDisplayOrder(displayOrder);
        return message;
    }

    // A numbered chart of two lines with `count` messages between them at
    // its end.
    std::shared_ptr<repLSC> Messages(int count)
    {
        auto chart = NumberedChart(5);
        auto a = Inst(*chart, "ID1001");
        auto b = Inst(*chart, "ID1002");
        chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
        for (int i = 0; i < count; ++i)
            Msg(*chart, i % 2 ? a : b, i % 2 ? b : a, QStringLiteral("m%1").arg(i));
        return chart;
    }

    // The message at the display order.
    static repMessage& Message(const repLSC& chart, int displayOrder)
    {
        auto* message = dynamic_cast<repMessage*>(chart.ElementPtr(displayOrder));
        EXPECT_NE(message, nullptr) << displayOrder;
        return *message;
    }

    // A message recorded before the element at display order `before`: its
    // ID is the largest, its place early.
    std::shared_ptr<repMessage> Early(repLSC& chart, int before)
    {
        chart.Cursor()->SetPositionKind(clsCursor::kMainBefore);
        chart.Cursor()->SetDisplayOrder(before);
        auto message = Msg(chart, chart.Instance(chart.Instances()), chart.Instance(1), QStringLiteral("early"));
        chart.Cursor()->SetPositionKind(clsCursor::kMainEnd);
        return message;
    }

    // Each of the copy's locations is resolved to what the copy's lookup
    // by ID finds for the ID of the chart's location, and each of its lines
    // finds for every element (the chart's, the copy's and the kept loose
    // ones) the first location along it whose element has that ID.
    void ExpectResolved(const repLSC& chart, const repLSC& copy) const
    {
        std::vector<std::shared_ptr<ILSCElement>> elements = m_kept;
        for (const repLSC* each : {&chart, &copy}) {
            for (int d = 1; d <= each->Elements(); ++d)
                elements.push_back(each->Element(d));
        }
        ASSERT_EQ(copy.Instances(), chart.Instances());
        for (int c = 1; c <= chart.Instances(); ++c) {
            const auto line = chart.Instance(c);
            const auto copied = copy.Instance(c);
            ASSERT_EQ(copied->Locations(), line->Locations());
            for (int k = 1; k <= line->Locations(); ++k) {
                const auto location = copied->Location(k);
                EXPECT_EQ(location->Instance(), copied) << c << "/" << k;
                EXPECT_EQ(location->ElemID(), line->Location(k)->ElemID()) << c << "/" << k;
                if (location->LocationKind() == repInstLocation::kElement)
                    EXPECT_EQ(location->LSCElem(), copy.GetElemByID(line->Location(k)->ElemID())) << c << "/" << k;
                else
                    EXPECT_EQ(location->LSCElem(), nullptr) << c << "/" << k;
            }
            for (const auto& element : elements) {
                if (element) {
                    EXPECT_EQ(copied->GetElementLocation(*element), Walk(*copied, element->ID()))
                        << c << ": element " << element->ID();
                }
            }
        }
        // Each copied element's lines are the copy's lines found by the IDs
        // of the chart's element's lines (the last line of each ID; an
        // element takes a line of an ID once).
        const auto lineIDs = [](const ILSCElement& element) {
            std::vector<int> ids;
            for (int p = 1; p <= element.Instances(); ++p) {
                const auto line = element.Instance(p);
                const int id = line ? line->ID() : -1;
                if (std::find(ids.begin(), ids.end(), id) == ids.end() || element.Kind() == LSCKind::Message)
                    ids.push_back(id);
            }
            return ids;
        };
        for (const bool forbidden : {false, true}) {
            const int count = forbidden ? chart.Forbiddens() : chart.Elements();
            for (int d = 1; d <= count; ++d) {
                const auto element = forbidden ? chart.Forbidden(d) : chart.Element(d);
                const auto copied = forbidden ? copy.Forbidden(d) : copy.Element(d);
                ASSERT_EQ(!element, !copied) << d;
                if (!element)
                    continue;
                EXPECT_EQ(lineIDs(*copied), lineIDs(*element)) << (forbidden ? "forbidden " : "") << d;
                for (int p = 1; p <= copied->Instances(); ++p) {
                    if (const auto line = copied->Instance(p)) {
                        EXPECT_EQ(line, copy.GetInstanceByID(line->ID()))
                            << (forbidden ? "forbidden " : "") << d << ", line " << p;
                    }
                }
            }
        }
    }

    std::vector<std::shared_ptr<ILSCElement>> m_kept;
};

// Each copied location is resolved to what the copy's own lookup by ID
// finds, and each line finds for an element the first location along it
// whose element has the element's ID. Where every element has an ID of its
// own, that is the chart's own element at the same place, and the copy
// answers every question as the chart does.
TEST_F(CloneAnswersTest, ACopyAndACopyOfItAnswerAsTheChartDoes)
{
    struct Case {
        const char* name;
        // Every element has an ID of its own, and every location's element
        // is one the chart holds (or none).
        bool ownIDs;
        std::function<std::shared_ptr<repLSC>()> make;
    };
    const std::vector<Case> cases = {
        {"loops, if-then-else, conditions, a symbolic line and forbidden elements", true,
         [&] { return RichChart(); }},
        {"a line without elements", true,
         [&] {
             auto chart = RichChart();
             Inst(*chart, "ID1003");
             return chart;
         }},
        {"an element recorded before the others (display order and ID disagree)", true,
         [&] {
             auto chart = RichChart();
             Early(*chart, 4);
             return chart;
         }},
        {"a location whose element is gone", true,
         [&] {
             auto chart = Messages(3);
             auto gone = Loose(901, 4);
             chart->Instance(2)->AddLocation(gone);
             return chart;
         }},
        {"more elements than a copy reads in advance, in ID order", true, [&] { return Messages(70); }},
        {"more elements than a copy reads in advance, out of ID order", true,
         [&] {
             auto chart = Messages(70);
             Early(*chart, 10);
             return chart;
         }},
        {"lines whose columns are not their places", true,
         [&] {
             auto chart = RichChart();
             m_rich[1]->SetPosition(3);
             m_rich[2]->SetPosition(2);
             return chart;
         }},
        {"two lines share an ID", false,
         [&] {
             auto chart = RichChart();
             m_rich[2]->SetID(m_rich[1]->IDText());
             return chart;
         }},
        {"a later message shares an earlier one's ID on the same lines", false,
         [&] {
             auto chart = Messages(4);
             Message(*chart, 5).SetID(chart->Element(3)->ID());
             return chart;
         }},
        {"a later message shares an earlier one's ID, out of ID order", false,
         [&] {
             auto chart = Messages(4);
             auto early = Early(*chart, 3);
             Message(*chart, 6).SetID(early->ID());
             return chart;
         }},
        // A copy marks the IDs below 256 as it reads them to find shared
        // ones; the IDs at the edges of that range, and past it, are
        // checked alike.
        {"out of ID order, two sharing the largest ID a copy marks", false,
         [&] {
             auto chart = Messages(4);
             auto early = Early(*chart, 3);
             early->SetID(255);
             Message(*chart, 6).SetID(255);
             return chart;
         }},
        {"out of ID order, two sharing an ID past those a copy marks", false,
         [&] {
             auto chart = Messages(4);
             auto early = Early(*chart, 3);
             early->SetID(300);
             Message(*chart, 6).SetID(300);
             return chart;
         }},
        {"out of ID order, IDs 64 apart among those a copy marks", true,
         [&] {
             auto chart = Messages(4);
             auto early = Early(*chart, 3);
             early->SetID(130);
             Message(*chart, 6).SetID(194);
             return chart;
         }},
        {"out of ID order, IDs 256 apart, one past those a copy marks", true,
         [&] {
             auto chart = Messages(4);
             auto early = Early(*chart, 3);
             early->SetID(200);
             Message(*chart, 6).SetID(456);
             return chart;
         }},
        {"a construct shares an earlier message's ID", false,
         [&] {
             auto chart = RichChart();
             m_loop->SetID(chart->Element(m_loop->DisplayOrder() - 1)->ID());
             return chart;
         }},
        {"a location of an element the chart does not hold", false,
         [&] {
             auto chart = Messages(3);
             auto loose = Loose(900, 4);
             m_kept.push_back(loose);
             chart->Instance(1)->AddLocation(loose);
             return chart;
         }},
        {"more elements than a copy reads in advance, two sharing an ID", false,
         [&] {
             auto chart = Messages(70);
             Message(*chart, 40).SetID(chart->Element(20)->ID());
             return chart;
         }},
        {"more elements than a copy reads in advance, out of ID order, two sharing an ID", false,
         [&] {
             auto chart = Messages(70);
             auto early = Early(*chart, 10);
             Message(*chart, 50).SetID(early->ID());
             return chart;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto chart = c.make();
        ASSERT_TRUE(chart);
        const auto ids = IDs(*chart);
        const auto expected = Answers(*chart, ids);
        auto copy = chart->Clone(QStringLiteral("ID6701"));
        ASSERT_TRUE(copy);
        ExpectResolved(*chart, *copy);
        if (c.ownIDs) {
            EXPECT_EQ(Answers(*copy, ids), expected);
        }
        const auto copyAnswers = Answers(*copy, ids);
        auto copyOfCopy = copy->Clone(QStringLiteral("ID6702"));
        ASSERT_TRUE(copyOfCopy);
        ExpectResolved(*copy, *copyOfCopy);
        // The copy of the copy answers as the copy, also once the copy is
        // gone.
        EXPECT_EQ(Answers(*copyOfCopy, ids), copyAnswers);
        copy.reset();
        EXPECT_EQ(Answers(*copyOfCopy, ids), copyAnswers);
        if (c.ownIDs) {
            EXPECT_EQ(Answers(*copyOfCopy, ids), expected);
        }
        m_kept.clear();
    }
}

TEST_F(CloneAnswersTest, ACopysLocationsLastWhileAnyIsHeldAndKnowTheirLineOnlyWhileItLives)
{
    // The locations of all of a copy's lines may share their room: a
    // location held after its line is gone knows no line, while a line held
    // after its chart is gone still knows its own.
    struct Case {
        const char* name;
        int keptLocationLine; // the column of the line whose location is held
        int keptLine;         // the column of the line held
    };
    for (const Case& c : {Case{"a location of the first line, the last line held", 1, 4},
                          Case{"a location of the last line, the first line held", 4, 1},
                          Case{"a location of a line that is itself held", 2, 2}}) {
        SCOPED_TRACE(c.name);
        auto chart = RichChart();
        auto copy = chart->Clone(QStringLiteral("ID6701"));
        ASSERT_TRUE(copy);
        ASSERT_GE(copy->Instances(), std::max(c.keptLocationLine, c.keptLine));
        const auto location = copy->Instance(c.keptLocationLine)->Location(2);
        auto line = copy->Instance(c.keptLine);
        const int order = location->Order();
        const int kind = location->LocationKind();
        const int temperature = location->Temperature();
        std::vector<std::pair<int, int>> lineLocations;
        for (int i = 1; i <= line->Locations(); ++i)
            lineLocations.emplace_back(line->Location(i)->LocationKind(), line->Location(i)->Order());
        copy.reset();
        EXPECT_EQ(location->Order(), order);
        EXPECT_EQ(location->LocationKind(), kind);
        EXPECT_EQ(location->Temperature(), temperature);
        EXPECT_EQ(location->Instance(), c.keptLocationLine == c.keptLine ? line : nullptr);
        ASSERT_EQ(line->Locations(), static_cast<int>(lineLocations.size()));
        for (int i = 1; i <= line->Locations(); ++i) {
            EXPECT_EQ(line->Location(i)->Instance(), line) << i;
            EXPECT_EQ(std::make_pair(line->Location(i)->LocationKind(), line->Location(i)->Order()),
                      lineLocations[static_cast<std::size_t>(i - 1)])
                << i;
        }
        // Once the held line goes too, the location knows no line.
        line.reset();
        EXPECT_EQ(location->Order(), order);
        EXPECT_EQ(location->LocationKind(), kind);
        EXPECT_EQ(location->Instance(), nullptr);
    }
}

// Every part of a copy (its lines, messages, conditions and constructs)
// names the copy as its chart, never the chart it was copied from (nor that
// chart's source, for a copy of a copy), and names no chart once the copy
// is gone while the part is held.
TEST_F(CloneAnswersTest, ACopysPartsNameTheCopyAsTheirChartOnlyWhileItLives)
{
    struct Case {
        const char* name;
        bool copyOfCopy;
    };
    const auto chartOf = [](const ILSCElement& element) -> const repLSC* {
        if (const auto* message = dynamic_cast<const repMessage*>(&element))
            return message->RootLSC();
        if (const auto* condition = dynamic_cast<const repCondition*>(&element))
            return condition->RootLSC();
        return static_cast<const repSubLSC&>(element).RootLSC();
    };
    for (const Case& c : {Case{"a copy", false}, Case{"a copy of a copy", true}}) {
        SCOPED_TRACE(c.name);
        auto chart = RichChart();
        auto first = chart->Clone(QStringLiteral("ID6702"));
        ASSERT_TRUE(first);
        auto copy = c.copyOfCopy ? first->Clone(QStringLiteral("ID6703")) : first;
        ASSERT_TRUE(copy);
        std::vector<std::shared_ptr<repInstance>> lines;
        for (int i = 1; i <= copy->Instances(); ++i) {
            lines.push_back(copy->Instance(i));
            EXPECT_EQ(lines.back()->LSC(), copy.get()) << i;
        }
        std::vector<std::shared_ptr<ILSCElement>> parts;
        int messages = 0, conditions = 0, constructs = 0;
        for (int d = 1; d <= copy->Elements(); ++d) {
            auto element = copy->Element(d);
            if (!element)
                continue;
            if (dynamic_cast<const repMessage*>(element.get()))
                ++messages;
            else if (dynamic_cast<const repCondition*>(element.get()))
                ++conditions;
            else if (dynamic_cast<const repSubLSC*>(element.get()))
                ++constructs;
            else
                continue;
            EXPECT_EQ(chartOf(*element), copy.get()) << d;
            parts.push_back(std::move(element));
        }
        ASSERT_FALSE(lines.empty());
        ASSERT_GT(messages, 0);
        ASSERT_GT(conditions, 0);
        ASSERT_GT(constructs, 0);
        copy.reset();
        if (!c.copyOfCopy)
            first.reset();
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i]->LSC(), nullptr) << i;
        for (std::size_t i = 0; i < parts.size(); ++i)
            EXPECT_EQ(chartOf(*parts[i]), nullptr) << i;
    }
}

// Every link of a copy's element to a construct names the copy's own
// construct of that ID, never the chart's, which has the same ID and
// answers every question alike: an element's owner, a forbidden element's
// subchart, an else's if-then and an end marker's construct. The same
// holds for a copy of the copy; the links are weak.
TEST_F(CloneAnswersTest, ACopysLinksToConstructsNameTheCopysOwnConstructs)
{
    auto chart = RichChart();
    auto copy = chart->Clone(QStringLiteral("ID6702"));
    ASSERT_TRUE(copy);
    auto copyOfCopy = copy->Clone(QStringLiteral("ID6703"));
    ASSERT_TRUE(copyOfCopy);
    struct Case {
        const char* name;
        const repLSC* from;
        const repLSC* to;
    };
    for (const Case& c : {Case{"copy", chart.get(), copy.get()}, Case{"copy of the copy", copy.get(), copyOfCopy.get()}}) {
        SCOPED_TRACE(c.name);
        int links = 0;
        const auto check = [&](const std::shared_ptr<repSubLSC>& source, const std::shared_ptr<repSubLSC>& copied,
                               const std::string& what) {
            SCOPED_TRACE(what);
            if (!source) {
                EXPECT_FALSE(copied);
                return;
            }
            ++links;
            ASSERT_TRUE(copied);
            EXPECT_NE(copied, source);
            EXPECT_EQ(copied, c.to->GetSubLSCByID(source->ID()));
            EXPECT_EQ(copied->RootLSC(), c.to);
        };
        for (const bool forbidden : {false, true}) {
            const int count = forbidden ? c.from->Forbiddens() : c.from->Elements();
            for (int d = 1; d <= count; ++d) {
                const auto source = forbidden ? c.from->Forbidden(d) : c.from->Element(d);
                const auto copied = forbidden ? c.to->Forbidden(d) : c.to->Element(d);
                ASSERT_EQ(!source, !copied) << d;
                if (!source)
                    continue;
                const std::string at = (forbidden ? "forbidden " : "element ") + std::to_string(d);
                check(source->OwnerSubLSC(), copied->OwnerSubLSC(), at + " owner");
                const auto* sourceForbidden = dynamic_cast<const IForbidden*>(source.get());
                const auto* copiedForbidden = dynamic_cast<const IForbidden*>(copied.get());
                ASSERT_EQ(!sourceForbidden, !copiedForbidden) << at;
                if (sourceForbidden)
                    check(sourceForbidden->ForbiddenSubchart(), copiedForbidden->ForbiddenSubchart(), at + " subchart");
                const auto sourceConstruct = std::dynamic_pointer_cast<repSubLSC>(source);
                const auto copiedConstruct = std::dynamic_pointer_cast<repSubLSC>(copied);
                ASSERT_EQ(!sourceConstruct, !copiedConstruct) << at;
                if (sourceConstruct) {
                    check(sourceConstruct->PrevBrotherLSC(), copiedConstruct->PrevBrotherLSC(), at + " brother");
                    ASSERT_TRUE(copiedConstruct->ChartEnd());
                    check(sourceConstruct, copiedConstruct->ChartEnd()->OwnerSubLSC(), at + " end");
                }
            }
        }
        // The loop's and the nested loop's contents, the if-then's, the
        // else's and its nested loop, the forbidden message's subchart, the
        // else's brother and the four ends.
        EXPECT_GE(links, 12);
    }
    // A link of the copy of the copy is weak: it names its construct while
    // the construct is held, and nothing once it is gone.
    auto construct = copyOfCopy->GetSubLSCByID(m_loop->ID());
    ASSERT_TRUE(construct);
    const auto end = construct->ChartEnd();
    ASSERT_TRUE(end);
    copyOfCopy.reset();
    copy.reset();
    EXPECT_EQ(end->OwnerSubLSC(), construct);
    construct.reset();
    EXPECT_EQ(end->OwnerSubLSC(), nullptr);
}

} // namespace
} // namespace korrin::test
