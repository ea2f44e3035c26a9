// The dialogs that host a reference control refuse at OK a variable picked
// "<From LSC>" from another chart than the one their element belongs to:
// the warning names the variable, the dialog stays open and nothing is
// written; a variable of the element's own chart is then taken.
#include "ReferenceControlTestSupport.h"

#include "playin/ForeignVariables.h"
#include "playin/ui/dlgMethodInfo.h"

#include <functional>

namespace korrin::test {
namespace {

class ForeignVariablePicksTest : public ReferenceControlTest {
protected:
    void SetUp() override
    {
        ReferenceControlTest::SetUp();
        other = std::make_shared<repLSC>();
        other->SetMode(repLSC::kUniversal);
        other->InitSelf(2);
        theirs = Table().GetNewVariable(*other);
        theirs->SetName(QStringLiteral("Theirs"));
        theirs->SetAppType(speed);
        mine = Var(QStringLiteral("Mine"), QStringLiteral("4"));
        // A message of each chart offers its variable to a pick.
        theirsMessage = std::make_shared<repMessage>();
        theirsMessage->SetVariable(theirs);
        mineMessage = std::make_shared<repMessage>();
        mineMessage->SetVariable(mine);
    }

    // The texts of the messages shown, joined.
    std::string Shown()
    {
        QStringList texts;
        for (const PromptRecord& record : prompts->Records())
            texts << record.text;
        return texts.join(QLatin1Char('\n')).toStdString();
    }

    // Picks "<From LSC>" for the control's first parameter with a click on
    // the message.
    static void PickFirstParam(ctlRefBase& control, const std::shared_ptr<repMessage>& message)
    {
        ClickLater(control, message);
        ChooseRow(control, 0, ctlRefBase::kRowFromLSC);
    }

    std::shared_ptr<repLSC> other;
    std::shared_ptr<repVariable> theirs;
    std::shared_ptr<repVariable> mine;
    std::shared_ptr<repMessage> theirsMessage;
    std::shared_ptr<repMessage> mineMessage;
};

TEST_F(ForeignVariablePicksTest, EachHostRefusesAnotherChartsVariableAtOkAndTakesItsOwn)
{
    // One host dialog, shown: its control, its OK, what uses the value, and
    // the parameter the dialog wrote (null while nothing is written).
    struct Host {
        QDialog* dialog;
        ctlRefBase* control;
        QPushButton* ok;
        std::function<std::shared_ptr<repVariable>()> written;
    };
    struct Row {
        const char* user;
        std::function<Host()> open;
    };
    std::unique_ptr<QDialog> shown;
    auto assignment = std::make_shared<repAssignment>();
    std::shared_ptr<repMethodInfo> call;
    std::shared_ptr<repFunctionInfo> term;
    bool finished = false;
    const Row rows[] = {
        {"an assignment",
         [&] {
             EXPECT_TRUE(lsc->AddInstanceIfMissing(*lamp));
             assignment->SetVariable(Var(QStringLiteral("Acc"), QStringLiteral("0")));
             assignment->SetAssignmentKind(repAssignment::kFunction);
             assignment->SetFuncInfo(Term(1));
             assignment->AddInstance(lsc->GetInstanceByAppObjID(lamp->ID()));
             auto* dialog = new dlgAssignment;
             dialog->SetAssignment(lsc, assignment);
             shown.reset(dialog);
             return Host{dialog, dialog->ReferenceControl(), dialog->OkButton(),
                         [&] { return assignment->FuncInfo()->Param(1); }};
         }},
        {"a message",
         [&] {
             auto* dialog = new dlgMethodInfo;
             call = Call(1);
             dialog->SetMethodInfo(call);
             dialog->SetOwnChart([this] { return lsc->IDText(); });
             QObject::connect(dialog, &dlgMethodInfo::Finished, [&] { finished = true; });
             shown.reset(dialog);
             return Host{dialog, dialog->ReferenceControl(), dialog->OkButton(),
                         [&] { return finished ? call->Param(1) : nullptr; }};
         }},
        {"a condition",
         [&] {
             auto* dialog = new dlgSetNewVal;
             // Max(a, b): b bound already.
             term = Term(1);
             term->SetParam(2, mine);
             dialog->SetFuncInfo(term);
             dialog->SetOwnChart([this] { return lsc->IDText(); }, QStringLiteral("a condition"));
             QObject::connect(dialog, &dlgSetNewVal::Finished, [&] { finished = true; });
             shown.reset(dialog);
             return Host{dialog, dialog->ReferenceControl(), dialog->OkButton(),
                         [&] { return finished ? term->Param(1) : nullptr; }};
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.user);
        finished = false;
        const Host host = row.open();
        ASSERT_NO_FATAL_FAILURE(ShowOnTop(*host.dialog));

        PickFirstParam(*host.control, theirsMessage);
        prompts->Clear();
        QTest::mouseClick(host.ok, Qt::LeftButton);
        EXPECT_EQ(Shown(),
                  foreign_variables::RefusalText(QStringLiteral("Theirs"), QString::fromLatin1(row.user)).toStdString());
        EXPECT_TRUE(host.dialog->isVisible());
        EXPECT_EQ(host.written(), nullptr);

        PickFirstParam(*host.control, mineMessage);
        prompts->Clear();
        QTest::mouseClick(host.ok, Qt::LeftButton);
        EXPECT_EQ(Shown(), "");
        EXPECT_FALSE(host.dialog->isVisible());
        EXPECT_EQ(host.written(), mine);
        shown.reset();
    }
}

TEST_F(ForeignVariablePicksTest, WithoutItsChartTheNewValueDialogTakesAnyVariable)
{
    // The play-out and jump-start values name no chart.
    dlgSetNewVal dialog;
    auto term = Term(1);
    term->SetParam(2, mine);
    dialog.SetFuncInfo(term);
    ASSERT_NO_FATAL_FAILURE(ShowOnTop(dialog));
    PickFirstParam(*dialog.ReferenceControl(), theirsMessage);
    prompts->Clear();
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(term->Param(1), theirs);
}

} // namespace
} // namespace korrin::test
