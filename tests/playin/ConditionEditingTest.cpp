// The condition editor without its windows: the working expression, the
// section dialog's checks and write-back, OK and Cancel through the
// condition manager.
#include "PlayInTestSupport.h"

#include "application/mgrGuiMgr.h"
#include "application/repClock.h"
#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repAssignment.h"
#include "model/repVariable.h"
#include "playin/clsCondSectionEdit.h"
#include "playin/mgrConditionMgr.h"
#include "playin/utlTimedCondition.h"
#include "playin/ui/dlgCondSection.h"
#include "playin/ui/PlayInUi.h"

#include <QApplication>
#include <QTimer>

#include <QDomDocument>
#include <QPushButton>

namespace korrin::test {
namespace {

// Tests the condition editor, its section dialog and timed conditions without depending on real
// windows, apart from the last test. The recorder or EditCondition opens an editor in the
// condition manager; panel changes, menu picks and New fill a working expression, and the
// condition itself is written only when Ok succeeds. The derived fixtures load sections straight
// into the dialog's logic, or replace the dialog by a scripted answer. The hooks that link
// recorder and manager are static, so the fixtures set them for each test and clear them
// afterwards.
class ConditionEditingTest : public PlayInFixture {
protected:
    void SetUp() override
    {
        PlayInFixture::SetUp();
        mgrConditionMgr::InstallPlayInHooks();
        level = std::make_shared<repProperty>();
        level->SetID(2);
        level->SetName(QStringLiteral("Level"));
        lamp->AddProperty(level);
        // Fan is a second object, so tests can see another instance being added. It has no
        // property of its own; the tests pair it with the lamp's Level.
        fan = std::make_shared<repInternalObject>();
        fan->SetID(QStringLiteral("ID2002"));
        fan->SetName(QStringLiteral("Fan"));
        Singletons::Get<repRepository>().Application()->AddIntObject(fan);
    }
    void TearDown() override
    {
        // The hooks outlive the fixture unless they are cleared, and would then affect tests that
        // do not expect an editor.
        mgrSequenceMgr::SetConditionCreator(nullptr);
        mgrSequenceMgr::SetConditionModeQuery(nullptr);
        PlayInFixture::TearDown();
    }

    static mgrConditionMgr& Conditions() { return Singletons::Get<mgrConditionMgr>(); }
    // For use while a condition is being edited. Fetch the editor anew after Ok or Cancel instead
    // of keeping the reference.
    static clsConditionEditor& Editor()
    {
        clsConditionEditor* editor = Conditions().Editor();
        EXPECT_NE(editor, nullptr);
        return *editor;
    }
    static void Change(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                       const QString& value)
    {
        emit Singletons::Get<mgrGuiMgr>().ObjectChanged(obj, prop, value);
    }
    // A free-value section "text" through New... and the dialog's OK.
    static void AddFree(const QString& text)
    {
        Editor().NewSection();
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_NE(Editor().SectionEdit(), nullptr);
        Editor().SectionEdit()->FreeText = text;
        ASSERT_TRUE(Editor().SectionOk());
    }
    // Comparing the saved text before and after an action catches a change in whatever the
    // condition saves, without naming the fields.
    static QString Xml(const repCondition& condition)
    {
        QDomDocument doc;
        doc.appendChild(condition.SaveXML(doc));
        return doc.toString();
    }
    // Null when the element at that position is something other than a condition.
    std::shared_ptr<repCondition> Condition(int displayOrder) const
    {
        return std::dynamic_pointer_cast<repCondition>(lsc->Element(displayOrder));
    }
    // An assertion "Lamp.State = On" recorded through the editor.
    std::shared_ptr<repCondition> RecordAssertion()
    {
        // Relies on the cursor being at the chart's end, since the last element is returned.
        // EXPECT is used because ASSERT does not compile in a function that returns a value.
        Recorder().InsertAssertion();
        Change(lamp, state, QStringLiteral("On"));
        EXPECT_TRUE(Editor().Ok());
        return Condition(lsc->Elements());
    }

    std::shared_ptr<repProperty> level;
    std::shared_ptr<repInternalObject> fan;
};

// A panel change looks for a section on the same object and property and takes its place; the
// other ways append. Here State and Level give sections 1 and 2, the second State change reuses 1,
// then "TRUE", the menu's State and the synchronization become 3, 4 and 5.
TEST_F(ConditionEditingTest, PanelChangesReplaceTheirSectionWhileMenuChoicesAndNewAppend)
{
    Recorder().InsertAssertion();
    ASSERT_TRUE(Conditions().InConditionMode());
    EXPECT_TRUE(Recorder().IgnoreEvent());
    // An expression without sections cannot be confirmed.
    EXPECT_FALSE(Editor().OkEnabled());

    Change(lamp, state, QStringLiteral("On"));
    Change(lamp, level, QStringLiteral("3"));
    Change(lamp, state, QStringLiteral("Off")); // takes the first section's place
    AddFree(QStringLiteral("TRUE"));
    // The menu's property opens the dialog; its OK appends even though a
    // section on Lamp.State exists.
    Editor().ObjectPropertySet(lamp, state, IPropertyMenuClient::kValue, QString(), nullptr, nullptr, 0);
    ASSERT_NE(Editor().SectionEdit(), nullptr);
    EXPECT_EQ(Editor().SectionEdit()->ObjPropCaption(), QStringLiteral("Lamp.State"));
    Editor().SectionEdit()->Operator = repCondSection::kOpNotEqual;
    Editor().SectionEdit()->ValueText = QStringLiteral("Off");
    ASSERT_TRUE(Editor().SectionOk());
    Editor().ObjectPropertySet(fan, nullptr, IPropertyMenuClient::kSynchronized, QString(), nullptr, nullptr, 0);

    ASSERT_EQ(Editor().Sections(), 5);
    EXPECT_EQ(Editor().Section(1)->Value(), QStringLiteral("Off"));
    // The replacing section also takes over the number of the one it replaced.
    EXPECT_EQ(Editor().Section(1)->ID(), 1);
    EXPECT_EQ(Editor().Section(2)->AppProperty(), level);
    EXPECT_EQ(Editor().Section(3)->SectionKind(), repCondSection::kFreeText);
    EXPECT_EQ(Editor().Section(4)->SectionKind(), repCondSection::kProperty);
    EXPECT_EQ(Editor().Section(4)->Operator(), repCondSection::kOpNotEqual);
    EXPECT_EQ(Editor().Section(5)->SectionKind(), repCondSection::kSynchronization);
    EXPECT_TRUE(Editor().OkEnabled());
    // The objects of the sections got their instances.
    EXPECT_NE(lsc->GetInstanceByAppObjID(QStringLiteral("ID2001")), nullptr);
    EXPECT_NE(lsc->GetInstanceByAppObjID(QStringLiteral("ID2002")), nullptr);
    // Highlighted once per section naming an object.
    EXPECT_EQ(Editor().Highlighted().size(), 4u);

    // Synchronization sections are not edited; Delete removes by row.
    EXPECT_FALSE(Editor().EditSection(5));
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Unconstrained sections cannot be edited!"));
    // Removes "TRUE", which names no object, so the highlights stay at four.
    Editor().DeleteSection(3);
    EXPECT_EQ(Editor().Sections(), 4);
    EXPECT_EQ(Editor().Highlighted().size(), 4u);
}

TEST_F(ConditionEditingTest, HighlightingStopsAtThirtyObjects)
{
    Recorder().InsertAssertion();
    // Synchronizations append even for the same object, so one lamp is enough to pass the limit.
    // The limit applies to highlighting; the 35 sections are kept.
    for (int i = 0; i < 35; ++i)
        Editor().ObjectPropertySet(lamp, nullptr, IPropertyMenuClient::kSynchronized, QString(), nullptr, nullptr, 0);
    EXPECT_EQ(Editor().Sections(), 35);
    EXPECT_EQ(static_cast<int>(Editor().Highlighted().size()), clsConditionEditor::kMaxHighlighted);
}

TEST_F(ConditionEditingTest, OkRecordsAnAssertionAndAnIfCondition)
{
    const auto assertion = RecordAssertion();
    // The element must be a condition and not merely present, as the helper's cast gives null
    // otherwise.
    ASSERT_NE(assertion, nullptr);
    EXPECT_FALSE(Conditions().InConditionMode());
    EXPECT_EQ(assertion->Label(), QStringLiteral("Lamp.State=On"));
    EXPECT_GT(assertion->ID(), 0);
    EXPECT_EQ(assertion->RootLSC(), lsc.get());
    // The lamp's instance was joined to the condition although the test named only the object.
    ASSERT_EQ(assertion->Instances(), 1);
    EXPECT_EQ(assertion->Instance(1)->AppObjectID(), QStringLiteral("ID2001"));

    // The if part's condition belongs to the new construct, which grows.
    Recorder().InsertIfThen();
    // Inserting the construct opens the editor for its condition at once, so the change below
    // needs no InsertAssertion first.
    const auto ifPart = Stack().CurrentSubLSC();
    ASSERT_NE(ifPart, nullptr);
    Change(fan, level, QStringLiteral("2"));
    ASSERT_TRUE(Editor().Ok());
    // The condition is the first row inside the if part, directly after the part's own row.
    const auto ifCondition = Condition(ifPart->DisplayOrder() + 1);
    ASSERT_NE(ifCondition, nullptr);
    EXPECT_EQ(ifCondition->OwnerSubLSC(), ifPart);
    // Fan was not on the chart before. Its new instance has to join the if part as well, or the
    // condition would reach outside its own construct.
    EXPECT_TRUE(ifPart->InstanceParticipates(*lsc->GetInstanceByAppObjID(QStringLiteral("ID2002"))));
}

TEST_F(ConditionEditingTest, OkWithoutAnInstanceRefusesBeforeWritingAnything)
{
    Recorder().InsertAssertion();
    Change(lamp, state, QStringLiteral("On"));
    // Kept so that the condition can be examined after the refused Ok.
    const auto condition = Editor().Condition();
    // The instance goes again before OK (the user removed it).
    lsc->DeleteInstance(*lsc->GetInstanceByAppObjID(QStringLiteral("ID2001")));
    EXPECT_FALSE(Editor().Ok());
    EXPECT_TRUE(prompts->Last().text.startsWith(QStringLiteral("Conditions must be associated")));
    // The editor stays open, so the user can correct the condition and try again.
    EXPECT_TRUE(Conditions().InConditionMode());
    // The check for instances comes before the write: a new condition has no expression until Ok
    // succeeds.
    EXPECT_EQ(condition->Expression(), nullptr);
}

TEST_F(ConditionEditingTest, CancelAfterEditsLeavesTheConditionAsItWas)
{
    const auto condition = RecordAssertion();
    ASSERT_NE(condition, nullptr);
    // No editor is open here, so this is recorded as an event of the chart and does not become a
    // section. The labels further down show just "Lamp.State=On" and "TRUE".
    Change(fan, level, QStringLiteral("1"));
    // Give it a second section with gaps in its numbering.
    Conditions().EditCondition(condition);
    AddFree(QStringLiteral("TRUE"));
    ASSERT_TRUE(Editor().Ok());
    // With the numbers no longer consecutive, an editor that renumbered the original sections on
    // loading would change the saved text.
    condition->Expression()->Section(1)->SetID(7);
    const QString before = Xml(*condition);

    Conditions().EditCondition(condition);
    ASSERT_TRUE(Conditions().InConditionMode());
    EXPECT_EQ(Editor().Labels(), (QStringList{"Lamp.State=On", "TRUE"}));
    // The edits touch a section's value, the number of sections, the temperature and the symbolic
    // flag, so that a write to the original in one of these ways shows up in the comparison.
    ASSERT_TRUE(Editor().EditSection(1));
    Editor().SectionEdit()->ValueText = QStringLiteral("Dim");
    ASSERT_TRUE(Editor().SectionOk());
    Change(lamp, level, QStringLiteral("9"));
    // Three sections exist at this point, and the one removed is the original "TRUE".
    Editor().DeleteSection(2);
    EXPECT_TRUE(Editor().SetHot(true));
    Editor().SetSymbolic(true);
    Editor().Cancel();

    EXPECT_FALSE(Conditions().InConditionMode());
    EXPECT_EQ(Xml(*condition), before);
}

TEST_F(ConditionEditingTest, EditOkWritesTheWorkingExpression)
{
    const auto condition = RecordAssertion();
    Conditions().EditCondition(condition);
    ASSERT_TRUE(Editor().EditSection(1));
    Editor().SectionEdit()->ValueText = QStringLiteral("Dim");
    ASSERT_TRUE(Editor().SectionOk());
    // Fan is new to this condition, so the change appends a second section and Ok has to add a
    // second instance.
    Change(fan, level, QStringLiteral("4"));
    const int elements = lsc->Elements();
    ASSERT_TRUE(Editor().Ok());
    EXPECT_EQ(lsc->Elements(), elements); // edited in place
    // The label joins the sections' labels with ";" in their order.
    EXPECT_EQ(condition->Label(), QStringLiteral("Lamp.State=Dim;Fan.Level=4"));
    EXPECT_EQ(condition->Instances(), 2);
}

TEST_F(ConditionEditingTest, OnlyOneEditorAtATime)
{
    Recorder().InsertAssertion();
    clsConditionEditor* first = Conditions().Editor();
    Change(lamp, state, QStringLiteral("On"));
    // Both requests arrive while an editor is open and must leave it alone, including the section
    // it already holds.
    Recorder().InsertAssertion();
    Conditions().EditCondition(std::make_shared<repCondition>());
    EXPECT_EQ(Conditions().Editor(), first);
    EXPECT_EQ(Editor().Sections(), 1);
    // One section dialog at a time too.
    Editor().NewSection();
    clsCondSectionEdit* dialog = Editor().SectionEdit();
    // The second request keeps the open dialog, so what was entered there is not lost.
    Editor().NewSection();
    EXPECT_EQ(Editor().SectionEdit(), dialog);
    Editor().SectionCancel();
    // The cancelled dialog added nothing; the one section is the lamp's.
    EXPECT_EQ(Editor().Sections(), 1);
}

// New conditions take their temperature from the cursor in the main chart, are held cold in the
// prechart, and may be hot in the forbidden area.
TEST_F(ConditionEditingTest, TemperatureAndForbiddenFollowTheCursor)
{
    Env().SetTemp(Temperature::Hot);
    Recorder().InsertAssertion();
    EXPECT_EQ(Editor().Condition()->Temperature(), Temperature::Hot);
    EXPECT_FALSE(Editor().Condition()->Forbidden());
    Editor().Cancel();

    Recorder().InsertPreChart();
    Recorder().InsertAssertion();
    // Cold although hot was set on the cursor above. SetHot then refuses to override this and
    // reports why.
    EXPECT_EQ(Editor().Condition()->Temperature(), Temperature::Cold);
    EXPECT_FALSE(Editor().SetHot(true));
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Elements in PreChart must be cold!"));
    EXPECT_FALSE(Editor().Hot());
    Editor().Cancel();

    // A hot condition of the prechart loaded for editing comes up cold.
    auto stored = std::make_shared<repCondition>();
    // The condition is not added to the chart; its root and display position are enough for the
    // editor to see that it lies in the prechart.
    stored->SetRootLSC(lsc.get());
    stored->SetDisplayOrder(2);
    stored->SetTemperature(Temperature::Hot);
    Conditions().EditCondition(stored);
    EXPECT_FALSE(Editor().Hot());
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Elements in PreChart must be cold!"));
    Editor().Cancel();
    // The forced cold was a matter of the working state, so after Cancel the stored condition is
    // still hot.
    EXPECT_EQ(stored->Temperature(), Temperature::Hot);

    Recorder().MoveToForbidden();
    Recorder().InsertAssertion();
    const auto condition = Editor().Condition();
    EXPECT_TRUE(condition->Forbidden());
    EXPECT_EQ(condition->ForbiddenLevel(), 1);
    EXPECT_EQ(condition->ForbiddenScope(), 1);
    // The rule for the prechart does not carry over to the forbidden area, where hot is accepted.
    EXPECT_TRUE(Editor().SetHot(true));
    Change(lamp, state, QStringLiteral("On"));
    ASSERT_TRUE(Editor().Ok());
    // A forbidden condition goes into the chart's separate list of forbidden elements.
    EXPECT_EQ(lsc->Forbiddens(), 1);
}

TEST_F(ConditionEditingTest, OkPlacesTheConditionInItsOwnChart)
{
    Recorder().InsertAssertion();
    Change(lamp, state, QStringLiteral("On"));
    const int elements = lsc->Elements();
    // Another chart becomes current while the editor is open. Ok must use the chart the condition
    // was created for, or the element would end up in the wrong one.
    auto other = std::make_shared<repLSC>();
    other->SetMode(repLSC::kUniversal);
    other->InitSelf(2);
    Recorder().SetCurrentLSC(LSCChartSeam::For(other));
    // Counted after InitSelf, which may add elements of its own.
    const int otherElements = other->Elements();
    ASSERT_TRUE(Editor().Ok());
    EXPECT_EQ(lsc->Elements(), elements + 1);
    EXPECT_EQ(other->Elements(), otherElements);
}

// ---------------------------------------------------------------------------
// The section dialog's checks and write-back

class SectionEditTest : public ConditionEditingTest {
protected:
    // Names the variable directly, so no question has to be answered.
    std::shared_ptr<repVariable> Variable(const QString& name)
    {
        auto variable = Table().GetNewVariable(*lsc);
        variable->SetName(name);
        return variable;
    }
    // Hides the base fixture's Xml, which takes a condition; tests of this class compare single
    // sections.
    QString Xml(const repCondSection& section)
    {
        QDomDocument doc;
        doc.appendChild(section.SaveXML(doc));
        return doc.toString();
    }
};

TEST_F(SectionEditTest, RefusalsLeaveTheSectionUntouched)
{
    // An empty prob means that the probability text is left as Load set it.
    struct Case {
        const char* name;
        int option;
        QString prob;
        const char* message;
    };
    const Case cases[] = {
        {"variable option without a variable", clsCondSectionEdit::kOptVar, {}, "Constrained variable is not defined!"},
        {"time option without a time variable", clsCondSectionEdit::kOptTime, {}, "No time variable is given!"},
        {"probability above 100", clsCondSectionEdit::kOptSelect, "150",
         "The probability must be a whole number from 0 to 100."},
        {"negative probability", clsCondSectionEdit::kOptSelect, "-1",
         "The probability must be a whole number from 0 to 100."},
        {"fractional probability", clsCondSectionEdit::kOptSelect, "12.5",
         "The probability must be a whole number from 0 to 100."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto section = std::make_shared<repCondSection>();
        // A recognizable value: if a refused Ok wrote part of its data, the saved text would
        // differ.
        section->SetValue(QStringLiteral("x"));
        const QString before = Xml(*section);
        clsCondSectionEdit edit;
        edit.Load(section, lsc.get());
        // The option comes before the probability because SelectOption can itself rewrite that
        // text, as the letter "a" in the next test shows.
        edit.SelectOption(c.option);
        if (!c.prob.isEmpty())
            edit.ProbText = c.prob;
        EXPECT_FALSE(edit.Ok());
        EXPECT_EQ(prompts->Last().text, QString::fromLatin1(c.message));
        // The checks must come before the first write, so a refusal leaves no half-changed
        // section.
        EXPECT_EQ(Xml(*section), before);
    }
}

// One edit object is loaded with section after section, so Load must also replace what the
// previous section left in the controls.
TEST_F(SectionEditTest, EachKindIsWrittenFromItsControls)
{
    const auto x = Variable(QStringLiteral("X"));
    const auto t = Variable(QStringLiteral("T"));

    // A new section opens as a free expression; OK at once gives an empty one.
    auto free = std::make_shared<repCondSection>();
    clsCondSectionEdit edit;
    edit.Load(free, lsc.get());
    EXPECT_EQ(edit.SelectedOption(), clsCondSectionEdit::kOptFree);
    ASSERT_TRUE(edit.Ok());
    EXPECT_EQ(free->SectionKind(), repCondSection::kFreeText);
    EXPECT_EQ(free->Value(), QString());

    // An object-property section keeps its kind and takes operator and value.
    auto property = std::make_shared<repCondSection>();
    property->SetSectionKind(repCondSection::kProperty);
    property->SetAppObject(lamp);
    property->SetAppProperty(state);
    edit.Load(property, lsc.get());
    // No option stands for an object-property section, so none is selected and Ok keeps the kind
    // the section came with.
    EXPECT_EQ(edit.SelectedOption(), clsCondSectionEdit::kNoOption);
    edit.Operator = repCondSection::kOpGreater;
    edit.ShowObjName = false;
    // Picking a variable as the value makes the right-hand side a variable, as RHSKind shows after
    // Ok.
    edit.SetPickedValue(3, QString(), x, nullptr);
    ASSERT_TRUE(edit.Ok());
    EXPECT_EQ(property->SectionKind(), repCondSection::kProperty);
    EXPECT_EQ(property->Operator(), repCondSection::kOpGreater);
    EXPECT_EQ(property->RHSKind(), repCondSection::kRHSVariable);
    EXPECT_EQ(property->RHSVariable(), x);
    EXPECT_FALSE(property->ShowObjectName());

    // A variable section turned into a free expression drops its variable
    // and keeps its operator.
    auto variable = std::make_shared<repCondSection>();
    variable->SetSectionKind(repCondSection::kVariable);
    variable->SetLHSVariable(x);
    variable->SetOperator(repCondSection::kOpLess);
    edit.Load(variable, lsc.get());
    EXPECT_EQ(edit.VariableCaption(), QStringLiteral("X"));
    edit.SelectOption(clsCondSectionEdit::kOptFree);
    edit.FreeText = QStringLiteral("SYNC");
    ASSERT_TRUE(edit.Ok());
    EXPECT_EQ(variable->SectionKind(), repCondSection::kFreeText);
    // The variable has to go with the kind, or a free expression would still refer to one.
    EXPECT_EQ(variable->LHSVariable(), nullptr);
    EXPECT_EQ(variable->Operator(), repCondSection::kOpLess);
    EXPECT_EQ(variable->Value(), QStringLiteral("SYNC"));

    // A pick closed without a choice leaves no chosen variable.
    edit.Load(variable, lsc.get());
    edit.SetPickedVariable(x);
    edit.SetPickedVariable(nullptr);
    // The pick selects the variable option and stays on it, but the second call has cleared the
    // choice. Ok therefore refuses for lack of a variable.
    EXPECT_EQ(edit.SelectedOption(), clsCondSectionEdit::kOptVar);
    EXPECT_FALSE(edit.Ok());

    // Random choice: a letter becomes 50, a number is stored as is.
    auto choice = std::make_shared<repCondSection>();
    edit.Load(choice, lsc.get());
    edit.ProbText = QStringLiteral("a");
    // Selecting the option is what replaces the unusable text, before Ok is pressed.
    edit.SelectOption(clsCondSectionEdit::kOptSelect);
    EXPECT_EQ(edit.ProbText, QStringLiteral("50"));
    edit.ProbText = QStringLiteral("30");
    ASSERT_TRUE(edit.Ok());
    EXPECT_EQ(choice->SectionKind(), repCondSection::kRandomChoice);
    EXPECT_EQ(choice->SelectProbability(), 30);

    // A time section with an empty delay is stored with "0".
    auto time = std::make_shared<repCondSection>();
    edit.Load(time, lsc.get());
    edit.SelectOption(clsCondSectionEdit::kOptTime);
    // Given explicitly, as Ok refuses a time section without a time variable.
    edit.Time.SetTimeVariable(t);
    edit.Time.SetOperator(repCondSection::kOpGreaterEqual);
    // The delay is left empty on purpose; a constant right-hand side then needs a value, and "0"
    // is supplied.
    edit.Time.SetRHSKind(repCondSection::kRHSValue);
    ASSERT_TRUE(edit.Ok());
    EXPECT_EQ(time->SectionKind(), repCondSection::kTime);
    EXPECT_EQ(time->LHSVariable(), t);
    EXPECT_EQ(time->Value(), QStringLiteral("0"));
}

// ---------------------------------------------------------------------------
// Timed conditions from "Time Constraint..."

class TimedConditionTest : public ConditionEditingTest {
protected:
    void SetUp() override
    {
        ConditionEditingTest::SetUp();
        // Takes the place of the dialog the user would answer; true stands for OK and false for
        // Cancel. It captures the fixture, so TearDown must remove it before the fixture is gone.
        utlTimedCondition::SetSectionAsker([this](clsCondSectionEdit& edit, repLSC&) {
            ++asked;
            // Asks for a second timed condition while the first is still waiting. If that were not
            // refused, this function would call itself without end.
            if (nested)
                nestedResult = utlTimedCondition::CreateTimedCondition(lamp, *lsc);
            if (!answer)
                return false;
            // With a null variable the Ok below fails, just as it does in the dialog, and the
            // request ends as if cancelled.
            edit.Time.SetTimeVariable(timeVariable);
            edit.Time.SetDelayValue(QStringLiteral("5"));
            return edit.Ok();
        });
    }
    void TearDown() override
    {
        utlTimedCondition::SetSectionAsker(nullptr);
        mgrSequenceMgr::SetTimedConditionCreator(nullptr);
        ConditionEditingTest::TearDown();
    }
    // "Store Time" of the clock: a time assignment with a new variable.
    std::shared_ptr<repVariable> StoreTime()
    {
        Recorder().ObjectPropertySet(Singletons::Get<repRepository>().Clock(), nullptr,
                                     IPropertyMenuClient::kStoreTime, QString(), nullptr, nullptr, 0);
        // The new assignment is expected at the chart's end; if something else is there, the
        // result is null.
        const auto assignment = std::dynamic_pointer_cast<repAssignment>(lsc->Element(lsc->Elements()));
        return assignment ? assignment->Variable() : nullptr;
    }
    // Every condition of the chart, main and forbidden.
    std::vector<std::shared_ptr<repCondition>> Conditions() const
    {
        // In this class Conditions() means the chart's conditions and hides the base fixture's
        // access to the manager.
        std::vector<std::shared_ptr<repCondition>> found;
        for (int d = 1; d <= lsc->Elements(); ++d)
            if (auto condition = std::dynamic_pointer_cast<repCondition>(lsc->Element(d)))
                found.push_back(condition);
        for (int d = 1; d <= lsc->Forbiddens(); ++d)
            if (auto condition = std::dynamic_pointer_cast<repCondition>(lsc->Forbidden(d)))
                found.push_back(condition);
        return found;
    }
    void TimeConstraint()
    {
        // Goes through the recorder as the menu does, so the chart and cursor position are the
        // recorder's. Other tests call CreateTimedCondition directly and pass the chart.
        Recorder().ObjectPropertySet(lamp, nullptr, IPropertyMenuClient::kTimeConstraint, QString(), nullptr,
                                     nullptr, 0);
    }
    // Counts requests that reached the section question, so one refused earlier does not show up
    // here.
    int asked = 0;
    bool answer = true;
    bool nested = false;
    std::shared_ptr<repCondition> nestedResult;
    // What the scripted answer enters as time variable; null makes its OK fail.
    std::shared_ptr<repVariable> timeVariable;
};

TEST_F(TimedConditionTest, TemperatureByAreaAndSectionOrder)
{
    timeVariable = StoreTime();
    ASSERT_NE(timeVariable, nullptr);
    // The cursor is set to cold, yet the main chart expects a hot condition: the temperature
    // follows the area and not the cursor.
    Env().SetTemp(Temperature::Cold);
    struct Case {
        const char* area;
        std::function<void()> move;
        int temperature;
        bool forbidden;
    };
    // The cases share one chart and run in this order. Each starts where the one before left the
    // cursor, and the earlier conditions stay on the chart.
    const Case cases[] = {
        {"main chart", [] {}, Temperature::Hot, false},
        {"prechart", [] { Recorder().InsertPreChart(); }, Temperature::Cold, false},
        {"forbidden area", [] { Recorder().MoveToForbidden(); }, Temperature::Hot, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.area);
        c.move();
        // The new condition's position depends on the area, so it is found as the one missing from
        // the list taken before.
        const auto before = Conditions();
        TimeConstraint();
        const auto after = Conditions();
        ASSERT_EQ(after.size(), before.size() + 1);
        std::shared_ptr<repCondition> condition;
        for (const auto& found : after)
            if (std::find(before.begin(), before.end(), found) == before.end())
                condition = found;
        ASSERT_NE(condition, nullptr);
        EXPECT_EQ(condition->Temperature(), c.temperature);
        EXPECT_EQ(condition->Forbidden(), c.forbidden);
        // Level and scope are 1 in the three areas, including those where the condition is not
        // forbidden.
        EXPECT_EQ(condition->ForbiddenLevel(), 1);
        EXPECT_EQ(condition->ForbiddenScope(), 1);
        EXPECT_TRUE(condition->Symbolic());
        EXPECT_TRUE(condition->IsTimedCondition());
        ASSERT_EQ(condition->Expression()->Sections(), 2);
        EXPECT_EQ(condition->Expression()->Section(1)->SectionKind(), repCondSection::kSynchronization);
        EXPECT_EQ(condition->Expression()->Section(1)->AppObject(), lamp);
        const auto time = condition->Expression()->Section(2);
        EXPECT_EQ(time->SectionKind(), repCondSection::kTime);
        // The scripted answer sets no operator, so ">" is the one a new time section starts with.
        EXPECT_EQ(time->Operator(), repCondSection::kOpGreater);
        EXPECT_EQ(time->LHSVariable(), timeVariable);
        EXPECT_EQ(time->Value(), QStringLiteral("5"));
        // The lamp is the one object named; the time section adds no instance.
        ASSERT_EQ(condition->Instances(), 1);
        EXPECT_EQ(condition->Instance(1)->AppObjectID(), lamp->ID());
    }
}

TEST_F(TimedConditionTest, CancelAddsNothingAndASecondRequestWhileWaitingIsRefused)
{
    timeVariable = StoreTime();
    const int elements = lsc->Elements();
    answer = false;
    TimeConstraint();
    EXPECT_EQ(lsc->Elements(), elements);
    EXPECT_EQ(asked, 1);

    // Without a time variable the dialog's OK is refused: nothing is added.
    answer = true;
    timeVariable = nullptr;
    auto other = std::make_shared<repLSC>();
    // A chart other than the current one, passed directly. This is the second question asked: it
    // is answered, but OK fails without a time variable.
    EXPECT_EQ(utlTimedCondition::CreateTimedCondition(lamp, *other), nullptr);

    nested = true;
    timeVariable = StoreTime();
    TimeConstraint();
    // One cancelled, one refused and this one make three; a nested question would have made four.
    EXPECT_EQ(asked, 3); // the nested request never reached the dialog
    EXPECT_EQ(nestedResult, nullptr);
    // The waiting state must be cleared at the end, or later requests would be refused as well.
    EXPECT_FALSE(utlTimedCondition::Waiting());
}

TEST_F(TimedConditionTest, TheTimeControlOffersEachTimeVariableOnce)
{
    const auto t1 = StoreTime();
    const auto t2 = StoreTime();
    // A second time assignment of t1.
    std::dynamic_pointer_cast<repAssignment>(lsc->Element(lsc->Elements()))->SetVariable(t1);
    // The chart now has three time assignments, of t1, t1 and t3. The list follows the assignments
    // and drops the repeat, so t2, which no time assignment uses any more, is missing.
    auto t3 = StoreTime();
    const auto variables = clsCondSectionEdit::TimeVariables(*lsc);
    ASSERT_EQ(variables.size(), 2u);
    EXPECT_EQ(variables[0], t1);
    EXPECT_EQ(variables[1], t3);

    // A new time section starts on ">" and the last time variable; a section
    // whose time variable is not offered keeps its own.
    auto time = std::make_shared<repCondSection>();
    time->SetSectionKind(repCondSection::kTime);
    clsCondSectionEdit edit;
    edit.Load(std::make_shared<repCondSection>(), lsc.get());
    EXPECT_EQ(edit.Time.Operator(), repCondSection::kOpGreater);
    EXPECT_EQ(edit.Time.TimeVariable(), t3);
    // t2 is not on offer, but loading must not swap it for another variable and so change the
    // section unnoticed.
    time->SetLHSVariable(t2);
    time->SetOperator(repCondSection::kOpLess);
    time->SetValue(QStringLiteral("7"));
    edit.Load(time, lsc.get());
    EXPECT_EQ(edit.Time.TimeVariable(), t2);
    EXPECT_EQ(edit.Time.Operator(), repCondSection::kOpLess);
    EXPECT_EQ(edit.Time.DelayValue(), QStringLiteral("7"));
}

// The windows' wait ends when the dialog is closed by its frame.
TEST_F(TimedConditionTest, TheWaitEndsWhenTheDialogIsClosedByItsFrame)
{
    // The wait runs the event loop, where a chart window that an earlier
    // test left behind may become active and change play-in's chart: each
    // call below starts on this test's chart.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    Recorder().SetCurrentLSC(LSCChartSeam::For(lsc));
    QWidget owner;
    // The owner is a local widget, so Uninstall must run before the test ends and destroys it.
    PlayInUi::Install(&owner);
    timeVariable = StoreTime();
    const int elements = lsc->Elements();
    // TimeConstraint does not return until the dialog is answered. The timer has to be set
    // beforehand and fires in the event loop that the wait runs.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<dlgCondSection*>(w); dialog && dialog->isVisible())
                dialog->close();
    });
    TimeConstraint();
    EXPECT_EQ(lsc->Elements(), elements);
    EXPECT_FALSE(utlTimedCondition::Waiting());

    // And OK in the dialog records the condition.
    Recorder().SetCurrentLSC(LSCChartSeam::For(lsc));
    QTimer::singleShot(0, [this] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<dlgCondSection*>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            // The fields need no input: a new section starts on ">" with the last time variable,
            // and an empty delay is taken as "0".
            dialog->OkButton()->click();
            // After a refusal the dialog would stay open and the wait would not end, so the
            // failure is reported and the dialog closed.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "OK refused: " << prompts->Last().text.toStdString();
                dialog->close();
            }
        }
    });
    TimeConstraint();
    EXPECT_EQ(lsc->Elements(), elements + 1);
    PlayInUi::Uninstall();
}

} // namespace
} // namespace korrin::test
