// Constructs and their end markers: participants, the else-to-if
// forwarding, locations on the instance lines, pruning, growth while
// recording, and copies.
#include "ChartTestSupport.h"

#include "model/ElementCasts.h"
#include "model/repInstLocation.h"

namespace korrin::test {
namespace {

using SubChartTest = ChartFixture;

// The display orders of the element locations on an instance line.
QList<int> ElementLocations(const repInstance& inst)
{
    // Collects each location's ElemID() in line order, so a test can compare the line with the IDs
    // of the elements it placed. Locations of other kinds, such as a prechart end, are skipped and
    // do not shift the result.
    QList<int> ids;
    for (int i = 1; i <= inst.Locations(); ++i) {
        auto location = inst.Location(i);
        if (location->LocationKind() == repInstLocation::kElement)
            ids << location->ElemID();
    }
    return ids;
}

// The messages lie directly in the loop, so what the if-then reports has to come up from there.
// The checks run while both constructs are still open and again after both are closed.
TEST_F(SubChartTest, ParticipantsClimbToTheEnclosingConstructsOnce)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    auto loop = Begin(*chart, LSCKind::SubChart);
    Msg(*chart, a, a);
    Msg(*chart, a, a);
    // Two messages from A to itself name A four times, as sender and receiver, yet the count stays
    // 1 in both constructs.
    EXPECT_EQ(loop->Participants(), 1);
    EXPECT_EQ(ifThen->Participants(), 1);
    Msg(*chart, a, b);
    End(*chart);
    End(*chart);

    for (const auto& construct : {loop, ifThen}) {
        ASSERT_EQ(construct->Participants(), 2);
        EXPECT_EQ(construct->Participant(1), a);
        EXPECT_EQ(construct->Participant(2), b);
        EXPECT_EQ(construct->Participant(3), nullptr);
        // Read in place, the same participants.
        EXPECT_EQ(construct->ParticipantAt(1), a.get());
        EXPECT_EQ(construct->ParticipantAt(2), b.get());
        EXPECT_EQ(construct->ParticipantAt(0), nullptr);
        EXPECT_EQ(construct->ParticipantAt(3), nullptr);
    }
    EXPECT_EQ(ifThen->SubLSCLevel(), 1);
    EXPECT_EQ(loop->SubLSCLevel(), 2);
    EXPECT_EQ(loop->OwnerSubLSC(), ifThen);
    EXPECT_EQ(chart->GetSubLSCByID(loop->ID()), loop);
    EXPECT_EQ(chart->GetSubLSCByID(loop->ChartEnd()->ID()), nullptr); // an end marker is no construct
}

TEST_F(SubChartTest, AnEndMarkerReadsItsConstructInPlaceUntilTheConstructIsGone)
{
    auto construct = repSubLSC::New();
    construct->SetKind(LSCKind::SubChart);
    const auto end = construct->ChartEnd();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->OwnerPtr(), construct.get());
    EXPECT_EQ(end->OwnerSubLSC(), construct);

    // Tied to another construct, it names that one.
    auto other = repSubLSC::New();
    end->SetOwnerSubLSC(other);
    EXPECT_EQ(end->OwnerPtr(), other.get());
    // This drops the one share that kept the second construct alive. The first construct still
    // exists here, so a null answer also shows that the marker does not fall back to it.
    other.reset();
    // Its construct gone, the marker names none, as the shared link says.
    EXPECT_EQ(end->OwnerPtr(), nullptr);
    EXPECT_EQ(end->OwnerSubLSC(), nullptr);
}

TEST_F(SubChartTest, TheKindReachesTheConstructAndTheVariablesAsTheTypeDoes)
{
    // Every element class, each construct kind and a construct not yet
    // given a kind: the kind-based casts answer what a cross cast does.
    std::vector<std::shared_ptr<ILSCElement>> elements = {
        std::make_shared<repMessage>(), std::make_shared<repCondition>(), std::make_shared<repAssignment>()};
    // 0 marks the construct whose SetKind is skipped, so it is tested as New() leaves it.
    for (const int kind : {0, LSCKind::SubChart, LSCKind::IfThen, LSCKind::Else, LSCKind::PreChart}) {
        auto construct = repSubLSC::New();
        if (kind != 0)
            construct->SetKind(kind);
        // Each kind adds two entries, the construct and then its end marker, after the three
        // elements above. Index 3 is therefore the construct with no kind and index 5 the SubChart
        // one.
        elements.push_back(construct);
        elements.push_back(construct->ChartEnd());
    }
    for (const auto& elem : elements) {
        SCOPED_TRACE(elem->Kind());
        // The dynamic_cast is the measure. For elements that are no construct it gives null, so
        // the kind-based cast has to give null there too and not a wrongly typed pointer.
        EXPECT_EQ(AsConstruct(*elem), dynamic_cast<const repSubLSC*>(elem.get()));
        EXPECT_EQ(ContentOf(*elem), dynamic_cast<const IContentOwner*>(elem.get()));
    }
    // Two null answers would also compare equal above, so these checks prove that the casts do
    // find something for two constructs and for the message, condition and assignment at 0 to 2.
    EXPECT_NE(AsConstruct(*elements[3]), nullptr);
    EXPECT_NE(AsConstruct(*elements[5]), nullptr);
    EXPECT_NE(ContentOf(*elements[0]), nullptr);
    EXPECT_NE(ContentOf(*elements[1]), nullptr);
    EXPECT_NE(ContentOf(*elements[2]), nullptr);
}

// An else leans on its if-then: Participants(), ParticipantAt(), InstanceParticipates() and
// additions go there, while Instances(), Instance() and DeleteInstance() stay with the else
// itself.
TEST_F(SubChartTest, AnElseAnswersWithItsIfThensParticipants)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto c = Inst(*chart, "ID1003");
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    Msg(*chart, a, b);
    End(*chart);
    auto elseConstruct = Begin(*chart, LSCKind::Else, ifThen);
    Msg(*chart, a, a);
    End(*chart);

    EXPECT_EQ(chart->GetElseSubLSC(*ifThen), elseConstruct);
    EXPECT_EQ(chart->GetElseSubLSC(*elseConstruct), nullptr);
    // The else's own message touches A alone; B is counted because the if-then's message reached
    // it.
    EXPECT_EQ(elseConstruct->Participants(), 2);
    EXPECT_EQ(elseConstruct->Instances(), 0);
    EXPECT_EQ(elseConstruct->Instance(1), nullptr);
    EXPECT_TRUE(elseConstruct->InstanceParticipates(*b));
    EXPECT_EQ(elseConstruct->ParticipantAt(2), b.get());

    elseConstruct->AddInstance(c);
    EXPECT_EQ(ifThen->Participants(), 3);
    EXPECT_EQ(elseConstruct->Instances(), 0);
    // Unlike adding, deleting through the else leaves the shared list alone. C goes when the
    // if-then itself is told, and the else then sees position 3 empty.
    elseConstruct->DeleteInstance(*c);
    EXPECT_EQ(ifThen->Participants(), 3);
    EXPECT_EQ(elseConstruct->ParticipantAt(3), c.get());
    ifThen->DeleteInstance(*c);
    EXPECT_EQ(elseConstruct->ParticipantAt(3), nullptr);
    ifThen->AddInstance(c);

    auto elseEnd = elseConstruct->ChartEnd();
    // The else's marker lists the if-then's participants through Instances(), where the else
    // itself answers 0. InstanceParticipates() on the marker is false even for the three it lists,
    // so ask the construct for that.
    EXPECT_EQ(elseEnd->Instances(), 3);
    EXPECT_EQ(elseEnd->Instance(3), c);
    for (const auto& inst : {a, b, c})
        EXPECT_FALSE(elseEnd->InstanceParticipates(*inst));
}

TEST_F(SubChartTest, AnIfThenPutsLocationsAtItsStartItsEndAndTheElsesEnd)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    auto inIf = Msg(*chart, a, b);
    End(*chart);
    auto elseConstruct = Begin(*chart, LSCKind::Else, ifThen);
    auto inElse = Msg(*chart, a, a);
    End(*chart);

    const int ifID = ifThen->ID();
    const int ifEnd = ifThen->ChartEnd()->ID();
    const int elseEnd = elseConstruct->ChartEnd()->ID();
    // B has no location for the else's message, which runs from A to A, but B still gets the
    // else's end, because the if-then's participants count for the else as well.
    EXPECT_EQ(ElementLocations(*a), (QList<int>{ifID, inIf->ID(), ifEnd, inElse->ID(), elseEnd}));
    EXPECT_EQ(ElementLocations(*b), (QList<int>{ifID, inIf->ID(), ifEnd, elseEnd}));
    // The else's start places nothing: the if-then's end already stands on that row and divides
    // the two branches.
    EXPECT_EQ(a->GetElementLocation(*elseConstruct), nullptr);

    // Asking again adds nothing.
    ifThen->AddElemLocations();
    elseConstruct->ChartEnd()->AddElemLocations();
    EXPECT_EQ(ElementLocations(*b), (QList<int>{ifID, inIf->ID(), ifEnd, elseEnd}));

    // Removes the if-then's start and end from the lines. The message inside and the else's end
    // belong to other elements and stay.
    ifThen->RemoveElemLocations();
    EXPECT_EQ(ElementLocations(*b), (QList<int>{inIf->ID(), elseEnd}));
}

TEST_F(SubChartTest, APrechartPutsLocationsAtItsStartOnlyAndItsContentsAreCold)
{
    // New elements are made hot here, so a cold message can only owe its temperature to the
    // prechart around it.
    ChartHooks::Get().EditingTemperature = [] { return Temperature::Hot; };
    auto chart = NumberedChart(1);
    std::vector<std::shared_ptr<repInstance>> instances;
    for (const char* id : {"ID1001", "ID1002", "ID1003"})
        instances.push_back(Inst(*chart, id));
    auto prechart = chart->PreChart();
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    // Aiming in front of the prechart's end marker puts the messages inside the prechart. The
    // second one follows the first without the cursor being set again.
    chart->Cursor()->SetDisplayOrder(prechart->ChartEnd()->DisplayOrder());
    auto first = Msg(*chart, instances[0], instances[1]);
    auto second = Msg(*chart, instances[1], instances[2]);
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    auto main = Msg(*chart, instances[0], instances[2]);

    EXPECT_EQ(first->OwnerSubLSC(), prechart);
    EXPECT_EQ(second->OwnerSubLSC(), prechart);
    EXPECT_EQ(main->OwnerSubLSC(), nullptr);
    EXPECT_EQ(prechart->Participants(), 3);
    EXPECT_EQ(first->Temperature(), Temperature::Cold);
    EXPECT_EQ(main->Temperature(), Temperature::Hot);
    EXPECT_EQ(Order(*chart), (QStringList{"9:1@1", "1:6@2", "1:7@3", "10:2@4", "1:8@5"}));
    for (const auto& inst : instances) {
        EXPECT_TRUE(inst->GetElementLocation(*prechart));
        // The prechart's end is not an element location; a location of its own kind marks it,
        // found by position below.
        EXPECT_EQ(inst->GetElementLocation(*prechart->ChartEnd()), nullptr);
    }
    EXPECT_EQ(instances[0]->GetElementLocation(*first)->Temperature(), Temperature::Cold);
    EXPECT_EQ(instances[0]->GetElementLocation(*main)->Temperature(), Temperature::Hot);
    // The prechart end sits at the end marker's display order.
    auto prechartEnd = instances[0]->Location(instances[0]->Locations() - 2);
    // Read as the third location from the end of the line, since the main message's location and
    // one more come after it.
    EXPECT_EQ(prechartEnd->LocationKind(), repInstLocation::kPreChartEnd);
    EXPECT_EQ(prechartEnd->DisplayOrder(), 4);
}

TEST_F(SubChartTest, PruningDropsParticipantsNoElementUses)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    Msg(*chart, a, a);
    End(*chart);
    auto elseConstruct = Begin(*chart, LSCKind::Else, ifThen);
    auto inElse = Msg(*chart, a, b);
    End(*chart);
    ASSERT_EQ(ifThen->Participants(), 2);

    elseConstruct->DeleteUselessInstances(); // goes to the if-then
    // Pruning the if-then has to look into the else as well: B is used there and must stay.
    EXPECT_EQ(ifThen->Participants(), 2);

    // The else's message no longer reaches B (as when it is deleted).
    inElse->RemoveElemLocations();
    // Redirected only after its locations were removed, while it still named B; in the other order
    // B could no longer be reached through the message.
    inElse->SetToInst(a);
    ifThen->DeleteUselessInstances();
    EXPECT_EQ(ifThen->Participants(), 1);
    EXPECT_FALSE(ifThen->InstanceParticipates(*b));
    EXPECT_TRUE(ElementLocations(*b).isEmpty());
    // B's line is empty of elements, so the three locations left are of other kinds and survive
    // pruning.
    EXPECT_EQ(b->Locations(), 3);
}

TEST_F(SubChartTest, PruningClimbsToTheEnclosingConstruct)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto b = Inst(*chart, "ID1002");
    auto outer = Begin(*chart, LSCKind::SubChart);
    auto inner = Begin(*chart, LSCKind::SubChart);
    auto message = Msg(*chart, a, b);
    End(*chart);
    End(*chart);
    message->RemoveElemLocations();
    message->SetToInst(a);
    // Only the inner construct is asked, but dropping B there leaves the outer one without a use
    // for B, so the count falls from 2 to 1 in both.
    inner->DeleteUselessInstances();
    EXPECT_EQ(inner->Participants(), 1);
    EXPECT_EQ(outer->Participants(), 1);
    EXPECT_TRUE(ElementLocations(*b).isEmpty());
}

TEST_F(SubChartTest, ConstructEndsAndRows)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto ifAlone = Begin(*chart, LSCKind::IfThen);
    End(*chart);
    auto ifThen = Begin(*chart, LSCKind::IfThen);
    End(*chart);
    auto elseConstruct = Begin(*chart, LSCKind::Else, ifThen);
    End(*chart);
    auto loop = Begin(*chart, LSCKind::SubChart);
    Msg(*chart, a, a);
    End(*chart);

    EXPECT_EQ(ifAlone->GetConstructEnd(), ifAlone->ChartEnd());
    // With an else, the whole construct ends at the else's marker and not at the if-then's own.
    EXPECT_EQ(ifThen->GetConstructEnd(), elseConstruct->ChartEnd());
    EXPECT_EQ(elseConstruct->GetConstructEnd(), elseConstruct->ChartEnd());
    EXPECT_EQ(loop->GetConstructEnd(), loop->ChartEnd());
    EXPECT_EQ(elseConstruct->Position(), ifThen->ChartEnd()->Position()); // an else shares the row

    struct Row {
        int kind;
        int space;
        bool hasEnd;
    };
    // The last two rows use kinds that are none of the four constructs: they take a space of 2 and
    // GetConstructEnd() answers null, although ChartEnd() still gives a marker.
    for (const Row& row : {Row{LSCKind::SubChart, 2, true}, Row{LSCKind::IfThen, 1, true}, Row{LSCKind::Else, 1, true},
                           Row{LSCKind::PreChart, 1, true}, Row{0, 2, false}, Row{7, 2, false}}) {
        auto construct = repSubLSC::New();
        construct->SetKind(row.kind);
        EXPECT_EQ(construct->VerticalSpace(), row.space) << row.kind;
        EXPECT_EQ(construct->GetConstructEnd() != nullptr, row.hasEnd) << row.kind;
        EXPECT_EQ(construct->GrpKind(), GrpKind::SubChart);
        EXPECT_TRUE(construct->SupportMenuOption(MenuOption::Delete));
        EXPECT_FALSE(construct->SupportMenuOption(MenuOption::ColdAndHot));
        EXPECT_EQ(construct->ChartEnd()->OwnerSubLSC(), construct);
        EXPECT_EQ(construct->ChartEnd()->Kind(), LSCKind::SubChartEnd);
        EXPECT_EQ(construct->ChartEnd()->GrpKind(), GrpKind::SubChartEnd);
        EXPECT_EQ(construct->ChartEnd()->VerticalSpace(), 0);
    }
}

TEST_F(SubChartTest, OnlyALoopCanBeAPlainSubchart)
{
    auto construct = repSubLSC::New();
    construct->SetKind(LSCKind::IfThen);
    // The call has no effect on an if-then, so the kind has to be set before the flag.
    construct->SetIsSubchart(true);
    EXPECT_FALSE(construct->IsSubchart());
    construct->SetKind(LSCKind::SubChart);
    construct->SetIsSubchart(true);
    EXPECT_TRUE(construct->IsSubchart());
}

TEST_F(SubChartTest, EnlargeOnlyWhileRecording)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    auto outer = Begin(*chart, LSCKind::SubChart);
    auto inner = Begin(*chart, LSCKind::SubChart);
    const int innerEnd = inner->ChartEnd()->Position();
    const int outerEnd = outer->ChartEnd()->Position();
    Msg(*chart, a, a);
    EXPECT_EQ(inner->ChartEnd()->Position(), innerEnd + 1);
    EXPECT_EQ(outer->ChartEnd()->Position(), outerEnd + 1);
    End(*chart);

    // The inner loop is no longer recorded: nothing grows, not even the
    // outer loop that still is.
    inner->EnlargeSubLSC(1);
    EXPECT_EQ(inner->ChartEnd()->Position(), innerEnd + 1);
    EXPECT_EQ(outer->ChartEnd()->Position(), outerEnd + 1);
    // The outer loop is still being recorded, so its end moves by 2 on top of the message's 1,
    // which makes 3.
    outer->EnlargeSubLSC(2);
    EXPECT_EQ(outer->ChartEnd()->Position(), outerEnd + 3);
}

TEST_F(SubChartTest, AThirtyFirstParticipantIsRefused)
{
    auto chart = PlainChart();
    auto loop = repSubLSC::New();
    loop->SetKind(LSCKind::SubChart);
    // One more than the limit. Fresh objects with different IDs are used, so the last is refused
    // for the number and not as a participant already known.
    for (int i = 1; i <= repSubLSC::kMaxParticipants + 1; ++i) {
        auto inst = std::make_shared<repInstance>();
        inst->SetID(QString::number(i));
        loop->AddInstance(inst);
    }
    EXPECT_EQ(loop->Participants(), repSubLSC::kMaxParticipants);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_TRUE(m_prompts->Last().text.contains("30"));
}

TEST_F(SubChartTest, InsertingAnEndMarkerMovesNoRows)
{
    auto chart = PlainChart();
    auto a = Inst(*chart, "ID1001");
    for (int i = 0; i < 3; ++i)
        Msg(*chart, a, a);
    auto end = std::make_shared<repSubChartEnd>();
    end->SetID(chart->GetNewElemID());
    end->SetDisplayOrder(2);
    end->SetPosition(3);
    chart->AddElement(end, false);
    // The marker enters as the second element with position 3, and the messages behind it keep
    // positions 3 and 4, so the marker and a message share a row.
    EXPECT_EQ(Order(*chart), (QStringList{"1:2@2", "10:5@3", "1:3@3", "1:4@4"}));
}

TEST_F(SubChartTest, CopiesReferToTheTargetChartsConstructs)
{
    auto source = PlainChart();
    auto a = Inst(*source, "ID1001");
    auto b = Inst(*source, "ID1002");
    auto ifThen = Begin(*source, LSCKind::IfThen);
    auto loop = Begin(*source, LSCKind::SubChart);
    loop->SetLoopTimes("3");
    loop->SetIsSubchart(true);
    Msg(*source, a, b, "inside");
    End(*source);
    End(*source);

    auto target = PlainChart();
    target->SetID("ID6002");
    {
        repLSC::LoadingScope loading(*target);
        // Instances go first: the cloned elements refer to the target's instances, which have to
        // exist by then. The copies keep the IDs so that they can be matched.
        for (const auto& inst : {a, b}) {
            auto copy = std::make_shared<repInstance>();
            copy->SetID(inst->IDText());
            copy->SetAppObjectID(inst->AppObjectID());
            target->AddInstance(copy, 0);
        }
        // In display order a construct enters before its contents and its end marker, so their
        // copies find the copied construct to refer to.
        for (int d = 1; d <= source->Elements(); ++d)
            ASSERT_TRUE(target->AddElement(source->Element(d)->Clone(*target), false));
    }
    EXPECT_EQ(Order(*target), Order(*source));
    auto ifCopy = target->GetSubLSCByID(ifThen->ID());
    auto loopCopy = target->GetSubLSCByID(loop->ID());
    ASSERT_TRUE(ifCopy && loopCopy);
    EXPECT_NE(ifCopy, ifThen);
    EXPECT_EQ(loopCopy->OwnerSubLSC(), ifCopy);
    EXPECT_EQ(loopCopy->RootLSC(), target.get());
    EXPECT_EQ(loopCopy->LoopTimes(), "3");
    EXPECT_TRUE(loopCopy->IsSubchart());
    EXPECT_EQ(loopCopy->Participants(), 2);
    EXPECT_EQ(loopCopy->Participant(1), target->Instance(1));
    EXPECT_EQ(ifCopy->Participants(), 2);
    for (const auto& construct : {ifCopy, loopCopy}) {
        EXPECT_EQ(construct->ChartEnd(), target->Element(construct->ChartEnd()->DisplayOrder()));
        EXPECT_EQ(construct->ChartEnd()->OwnerSubLSC(), construct);
    }
    auto messageCopy = std::dynamic_pointer_cast<repMessage>(target->Element(3));
    ASSERT_TRUE(messageCopy);
    EXPECT_EQ(messageCopy->OwnerSubLSC(), loopCopy);
    EXPECT_EQ(messageCopy->FromInst(), target->Instance(1));
    EXPECT_EQ(messageCopy->Label(), "inside");
}

// A chart's clone gives each copied construct an end marker of its own: the
// copy of the original's end when the chart holds that end, else a fresh
// one tied to the copied construct.
TEST_F(SubChartTest, AChartsCloneGivesEveryConstructItsOwnEnd)
{
    auto source = PlainChart();
    auto a = Inst(*source, "ID1001");
    auto b = Inst(*source, "ID1002");
    auto ifThen = Begin(*source, LSCKind::IfThen);
    auto loop = Begin(*source, LSCKind::SubChart);
    Msg(*source, a, b, "inside");
    End(*source);
    End(*source);
    auto clone = source->Clone("ID6003");
    ASSERT_TRUE(clone);
    EXPECT_EQ(Order(*clone), Order(*source));
    for (const auto& original : {ifThen, loop}) {
        auto copy = clone->GetSubLSCByID(original->ID());
        ASSERT_TRUE(copy);
        ASSERT_TRUE(copy->ChartEnd());
        // Sharing the original's marker would tie the two charts together, so the copy's has to be
        // another object.
        EXPECT_NE(copy->ChartEnd(), original->ChartEnd());
        EXPECT_EQ(copy->ChartEnd(), clone->Element(original->ChartEnd()->DisplayOrder()));
        EXPECT_EQ(copy->ChartEnd()->OwnerSubLSC(), copy);
    }

    // A construct whose end marker the chart does not hold.
    auto bare = PlainChart();
    // Built by hand with ID and display order, as no Begin or End runs for it; just the construct
    // is added, so its marker stays outside the chart.
    auto construct = repSubLSC::New();
    construct->SetID(7);
    construct->SetKind(LSCKind::SubChart);
    construct->SetDisplayOrder(1);
    {
        repLSC::LoadingScope loading(*bare);
        ASSERT_TRUE(bare->AddElement(construct, false));
    }
    auto bareClone = bare->Clone("ID6004");
    ASSERT_TRUE(bareClone);
    auto copy = bareClone->GetSubLSCByID(construct->ID());
    ASSERT_TRUE(copy);
    ASSERT_TRUE(copy->ChartEnd());
    EXPECT_NE(copy->ChartEnd(), construct->ChartEnd());
    EXPECT_EQ(copy->ChartEnd()->OwnerSubLSC(), copy);
    // The fresh marker hangs on the copied construct alone and is not added as a second element.
    EXPECT_EQ(bareClone->Elements(), 1);
}

} // namespace
} // namespace korrin::test
