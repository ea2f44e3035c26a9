// Abstract instances: which lifelines a container's frame holds, how a chart
// adds, finds and removes them, their file element and their copies.
#include "ChartTestSupport.h"

#include "model/repAbsInstance.h"
#include "model/repRepository.h"

#include "XmlUtil.h"
#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"

#include <QDomDocument>
#include <QSignalSpy>

namespace korrin::test {
namespace {

// ID2001 holds ID2002 and ID2003; ID2002 holds ID2004; ID2005 holds ID2006;
// ID2007 stands alone; ID1001 is a GUI object.
class AbsInstanceTest : public ChartFixture {
protected:
    void SetUp() override
    {
        ChartFixture::SetUp();
        auto app = Singletons::Get<repRepository>().Application();
        // The loop counter is the last digit of the ID, while the vector starts at 0: m_objects[0]
        // is ID2001 and m_objects[4] is ID2005. The nesting below is written with these indexes.
        for (int n = 1; n <= 7; ++n) {
            auto object = std::make_shared<repInternalObject>();
            object->SetID(repRepository::RepIndex(elem_type::kInternalObject, n));
            object->SetName(QStringLiteral("Obj%1").arg(n));
            app->AddIntObject(object);
            m_objects.push_back(object);
        }
        m_objects[0]->AddIntObject(m_objects[1], false);
        m_objects[0]->AddIntObject(m_objects[2], false);
        m_objects[1]->AddIntObject(m_objects[3], false);
        m_objects[4]->AddIntObject(m_objects[5], false);
        auto gui = std::make_shared<repGUIObject>();
        gui->SetID("ID1001");
        app->AddGUIObject(gui);
    }

    static QString Xml(const QDomElement& element) { return xml::ElementText(element); }

    std::vector<std::shared_ptr<repInternalObject>> m_objects;
};

TEST_F(AbsInstanceTest, AFrameHoldsOnlyTheObjectsItsContainerHoldsDirectly)
{
    auto chart = PlainChart();
    auto frame = std::make_shared<repAbsInstance>();
    // InitSelf ties the frame to the chart and to the object that acts as container. What the
    // frame holds is then worked out from that object's own children in the application.
    frame->InitSelf(*chart, "ID2001");

    const struct {
        const char* object;
        bool symbolic;
        bool contained;
    } rows[] = {
        {"ID2002", false, true},  // held directly
        {"ID2003", true, true},   // a symbolic lifeline of a held object
        {"ID2004", false, false}, // two levels down
        {"ID2001", false, false}, // the container itself
        {"ID2006", false, false}, // held by another container
        {"ID2007", false, false}, // held by nothing
        {"ID1001", false, false}, // a GUI object
        {"ID0001", false, false}, // the User
        {"ID0002", false, false}, // Env
        {"ID2099", false, false}, // no such object
    };
    for (const auto& row : rows) {
        // The lifeline is a bare one that belongs to no chart. ContainsInstance needs just its
        // object ID, and IDs without a matching child, even unknown ones, give false rather than
        // an error.
        repInstance inst;
        inst.SetAppObjectID(row.object);
        inst.SetSymbolic(row.symbolic);
        EXPECT_EQ(frame->ContainsInstance(inst), row.contained) << row.object;
    }
}

TEST_F(AbsInstanceTest, TheChartAddsFindsRefusesAndRemovesFrames)
{
    auto chart = PlainChart();
    Inst(*chart, "ID2001");
    Inst(*chart, "ID2005");
    // The spy is created after the two lifelines, so it counts the frames' announcements alone.
    QSignalSpy updated(chart.get(), &repLSC::LSCUpdated);

    auto first = chart->AddNewAbsInstance("ID2001");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->IDText(), "3"); // after the instances' IDs 1 and 2
    EXPECT_EQ(first->LSC(), chart.get());
    EXPECT_EQ(first->AppObject(), m_objects[0]);
    auto second = chart->AddNewAbsInstance("ID2005");
    ASSERT_TRUE(second);
    // Frames do not take part in the element ID space.
    EXPECT_EQ(second->IDText(), "3");
    EXPECT_EQ(updated.count(), 2);
    EXPECT_EQ(chart->AbsInstances(), 2);
    EXPECT_EQ(chart->AbsInstance(1), first);
    EXPECT_EQ(chart->AbsInstance(2), second);
    // Slots are counted from 1. Both 0 and the slot after the last give null, so callers can loop
    // without a separate range check.
    EXPECT_EQ(chart->AbsInstance(3), nullptr);
    EXPECT_EQ(chart->AbsInstance(0), nullptr);

    // Lookups: the last match wins.
    EXPECT_EQ(chart->GetAbsInstanceByID(3), second);
    EXPECT_EQ(chart->GetAbsInstanceByAppObjID("ID2001"), first);
    EXPECT_EQ(chart->GetAbsInstanceByAppObjID("ID2009"), nullptr);
    EXPECT_EQ(chart->GetAbsInstanceByID(9), nullptr);

    // A second frame of an object is refused and changes nothing.
    EXPECT_EQ(chart->AddNewAbsInstance("ID2001"), nullptr);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_EQ(m_prompts->Last().text, "This object is already in the LSC !");
    EXPECT_EQ(m_prompts->Last().title, "Illegal Operation");
    EXPECT_EQ(chart->AbsInstances(), 2);
    EXPECT_EQ(updated.count(), 2);

    // Deleting goes by ID text; later frames move down one slot.
    chart->DeleteAbsInstance(*first);
    // Although both frames have the ID text 3, a single deletion takes one of them away and the
    // second frame remains. The lookup by ID, in contrast, prefers the later one.
    EXPECT_EQ(chart->AbsInstances(), 1);
    EXPECT_EQ(chart->AbsInstance(1), second);
    EXPECT_EQ(chart->AbsInstance(2), nullptr);
    // A frame whose ID text matches nothing in the chart is ignored without a message.
    repAbsInstance stranger;
    stranger.SetID("77");
    chart->DeleteAbsInstance(stranger);
    EXPECT_EQ(chart->AbsInstances(), 1);
}

TEST_F(AbsInstanceTest, AnEleventhFrameIsRefusedWithAMessage)
{
    auto chart = PlainChart();
    // The chart is filled with ID2101 up to the limit. These objects do not exist in the
    // application, so adding a frame does not depend on its object being found; distinct IDs are
    // needed because duplicates are refused.
    for (int n = 1; n <= repLSC::kMaxAbsInstances; ++n)
        ASSERT_TRUE(chart->AddNewAbsInstance(QStringLiteral("ID%1").arg(2100 + n)));
    // Watching starts once the chart is full, so a count of 0 means that the refused frame itself
    // announced nothing.
    QSignalSpy updated(chart.get(), &repLSC::LSCUpdated);
    EXPECT_EQ(chart->AddNewAbsInstance("ID2200"), nullptr);
    EXPECT_EQ(chart->AbsInstances(), repLSC::kMaxAbsInstances);
    EXPECT_EQ(updated.count(), 0);
    ASSERT_EQ(m_prompts->Records().size(), 1u);
    EXPECT_TRUE(m_prompts->Last().text.contains("10 abstract instances"));
}

TEST_F(AbsInstanceTest, AddingWhileLoadingStillAnnouncesTheFrame)
{
    auto chart = PlainChart();
    QSignalSpy updated(chart.get(), &repLSC::LSCUpdated);
    // The scope stays open to the end of the test, so the frame is added while the chart counts as
    // loading. The signal is expected all the same.
    repLSC::LoadingScope loading(*chart);
    auto frame = std::make_shared<repAbsInstance>();
    frame->SetID("4");
    frame->SetAppObjectID("ID2001");
    EXPECT_TRUE(chart->AddAbsInstance(frame));
    EXPECT_EQ(updated.count(), 1);
}

TEST_F(AbsInstanceTest, AsADrawnElementAFrameOffersDeleteOnly)
{
    repAbsInstance frame;
    // The setters for position and display order have no effect: 5 and 6 are passed in and 0 comes
    // back. Code that handles drawn elements in general can call them, but must not expect a frame
    // to take a place in the chart's order.
    frame.SetID("12");
    frame.SetPosition(5);
    frame.SetDisplayOrder(6);
    EXPECT_EQ(frame.GrpKind(), GrpKind::AbstractInstance);
    EXPECT_EQ(frame.ID(), 12);
    EXPECT_EQ(frame.Position(), 0);
    EXPECT_EQ(frame.DisplayOrder(), 0);
    EXPECT_EQ(frame.OwnerSubLSC(), nullptr);
    for (int option = 0; option <= 9; ++option)
        EXPECT_EQ(frame.SupportMenuOption(option), option == MenuOption::Delete) << option;
}

TEST_F(AbsInstanceTest, TheFileElementRoundTripsAndMissingFieldsAreRefused)
{
    auto chart = PlainChart();
    repAbsInstance frame;
    frame.SetID("7");
    frame.SetAppObjectID("ID2001");
    QDomDocument doc;
    const QString written = Xml(frame.SaveXML(doc));
    EXPECT_EQ(written, "<AbsInstance><ID>7</ID><AppObjID>ID2001</AppObjID></AbsInstance>");

    repAbsInstance read;
    // LoadXML returns an error text, so an empty string means success. It also ties the frame to
    // the chart passed in, which the element itself does not mention.
    EXPECT_EQ(read.LoadXML(xml::LoadText(written).document.documentElement(), *chart), "");
    EXPECT_EQ(read.IDText(), "7");
    EXPECT_EQ(read.AppObjectID(), "ID2001");
    EXPECT_EQ(read.LSC(), chart.get());
    QDomDocument again;
    EXPECT_EQ(Xml(read.SaveXML(again)), written);

    // Each value is the first descendant of its name, wherever it stands.
    repAbsInstance nested;
    // The first AppObjID in document order sits inside X and wins over the direct child that
    // follows it. The frame therefore gets ID2099 and not ID2001.
    const auto nestedDoc = xml::LoadText(
        "<AbsInstance><X><AppObjID>ID2099</AppObjID></X><ID>8</ID><AppObjID>ID2001</AppObjID></AbsInstance>");
    EXPECT_EQ(nested.LoadXML(nestedDoc.document.documentElement(), *chart), "");
    EXPECT_EQ(nested.AppObjectID(), "ID2099");
    // An object the application does not hold loads; it has no object.
    EXPECT_EQ(nested.AppObject(), nullptr);

    for (const char* text : {"<AbsInstance><AppObjID>ID2001</AppObjID></AbsInstance>",
                             "<AbsInstance><ID>9</ID></AbsInstance>"}) {
        // Each row starts with a filled frame of its own. A refused load must leave the ID, the
        // object ID and the missing chart as they were, so the required values have to be checked
        // before the first one is stored.
        repAbsInstance kept;
        kept.SetID("1");
        kept.SetAppObjectID("ID2005");
        EXPECT_FALSE(kept.LoadXML(xml::LoadText(text).document.documentElement(), *chart).isEmpty()) << text;
        EXPECT_EQ(kept.IDText(), "1");
        EXPECT_EQ(kept.AppObjectID(), "ID2005");
        EXPECT_EQ(kept.LSC(), nullptr);
    }
}

TEST_F(AbsInstanceTest, ACopyBelongsToTheTargetChartAndKeepsItsID)
{
    auto source = PlainChart();
    auto target = PlainChart();
    Inst(*source, "ID2001");
    auto frame = source->AddNewAbsInstance("ID2001");
    ASSERT_TRUE(frame);
    // Clone takes the chart the copy will belong to. The ID is carried over instead of being drawn
    // anew, so references by ID still fit in a chart copied as a whole, and the original stays
    // tied to its source.
    auto copy = frame->Clone(*target);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, frame);
    EXPECT_EQ(copy->IDText(), frame->IDText());
    EXPECT_EQ(copy->AppObjectID(), "ID2001");
    EXPECT_EQ(copy->LSC(), target.get());
    EXPECT_EQ(frame->LSC(), source.get());
}

} // namespace
} // namespace korrin::test
