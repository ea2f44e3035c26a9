// Default assumptions: the assumption and its file element, the
// specification's list of them, and a chart's link with the conditions it
// affects.
#include "ChartTestSupport.h"

#include "model/clsAssumptionList.h"
#include "model/clsLSCAssumption.h"
#include "model/repAssumption.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"

#include "XmlUtil.h"

#include <QDomDocument>

namespace korrin::test {
namespace {

// Exercises default assumptions at three levels: one assumption and its XML element, a list of
// them with its limit and lookup rules, and the link by which a chart uses one. The static helpers
// build assumptions with predictable IDs, reach the repository's shared list and convert between
// XML text and objects, so expected results can be compared as strings. Cond records a condition
// in a chart, and the last test uses it to see which conditions a link affects. Tests that go
// through SpecList change state held by the repository singleton, and the count checks need that
// list to be empty at the start.
class AssumptionTest : public ChartFixture {
protected:
    // The number fixes both the ID and the fallback name: 3 gives ID11003 and "Assumption3". An
    // empty name counts as no name, so this helper cannot build an assumption with an empty one.
    // Two calls with the same number give separate objects that share an ID, which the duplicate
    // and delete checks depend on.
    static std::shared_ptr<repAssumption> Assumption(int n, const QString& name = QString())
    {
        auto assumption = std::make_shared<repAssumption>();
        assumption->SetID(repRepository::RepIndex(elem_type::kAssumption, n));
        assumption->SetName(name.isEmpty() ? QStringLiteral("Assumption%1").arg(n) : name);
        return assumption;
    }

    // Returns a reference to the live list, not a copy, so what a test adds here is what later
    // lookups through the specification see.
    static clsAssumptionList& SpecList()
    {
        return Singletons::Get<repRepository>().Specification()->DefaultAssumptions();
    }

    // Works for anything with a SaveXML that takes a document, here both a single assumption and a
    // whole list. The element is turned into text while the local document still exists, and only
    // the string leaves the function.
    template <typename T>
    static std::string Written(const T& item)
    {
        QDomDocument doc;
        return xml::ElementText(item.SaveXML(doc)).toStdString();
    }

    // A value is returned, so the check has to be EXPECT; the ASSERT macros compile only in
    // functions returning void. Malformed text therefore marks the test as failed but still hands
    // an element back. QDomElement is a reference-counted handle, so the element outlives the
    // local document.
    static QDomElement Parse(const QString& text)
    {
        auto loaded = xml::LoadText(text);
        EXPECT_TRUE(loaded.ok()) << loaded.error.toStdString();
        return loaded.document.documentElement();
    }

    // A condition recorded at the cursor (inside the construct being
    // recorded, if any), or appended to the forbidden list.
    std::shared_ptr<repCondition> Cond(repLSC& chart, bool useAssumption, bool forbidden = false)
    {
        auto condition = std::make_shared<repCondition>();
        condition->SetID(chart.GetNewElemID());
        condition->SetRootLSC(&chart);
        condition->SetUseAssumption(useAssumption);
        // Forbidden conditions are numbered within their own list, one past the current count, so
        // the first gets 1. The count must be read before AddForbidden changes it. This branch
        // returns early and never touches the main order or an open construct.
        if (forbidden) {
            condition->SetForbidden(true);
            condition->SetDisplayOrder(chart.Forbiddens() + 1);
            condition->SetPosition(chart.Forbiddens() + 1);
            EXPECT_TRUE(chart.AddForbidden(condition, true));
            return condition;
        }
        condition->SetDisplayOrder(chart.GetNextDisplayOrder());
        condition->SetPosition(chart.GetNextPosition(LSCKind::Condition));
        // With nested constructs open, the one begun last becomes the owner, and it is enlarged by
        // one to take in the new condition.
        if (!m_recording.empty()) {
            condition->SetOwnerSubLSC(m_recording.back());
            m_recording.back()->EnlargeSubLSC(1);
        }
        EXPECT_TRUE(chart.AddElement(condition, true));
        return condition;
    }
};

TEST_F(AssumptionTest, AnAssumptionHasAnEmptyExpressionAndALabel)
{
    auto assumption = Assumption(3);
    EXPECT_EQ(assumption->Label(), "Default Assumption: Assumption3");
    ASSERT_TRUE(assumption->Expression());
    EXPECT_EQ(assumption->Expression()->Sections(), 0);
}

TEST_F(AssumptionTest, TheFileElementRoundTripsAndRenumbersSections)
{
    const QString text =
        "<DefaultAssumption><ID>ID11004</ID><Name>Oven cold</Name><Expression><ID>0</ID><CondSections>"
        "<CondSection><ID>5</ID><SectionKind>3</SectionKind><strValue>a</strValue><RHSKind>1</RHSKind></CondSection>"
        "<CondSection><ID>9</ID><SectionKind>3</SectionKind><strValue>b</strValue><RHSKind>1</RHSKind></CondSection>"
        "</CondSections></Expression></DefaultAssumption>";
    repAssumption read;
    // LoadXML reports through its return value: an empty string means success, anything else is
    // the error text.
    ASSERT_EQ(read.LoadXML(Parse(text), ReadApp()), "");
    EXPECT_EQ(read.ID(), "ID11004");
    EXPECT_EQ(read.Name(), "Oven cold");
    ASSERT_EQ(read.Expression()->Sections(), 2);
    // Sections are counted from 1, and reading replaces the file's IDs with that position: 5
    // becomes 1 and 9 becomes 2.
    EXPECT_EQ(read.Expression()->Section(1)->ID(), 1);
    EXPECT_EQ(read.Expression()->Section(2)->ID(), 2);
    // The replacements match whole ID tags, so the assumption's own ID11004 is untouched.
    // Everything else must come back exactly as it was read, element order included.
    EXPECT_EQ(Written(read), QString(text).replace("<ID>5</ID>", "<ID>1</ID>").replace("<ID>9</ID>", "<ID>2</ID>")
                                 .toStdString());

    // Variables have no chart to resolve against: a variable section keeps
    // the IDs it was read with.
    const QString variables =
        "<DefaultAssumption><ID>ID11005</ID><Name>V</Name><Expression><ID>0</ID><CondSections>"
        "<CondSection><ID>1</ID><SectionKind>2</SectionKind><Operator>1</Operator><strValue>x</strValue>"
        "<RHSKind>3</RHSKind><LHSVarID>3</LHSVarID><RHSVarID>4</RHSVarID></CondSection>"
        "</CondSections></Expression></DefaultAssumption>";
    repAssumption withVariables;
    ASSERT_EQ(withVariables.LoadXML(Parse(variables), ReadApp()), "");
    // The only section already has ID 1, so renumbering changes nothing and the output must equal
    // the input, with variable IDs 3 and 4 intact.
    EXPECT_EQ(Written(withVariables), variables.toStdString());

    // A new assumption writes its empty expression in the same order.
    EXPECT_EQ(Written(*Assumption(2)), "<DefaultAssumption><ID>ID11002</ID><Name>Assumption2</Name>"
                                       "<Expression><ID>0</ID><CondSections/></Expression></DefaultAssumption>");
}

TEST_F(AssumptionTest, AnElementLackingAValueIsRefusedAndChangesNothing)
{
    const char* rows[] = {
        // (A missing ID would be taken from the expression's, the first
        // descendant of that name.)
        "<DefaultAssumption><Name>N</Name></DefaultAssumption>",
        "<DefaultAssumption><ID>ID11001</ID><Expression><ID>0</ID><CondSections/></Expression></DefaultAssumption>",
        "<DefaultAssumption><ID>ID11001</ID><Name>N</Name></DefaultAssumption>",
    };
    for (const char* text : rows) {
        auto assumption = Assumption(7);
        // Keeps the pointer so the check below can tell that the very same expression object is
        // still in place, not an equal or empty replacement.
        auto expression = assumption->Expression();
        EXPECT_FALSE(assumption->LoadXML(Parse(text), ReadApp()).isEmpty()) << text;
        EXPECT_EQ(assumption->ID(), "ID11007") << text;
        EXPECT_EQ(assumption->Name(), "Assumption7") << text;
        EXPECT_EQ(assumption->Expression(), expression) << text;
    }
}

TEST_F(AssumptionTest, TheSpecificationsListAddsFindsDeletesAndRefusesAtTwenty)
{
    clsAssumptionList& list = SpecList();
    auto first = Assumption(1);
    auto twin = Assumption(1, "Twin");
    auto third = Assumption(3);
    // An ID already in the list is no reason for refusal: first and twin both carry ID11001 and
    // both are added.
    ASSERT_TRUE(list.AddAssumption(first));
    ASSERT_TRUE(list.AddAssumption(twin));
    ASSERT_TRUE(list.AddAssumption(third));
    EXPECT_EQ(list.Assumptions(), 3);
    // Positions run from 1 to the count, so with three entries both 0 and 4 give null.
    EXPECT_EQ(list.Assumption(0), nullptr);
    EXPECT_EQ(list.Assumption(4), nullptr);
    // The last one with the ID wins a lookup; deleting takes the first.
    EXPECT_EQ(list.GetAssumptionByID("ID11001"), twin);
    // The lookup is case-sensitive.
    EXPECT_EQ(list.GetAssumptionByID("id11001"), nullptr);
    // The argument is a new object that was never added, so the match is made by ID and not by
    // identity. Of the two entries with ID11001 the earlier goes, and the rest move up one place.
    list.DeleteAssumption(*Assumption(1));
    ASSERT_EQ(list.Assumptions(), 2);
    EXPECT_EQ(list.Assumption(1), twin);
    EXPECT_EQ(list.Assumption(2), third);
    // Deleting an ID that the list does not hold changes nothing.
    list.DeleteAssumption(*Assumption(9));
    EXPECT_EQ(list.Assumptions(), 2);

    // Two entries remain, so this adds 18 more, numbered 10 to 27, to reach the limit of 20.
    for (int n = 10; list.Assumptions() < clsAssumptionList::kMaxAssumptions; ++n)
        ASSERT_TRUE(list.AddAssumption(Assumption(n)));
    EXPECT_FALSE(list.AddAssumption(Assumption(99)));
    EXPECT_EQ(list.Assumptions(), clsAssumptionList::kMaxAssumptions);
    // Exactly one prompt shows that only the refused add spoke to the user; the earlier adds,
    // failed lookups and unmatched delete were silent.
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().text, "The specification cannot hold more than 20 default assumptions.");
}

TEST_F(AssumptionTest, TheListReadsAllOrNothingAndWritesInOrder)
{
    clsAssumptionList list;
    EXPECT_EQ(Written(list), "<DefaultAssumptions/>");
    list.AddAssumption(Assumption(1));

    const QString good = "<DefaultAssumptions>" + QString::fromStdString(Written(*Assumption(4)))
        + "<!-- kept out -->" + QString::fromStdString(Written(*Assumption(2))) + "</DefaultAssumptions>";
    // Loading appends to what the list already holds and skips the XML comment. The result is 1,
    // 4, 2: file order, not sorted by ID.
    ASSERT_EQ(list.LoadXML(Parse(good), ReadApp()), "");
    ASSERT_EQ(list.Assumptions(), 3);
    EXPECT_EQ(list.Assumption(2)->ID(), "ID11004");
    EXPECT_EQ(list.Assumption(3)->ID(), "ID11002");
    EXPECT_EQ(Written(list), "<DefaultAssumptions>" + Written(*Assumption(1)) + Written(*Assumption(4))
                                 + Written(*Assumption(2)) + "</DefaultAssumptions>");

    // One bad child: nothing is added.
    const QString bad = "<DefaultAssumptions>" + QString::fromStdString(Written(*Assumption(5)))
        + "<DefaultAssumption><ID>ID11006</ID></DefaultAssumption></DefaultAssumptions>";
    // The first child is valid and the second lacks a name and an expression. An unchanged count
    // of 3 proves that the valid one was not kept either.
    EXPECT_FALSE(list.LoadXML(Parse(bad), ReadApp()).isEmpty());
    EXPECT_EQ(list.Assumptions(), 3);

    // More than the list can hold: refused whole.
    QString many = "<DefaultAssumptions>";
    // Three held plus 18 read makes 21, one over the limit; 17 would just have fitted.
    for (int n = 1; n <= 18; ++n)
        many += QString::fromStdString(Written(*Assumption(20 + n)));
    many += "</DefaultAssumptions>";
    EXPECT_EQ(list.LoadXML(Parse(many), ReadApp()), "The specification cannot hold more than 20 default assumptions.");
    EXPECT_EQ(list.Assumptions(), 3);
    list.Clear();
    EXPECT_EQ(list.Assumptions(), 0);
}

TEST_F(AssumptionTest, ALinkIsMadeOnlyForAnAssumptionTheSpecificationHolds)
{
    auto chart = PlainChart();
    auto older = Assumption(2, "Older");
    auto newer = Assumption(2, "Newer");
    SpecList().AddAssumption(older);
    SpecList().AddAssumption(newer);

    auto link = clsLSCAssumption::ForID(*chart, "ID11002", SpecList());
    ASSERT_TRUE(link);
    EXPECT_EQ(link->LSC(), chart.get());
    // With two entries sharing an ID, the link takes the later one, following the list's lookup
    // rule.
    EXPECT_EQ(link->Assumption(), newer);
    EXPECT_EQ(chart->DefaultAssumption(), nullptr); // the chart is not changed

    // An ID that names no assumption gives no link, so a chart never holds
    // a link without its assumption.
    EXPECT_EQ(clsLSCAssumption::ForID(*chart, "ID11009", SpecList()), nullptr);
    EXPECT_EQ(clsLSCAssumption::ForID(*chart, "", SpecList()), nullptr);

    // The same among the assumptions of a specification being read.
    clsAssumptionList reading;
    auto other = Assumption(9);
    reading.AddAssumption(other);
    EXPECT_EQ(clsLSCAssumption::ForID(*chart, "ID11009", reading)->Assumption(), other);
    EXPECT_EQ(clsLSCAssumption::ForID(*chart, "ID11002", reading), nullptr);

    // The link's back-link clears when the chart goes.
    auto shortLived = PlainChart();
    auto orphan = clsLSCAssumption::ForID(*shortLived, "ID11002", SpecList());
    // The link is held separately and survives the chart. It must then report no chart and no
    // conditions instead of following a dangling pointer.
    shortLived.reset();
    EXPECT_EQ(orphan->LSC(), nullptr);
    EXPECT_TRUE(orphan->GetAffectedConditions().empty());
}

TEST_F(AssumptionTest, AsADrawnElementTheLinkOffersDeleteOnly)
{
    clsLSCAssumption link;
    // The values set here are deliberately non-zero, so the zeros read back below show that the
    // link ignores both setters.
    link.SetPosition(4);
    link.SetDisplayOrder(5);
    EXPECT_EQ(link.GrpKind(), GrpKind::Assumption);
    EXPECT_EQ(link.ID(), 0);
    EXPECT_EQ(link.Position(), 0);
    EXPECT_EQ(link.DisplayOrder(), 0);
    EXPECT_EQ(link.OwnerSubLSC(), nullptr);
    for (int option = 0; option <= 9; ++option)
        EXPECT_EQ(link.SupportMenuOption(option), option == MenuOption::Delete) << option;
}

TEST_F(AssumptionTest, AffectedConditionsAreTheMainOrdersUsersInDisplayOrder)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    // The constructor takes the assumption directly, so this one need not be in the
    // specification's list, unlike with ForID.
    auto link = std::make_shared<clsLSCAssumption>(chart.get(), Assumption(1));
    chart->SetDefaultAssumption(link);
    EXPECT_TRUE(link->GetAffectedConditions().empty());

    auto notUsing = Cond(*chart, false);
    EXPECT_TRUE(link->GetAffectedConditions().empty());
    auto first = Cond(*chart, true);
    Msg(*chart, a, b, "m");
    Begin(*chart, LSCKind::SubChart);
    // Recorded between Begin and End, so it belongs to the subchart; finding it in the result
    // shows that the walk goes into nested constructs.
    auto inLoop = Cond(*chart, true);
    End(*chart);
    Cond(*chart, true, true); // forbidden: not walked
    const std::vector<std::shared_ptr<repCondition>> expected{first, inLoop};
    // The vectors compare shared pointers, so both identity and order must match. The condition
    // without the flag is left out, and so is the forbidden one although its flag is set.
    EXPECT_EQ(link->GetAffectedConditions(), expected);

    // The labels of the conditions that use it end in " (DEF)" while the
    // chart has the link, and not after the box is deleted; the flags stay.
    EXPECT_TRUE(first->Label().endsWith(" (DEF)"));
    EXPECT_FALSE(notUsing->Label().endsWith(" (DEF)"));
    chart->SetDefaultAssumption(nullptr);
    EXPECT_FALSE(first->Label().endsWith(" (DEF)"));
    // The suffix needs both the flag and the chart's link. Removing the link leaves the flag set,
    // so only the label changes.
    EXPECT_TRUE(first->UseAssumption());
}

} // namespace
} // namespace korrin::test
