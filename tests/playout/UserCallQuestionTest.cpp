// The User Call question: its logic without a window, the dialog driven
// through its controls, the prompt fallback and the where-used queries of
// the object dialog.
#include "PrimitivesTestSupport.h"

#include "playout/clsUserCallQuestion.h"
#include "playout/ui/PlayoutPrimitivesUi.h"
#include "playout/ui/dlgChartTraceQuestion.h"

#include "application/ui/DialogRunner.h"
#include "application/ui/dlgAppObject.h"
#include "Twips.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace korrin::test {
namespace {

// Checks a question put to the user during play-out on three paths: the question object alone, the
// same object shown through its dialog, and the fallback to the prompts when no dialog is
// connected. A test poses a yes/no or a number question, answers it directly or through Show, and
// then reads the result back from the question object. Show finds the dialog through a presenter
// set on the class and not on one question, so a test that connects the dialog would change the
// next one if TearDown did not disconnect it.
class UserCallQuestionTest : public PrimitivesFixture {
protected:
    void TearDown() override
    {
        // The presenter and the where-used queries are static, so they outlive the test that set
        // them. Empty ones bring back the unconnected state that the prompt fallback test relies
        // on.
        clsUserCallQuestion::SetPresenter({});
        dlgAppObject::SetUsageQueries({}, {});
        PrimitivesFixture::TearDown();
    }

    // A missing name is recorded as a failure but does not stop the test: the null pointer is
    // still returned, and callers use it at once. A renamed control therefore shows up as this
    // failure, with its name, just before a crash.
    template <class W>
    static W* Child(const QWidget& parent, const char* name)
    {
        W* w = parent.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Qt reports a widget as visible only while its ancestors are shown as well, so this tells
    // hidden controls from shown ones only inside the handler, while the dialog is open.
    static bool Shown(const QWidget& parent, const char* name) { return Child<QWidget>(parent, name)->isVisible(); }

    // Shows the question through the dialog; `drive` plays the user.
    static void Ask(clsUserCallQuestion& question, const std::function<void(dlgChartTraceQuestion&)>& drive)
    {
        clsUserCallQuestion::SetPresenter(&dlgChartTraceQuestion::Present);
        // The handler has to be in place before Show, which hands it the dialog and comes back
        // once the user's part is played. The ASSERT leaves only the lambda, so a wrong dialog
        // type is recorded while the calling test carries on.
        DialogRunner::HandlerScope scope([&](QDialog& dialog) {
            auto* d = dynamic_cast<dlgChartTraceQuestion*>(&dialog);
            ASSERT_NE(d, nullptr);
            drive(*d);
        });
        question.Show();
    }
};

TEST_F(UserCallQuestionTest, TheLogicKeepsPresetsRefusesTextAndAnswersOnClose)
{
    clsUserCallQuestion fresh;
    EXPECT_FALSE(fresh.GetBooleanResult());
    EXPECT_FALSE(fresh.ShouldAskAgain());
    EXPECT_EQ(fresh.GetQuantitiveResult(), "0");
    EXPECT_FALSE(fresh.PromptChosen());

    struct Row {
        const char* typed;
        bool accepted;
        const char* result;
    };
    // Refused input leaves the result at the initial "0", so "three" and the empty text both read
    // back as "0", while " 12 " is accepted and loses its blanks. The comma in "1,5" is not taken
    // as a decimal point.
    const Row rows[] = {
        {"3", true, "3"},
        {" 12 ", true, "12"},
        {"100000", true, "100000"}, // beyond 16 bits: kept as text
        {"2.5", true, "2.5"},
        {"", false, "0"},
        {"three", false, "0"},
        {"0x10", false, "0"},
        {"1,5", false, "0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        // Each row gets a prompt recorder of its own, so the count of one warning below belongs to
        // this row alone.
        PromptScope prompts;
        clsUserCallQuestion q;
        q.PopupQuantitiveQuestion("How many?");
        EXPECT_EQ(q.Ok(row.typed, true), row.accepted);
        EXPECT_EQ(q.GetQuantitiveResult(), row.result);
        // The ask-again choice passed to Ok is true in each row, yet it is kept only when the
        // number is accepted: a refused answer changes neither the result nor the choice.
        EXPECT_EQ(q.ShouldAskAgain(), row.accepted);
        if (row.accepted) {
            EXPECT_TRUE(prompts->Records().empty());
        } else {
            ASSERT_EQ(prompts->Records().size(), 1u);
            EXPECT_EQ(prompts->Last().text, "Number of loop Iterations should be numeric!");
            EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
        }
    }

    // Closing: No for a yes/no question, the preset for a number question.
    clsUserCallQuestion yesNo;
    yesNo.PopupBooleanQuestion("Holds?");
    // Yes is given first so that the No after Close must come from closing and cannot be just the
    // initial value.
    yesNo.AnswerYes();
    yesNo.Close();
    EXPECT_FALSE(yesNo.GetBooleanResult());
    clsUserCallQuestion number;
    number.PopupQuantitiveQuestion("How many?");
    number.SetLoopInfo(true, 4);
    number.Close();
    EXPECT_EQ(number.GetQuantitiveResult(), "4");
    EXPECT_TRUE(number.ShouldAskAgain());
    // SetLoopInfo without ask-again keeps an earlier choice.
    number.SetLoopInfo(false, 6);
    EXPECT_TRUE(number.PromptChosen());
    // Only the preset moves from 4 to 6 here; the ask-again choice made with the 4 stays.
    EXPECT_EQ(number.PresetAnswer(), "6");
}

TEST_F(UserCallQuestionTest, AYesNoQuestionShowsOnlyYesAndNoAndEnterAnswersYes)
{
    struct Row {
        const char* action;
        bool answer;
    };
    const Row rows[] = {{"enter", true}, {"cmdYes", true}, {"cmdNo", false}, {"close", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        clsUserCallQuestion q;
        q.PopupBooleanQuestion("Does x hold ?");
        if (std::string(row.action) == "close")
            q.AnswerYes(); // closing must still answer No
        // The checks sit inside the handler, so without this flag the test would pass if Show
        // never opened the dialog.
        bool seen = false;
        Ask(q, [&](dlgChartTraceQuestion& d) {
            seen = true;
            EXPECT_EQ(d.windowTitle(), "User Call");
            EXPECT_EQ(Child<QLabel>(d, "lblQuestion")->text(), "Does x hold ?");
            EXPECT_GE(d.width(), TwipsToPixels(3375)); // the design width bounds the layout from below
            EXPECT_TRUE(Shown(d, "cmdYes"));
            EXPECT_TRUE(Shown(d, "cmdNo"));
            EXPECT_FALSE(Shown(d, "cmdOK"));
            EXPECT_FALSE(Shown(d, "Frame1"));
            EXPECT_FALSE(Shown(d, "txtAnswer"));
            EXPECT_TRUE(Child<QPushButton>(d, "cmdYes")->isDefault());
            const std::string action = row.action;
            // The key goes to the dialog and not to a button, so it reaches cmdYes only because
            // that is the default button.
            if (action == "enter")
                QTest::keyClick(&d, Qt::Key_Return);
            else if (action == "close")
                d.close();
            else
                QTest::mouseClick(Child<QPushButton>(d, row.action), Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_TRUE(seen);
        EXPECT_EQ(q.GetBooleanResult(), row.answer);
    }
}

TEST_F(UserCallQuestionTest, ANumberQuestionTakesItsPresetAndRefusesText)
{
    struct Row {
        bool askAgain;
        bool choosePrompt;   // the user picks "Prompt every ..."
        const char* typed;   // nullptr: the preset stays
        const char* result;
        bool again;
    };
    // With a preset of 4, the first two rows accept it unchanged and differ only in the option
    // checked at the start. The third starts on the limit option, switches to the prompt option
    // and types 7, so both the number and the choice must come from the controls.
    const Row rows[] = {
        {true, false, nullptr, "4", true},
        {false, false, nullptr, "4", false},
        {false, true, "7", "7", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.result);
        clsUserCallQuestion q;
        q.PopupQuantitiveQuestion("Iterations of loop 3 ?");
        q.SetLoopInfo(row.askAgain, 4);
        q.Locate(1500, 3000);
        Ask(q, [&](dlgChartTraceQuestion& d) {
            EXPECT_FALSE(Shown(d, "cmdYes"));
            EXPECT_FALSE(Shown(d, "cmdNo"));
            EXPECT_TRUE(Shown(d, "cmdOK"));
            EXPECT_TRUE(Shown(d, "Frame1"));
            EXPECT_TRUE(Child<QPushButton>(d, "cmdOK")->isDefault());
            // The options show their whole texts.
            for (const char* option : {"optLimit", "optPrompt"}) {
                auto* button = Child<QRadioButton>(d, option);
                EXPECT_GE(button->width(), button->sizeHint().width()) << option;
                EXPECT_LE(button->geometry().right(), Child<QGroupBox>(d, "Frame1")->width()) << option;
            }
            // Locate takes the top before the left, both in twips: Locate(1500, 3000) puts the
            // dialog at x = 3000 and y = 1500 twips, converted to pixels. Swapped arguments would
            // fail here.
            EXPECT_EQ(d.pos(), QPoint(TwipsToPixels(3000), TwipsToPixels(1500)));
            auto* box = Child<QLineEdit>(d, "txtAnswer");
            EXPECT_EQ(box->text(), "4");
            EXPECT_EQ(Child<QRadioButton>(d, "optPrompt")->isChecked(), row.askAgain);
            EXPECT_EQ(Child<QRadioButton>(d, "optLimit")->isChecked(), !row.askAgain);
            if (row.choosePrompt)
                QTest::mouseClick(Child<QRadioButton>(d, "optPrompt"), Qt::LeftButton);
            if (row.typed) {
                // The box already holds the preset "4"; selecting it makes the typed 7 replace it
                // instead of being added to it.
                box->selectAll();
                QTest::keyClicks(box, row.typed);
            }
            QTest::mouseClick(Child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_EQ(q.GetQuantitiveResult(), row.result);
        EXPECT_EQ(q.ShouldAskAgain(), row.again);
    }

    // Text is refused and the dialog stays open until a number is given.
    clsUserCallQuestion q;
    q.PopupQuantitiveQuestion("Iterations ?");
    Ask(q, [&](dlgChartTraceQuestion& d) {
        auto* box = Child<QLineEdit>(d, "txtAnswer");
        QTest::keyClicks(box, "many");
        QTest::mouseClick(Child<QPushButton>(d, "cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());
        ASSERT_FALSE(m_prompts->Records().empty());
        EXPECT_EQ(m_prompts->Last().text, "Number of loop Iterations should be numeric!");
        // The refused text is still in the box and has to go first, or the 2 would be added to
        // "many" and be refused as well. Return in the box then works like a click on OK.
        box->clear();
        QTest::keyClicks(box, "2");
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(q.GetQuantitiveResult(), "2");
    EXPECT_FALSE(q.ShouldAskAgain());
}

TEST_F(UserCallQuestionTest, WithoutTheDialogTheQuestionGoesToThePrompts)
{
    clsUserCallQuestion yesNo;
    yesNo.PopupBooleanQuestion("Holds?");
    // The prompts answer from a queue, so each answer must be queued before Show asks for it.
    m_prompts->Enqueue(MsgResult::Yes);
    yesNo.Show();
    EXPECT_TRUE(yesNo.GetBooleanResult());
    EXPECT_EQ(m_prompts->Last().buttons, MsgButtons::YesNo);

    clsUserCallQuestion number;
    number.PopupQuantitiveQuestion("How many?");
    number.SetLoopInfo(false, 3);
    m_prompts->EnqueueText("lots");
    m_prompts->EnqueueText("5");
    number.Show();
    EXPECT_EQ(number.GetQuantitiveResult(), "5");
    ASSERT_EQ(m_prompts->Records().size(), 4u); // question, input, warning, input
    // The first input offers the preset 3, while the one after the warning offers the refused text
    // "lots" again, so the user can correct it.
    EXPECT_EQ(m_prompts->Records()[1].extra, "3");
    EXPECT_EQ(m_prompts->Records()[2].text, "Number of loop Iterations should be numeric!");
    EXPECT_EQ(m_prompts->Records()[3].extra, "lots");

    m_prompts->EnqueueCancel();
    number.Show();
    // The same question was answered with 5 before; cancelling goes back to the preset 3 and does
    // not keep that earlier answer.
    EXPECT_EQ(number.GetQuantitiveResult(), "3"); // cancelled: the preset
}

TEST_F(UserCallQuestionTest, InstallingConnectsTheDialogAndTheObjectDialogsWhereUsedQueries)
{
    PlayoutPrimitivesUi::Install();
    m_chart->SetName("Heating");
    // This message sets property 2 of the Oven and so makes the chart a user of it. The chart is
    // then added to a use case of the repository's specification, where the where-used query can
    // come upon it.
    PropMsg(*m_chart, m_lampInst, m_ovenInst, 2, Var("1"));
    auto useCase = std::make_shared<repUseCase>();
    useCase->AddLSC(m_chart);
    Singletons::Get<repRepository>().Specification()->AddUseCase(useCase);

    // The object dialog refuses to delete the Oven's Power, naming the chart.
    DialogRunner::HandlerScope scope([&](QDialog& dialog) {
        auto* list = dialog.findChild<QListWidget*>("lstProps");
        ASSERT_NE(list, nullptr);
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->text().contains("Power"))
                list->setCurrentRow(i);
        }
        auto* del = dialog.findChild<QPushButton*>("cmdDelProperty");
        ASSERT_NE(del, nullptr);
        QTest::mouseClick(del, Qt::LeftButton);
    });
    dlgAppObject::Edit(m_oven);
    ASSERT_FALSE(m_prompts->Records().empty());
    EXPECT_TRUE(m_prompts->Last().text.startsWith("Property cannot be deleted!"));
    EXPECT_TRUE(m_prompts->Last().text.endsWith("Heating"));
    EXPECT_TRUE(m_oven->GetPropertyByID(2));

    // User Call questions now show the dialog.
    clsUserCallQuestion q;
    q.PopupBooleanQuestion("Holds?");
    bool shown = false;
    // This scope opens while the first one is still alive and has to take over from it: the first
    // handler looks for the property list, which the question's dialog does not have. No presenter
    // is set here either, so only Install can have connected the dialog.
    DialogRunner::HandlerScope dialogScope([&](QDialog& dialog) {
        shown = dynamic_cast<dlgChartTraceQuestion*>(&dialog) != nullptr;
        QTest::mouseClick(dialog.findChild<QPushButton*>("cmdYes"), Qt::LeftButton);
    });
    q.Show();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(q.GetBooleanResult());
}

} // namespace
} // namespace korrin::test
