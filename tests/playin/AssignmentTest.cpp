// Assignments: the variable question, property and time assignments, and
// the assignment dialog with its checks and synchronized objects.
#include "PlayInTestSupport.h"

#include "application/repClock.h"
#include "application/repFunctionInfo.h"
#include "model/ElementKinds.h"
#include "model/repAssignment.h"
#include "model/repInstance.h"
#include "model/repSubChartEnd.h"
#include "model/repVariable.h"
#include "playin/mgrPropertyMenuMgr.h"
#include "playin/ui/PlayInUi.h"
#include "playin/ui/dlgAssignment.h"
#include "playin/utlAssignmentHandler.h"
#include "diagram/mgrObjectMapMgr.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace korrin::test {
namespace {

// Drives assignments through play-in: the question for a variable's name, the recorder's time and
// property assignments, and the assignment dialog. Answers are queued in the fixture's prompts
// before the call that asks, and the records are read afterwards. The recorder does not hand the
// dialog back, so the tests look for it among the visible top-level widgets, click its buttons and
// flush deferred deletions before they check the chart. The menu presenter picks "Synchronized",
// so a right click on the lamp goes straight to the dialog's object list.
class AssignmentTest : public PlayInFixture {
protected:
    void SetUp() override
    {
        PlayInFixture::SetUp();
        PlayInUi::Install(nullptr);
        mgrPropertyMenuMgr::SetPresenter(
            [](const PropertyMenu& menu) { return menu.Find(QStringLiteral("Synchronized")); });
    }
    void TearDown() override
    {
        // A test that stops at a failed assertion can leave its dialog open; closed here, it is
        // not found by the next test's Dialog().
        if (auto* dialog = Dialog())
            dialog->close();
        // Closing only posts the deletion. It is carried out here, while the play-in windows and
        // the fixture the dialog may refer to still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PlayInUi::Uninstall();
        PlayInFixture::TearDown();
    }
    // Visibility matters: a closed dialog waiting for its deletion is still a top-level widget.
    // Null means that no dialog is open.
    static dlgAssignment* Dialog()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<dlgAssignment*>(w); found && found->isVisible())
                return found;
        return nullptr;
    }
    void RightClickLamp() { emit Singletons::Get<mgrObjectMapMgr>().ObjectRightClicked(lamp->ID()); }
    static void Done() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // The prompts' texts in the order they were shown, counted from the last Clear().
    QStringList Texts()
    {
        QStringList texts;
        for (const auto& r : prompts->Records())
            texts << r.text;
        return texts;
    }
};

// A name already used on the chart gives back that variable, so the count of variables stays;
// other outcomes create one. An empty or cancelled answer leaves the default name, "X" followed by
// the variable's ID.
TEST_F(AssignmentTest, TheVariableIsNamedOrChosenByName)
{
    const auto existing = Table().GetNewVariable(*lsc);
    existing->SetName(QStringLiteral("Count"));
    struct Case {
        std::vector<std::optional<QString>> answers;
        QString name;
        bool reused;
    };
    // "NineChars" has nine characters, one over the limit, so it is refused and the question comes
    // again. "EightChr" has exactly eight and is taken, which is why that case needs two queued
    // answers.
    const std::vector<Case> cases = {
        {{QStringLiteral("Total")}, QStringLiteral("Total"), false},
        {{QStringLiteral("Count")}, QStringLiteral("Count"), true},
        {{QStringLiteral("NineChars"), QStringLiteral("EightChr")}, QStringLiteral("EightChr"), false},
        {{QString()}, QString(), false},      // empty: the default name stays
        {{std::nullopt}, QString(), false},   // Cancel: likewise
    };
    for (const Case& c : cases) {
        // Without this, front() below would still be the first question of an earlier case.
        prompts->Clear();
        for (const auto& a : c.answers)
            prompts->Enqueue(a);
        const int before = ChartVariables();
        const auto assignment = utlAssignmentHandler::NewAssignment(*lsc, nullptr);
        ASSERT_NE(assignment, nullptr);
        const auto variable = assignment->Variable();
        if (c.reused) {
            EXPECT_EQ(variable, existing);
            EXPECT_EQ(ChartVariables(), before);
        } else {
            EXPECT_EQ(ChartVariables(), before + 1);
            EXPECT_EQ(variable->Name(),
                      c.name.isEmpty() ? QStringLiteral("X%1").arg(variable->ID()) : c.name);
        }
        EXPECT_EQ(prompts->Records().front().title, QStringLiteral("Assignment Variable"));
        // Record 0 is the question, record 1 the refusal, record 2 the repeated question, whose
        // extra carries the refused name.
        if (c.answers.size() == 2) {
            EXPECT_EQ(prompts->Records()[1].text, QStringLiteral("Variable names are limited to 8 characters!"));
            EXPECT_EQ(prompts->Records()[2].extra, QStringLiteral("NineChars"));
        }
    }
}

TEST_F(AssignmentTest, StoreTimeAndAFullFunctionalAssignment)
{
    prompts->EnqueueText(QStringLiteral("Now"));
    const auto clock = Singletons::Get<repRepository>().Clock();
    Recorder().ObjectPropertySet(clock, nullptr, IPropertyMenuClient::kStoreTime, QString(), nullptr, nullptr, 0);
    // The chart starts with two elements, so the first one recorded is at 3.
    const auto stored = std::dynamic_pointer_cast<repAssignment>(lsc->Element(3));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->AssignmentKind(), repAssignment::kTime);
    EXPECT_EQ(stored->Variable()->Name(), QStringLiteral("Now"));
    EXPECT_EQ(stored->Variable()->Value(), stored->Value());
    EXPECT_EQ(stored->Variable()->AppType(), clock->AppProperty(1)->AppType());
    EXPECT_EQ(stored->Instance(1)->AppObjectID(), clock->ID());

    // A term without an implemented function leaves the variable's type.
    const auto variable = Table().GetNewVariable(*lsc);
    // The type is set beforehand so that a change made by the handler would show.
    const auto type = clock->AppProperty(1)->AppType();
    variable->SetAppType(type);
    repFunctionInfo identity;
    utlAssignmentHandler handler;
    const auto full = handler.CreateFullFuncAssignment(lsc, variable, identity);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->AssignmentKind(), repAssignment::kFunction);
    EXPECT_EQ(full->Variable(), variable);
    EXPECT_EQ(variable->AppType(), type);
}

TEST_F(AssignmentTest, ANewFunctionalAssignmentIsCheckedAndAddedInsideTheOpenLoop)
{
    // With the loop opened first, the assignment has to land in the subchart rather than in the
    // main chart.
    Recorder().InsertLoop(false);
    prompts->EnqueueText(QStringLiteral("Total"));
    Recorder().InsertAssignment();
    dlgAssignment* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // Assignment mode lasts as long as the dialog is open; it is checked again after OK.
    EXPECT_TRUE(Env().AssignmentMode());
    EXPECT_EQ(dialog->VariableLabel()->text(), QStringLiteral("Total :="));
    EXPECT_TRUE(dialog->FunctionOption()->isChecked());
    EXPECT_EQ(dialog->ObjectPropertyLabel()->text(), QStringLiteral("N/A"));
    EXPECT_FALSE(dialog->PropertyOption()->isEnabled());
    // Saves a picture only when the variable names a directory; the checks do not depend on it.
    if (const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR"); !dir.isEmpty())
        dialog->grab().save(dir + QStringLiteral("/playin-assignment-dialog.png"));

    // A menu report recorded while the dialog is open lands first; the
    // assignment keeps its place before it.
    Recorder().ObjectPropertySet(lamp, state, IPropertyMenuClient::kValue, QStringLiteral("On"), nullptr, nullptr,
                                 IPropertyMenuClient::kOwnProperty);

    // From here Texts() holds just the refusals of OK.
    prompts->Clear();
    // OK checks the objects first: with none chosen it refuses and leaves the dialog open.
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    // A right click toggles the lamp: the first adds it, the second removes it and the third,
    // below, adds it again.
    RightClickLamp();
    RightClickLamp(); // twice: off again
    EXPECT_TRUE(dialog->SyncObjectNames().isEmpty());
    RightClickLamp();
    EXPECT_EQ(dialog->SyncObjectNames(), QStringList{"Lamp"});
    // The lamp now satisfies the first check, so OK gets as far as the second one. The function
    // option is still checked and has no function.
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Texts(), (QStringList{"No objects are associated/synchronized with this assignment!",
                                    "No function is assigned!"}));
    // A plain value needs no function, so the same dialog now passes both checks.
    dialog->ValueOption()->setChecked(true);
    dialog->ValueBox()->setText(QStringLiteral("5"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    Done();
    EXPECT_EQ(Dialog(), nullptr);
    EXPECT_FALSE(Env().AssignmentMode());

    const auto loop = Stack().CurrentSubLSC();
    // The number after "@" is the display position. The assignment takes 4 and pushes the report
    // recorded meanwhile to 5.
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "3@3", "12@4", "1@5"}));
    const auto assignment = std::dynamic_pointer_cast<repAssignment>(lsc->Element(4));
    ASSERT_NE(assignment, nullptr);
    EXPECT_EQ(assignment->AssignmentKind(), repAssignment::kValue);
    EXPECT_EQ(assignment->Value(), QStringLiteral("5"));
    EXPECT_EQ(assignment->Variable()->Value(), QStringLiteral("5"));
    EXPECT_EQ(assignment->OwnerSubLSC(), loop);
    ASSERT_EQ(assignment->Instances(), 1);
    EXPECT_EQ(assignment->Instance(1)->AppObjectID(), lamp->ID());
    // The loop starts at 3 and holds rows 4 and 5, so its end moves to 6.
    EXPECT_EQ(loop->ChartEnd()->Position(), 6); // two rows of contents
    // An insertion before an existing row must renumber what follows, so that index and display
    // order stay equal.
    for (int d = 1; d <= lsc->Elements(); ++d)
        EXPECT_EQ(lsc->Element(d)->DisplayOrder(), d);
}

TEST_F(AssignmentTest, CancelAndTheCloseBoxAddNothingAndObjectsComeFromTheAssignmentsChart)
{
    prompts->EnqueueText(QStringLiteral("Total"));
    Recorder().InsertAssignment();
    dlgAssignment* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    // Another chart becomes current while the dialog is open.
    auto other = std::make_shared<repLSC>();
    other->SetID(QStringLiteral("ID6002"));
    Recorder().SetCurrentLSC(LSCChartSeam::For(other));
    // The lamp's instance must go to the chart the dialog was opened for, not to the one that is
    // current now.
    RightClickLamp();
    EXPECT_EQ(dialog->SyncObjectNames(), QStringList{"Lamp"});
    EXPECT_NE(lsc->GetInstanceByAppObjID(lamp->ID()), nullptr);
    EXPECT_EQ(other->Instances(), 0);
    dialog->close();
    Done();
    EXPECT_EQ(Dialog(), nullptr);
    // Still the two elements the chart started with.
    EXPECT_EQ(lsc->Elements(), 2);
    EXPECT_FALSE(Env().AssignmentMode());
    EXPECT_NE(Table().GetVariableByName(*lsc, QStringLiteral("Total")), nullptr); // the variable stays

    // An existing property assignment edited: switching to a value keeps
    // its object and property.
    Recorder().SetCurrentLSC(LSCChartSeam::For(lsc));
    prompts->EnqueueText(QStringLiteral("Level"));
    Recorder().ObjectPropertySet(lamp, state, IPropertyMenuClient::kStoreProperty, QString(), nullptr, nullptr, 0);
    const auto stored = std::dynamic_pointer_cast<repAssignment>(lsc->Element(3));
    ASSERT_NE(stored, nullptr);
    // Held by a shared pointer because the dialog must be able to outlive this local reference.
    auto handler = std::make_shared<utlAssignmentHandler>();
    handler->ViewAssmtProperties(lsc, stored);
    handler.reset(); // the dialog keeps it
    dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->PropertyOption()->isChecked());
    EXPECT_EQ(dialog->ObjectPropertyLabel()->text(), QStringLiteral("The State of Lamp"));
    EXPECT_EQ(dialog->SyncObjectNames(), QStringList{"Lamp"});
    dialog->ValueOption()->setChecked(true);
    dialog->ValueBox()->setText(QStringLiteral("9"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    Done();
    EXPECT_EQ(stored->AssignmentKind(), repAssignment::kValue);
    EXPECT_EQ(stored->AppProperty(), state);
    // The stored assignment was changed in place, so no fourth element appears.
    EXPECT_EQ(lsc->Elements(), 3);
}

} // namespace
} // namespace korrin::test
