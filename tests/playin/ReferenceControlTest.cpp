// The reference controls driven as the user drives them: moves over the
// parameters open the list, a release over a row binds the parameter in one
// of its four ways, picks from a chart wait for an element click while the
// host's OK and Cancel are disabled; the method twin's differences; the
// parameter selection dialog.
#include "ReferenceControlTestSupport.h"

namespace korrin::test {
namespace {

// Terms of no, five and two parameters are shown one after the other on the same control.
// Distances are compared with a tolerance of one pixel, because widgets can only stand on whole
// pixels.
TEST_F(ReferenceControlTest, ParametersAreLaidOutInTwipsWithCommasAndTheControlGrows)
{
    QWidget window;
    auto* control = Host<ctlRefFunc>(window);
    // Without a term the control shows a placeholder in angle brackets and hides its parameter
    // labels. The same brackets mark unbound parameters below.
    EXPECT_EQ(control->NameLabel()->text(), QStringLiteral("<Function>"));
    for (int i = 0; i < ctlRefBase::kMaxParams; ++i)
        EXPECT_FALSE(control->ParamLabel(i)->isVisible());

    // No parameters: "(" and ")" 90 twips apart.
    control->SetFunctionInfo(Term(3));
    EXPECT_EQ(control->NameLabel()->text(), QStringLiteral("Now"));
    EXPECT_NEAR(ctlRefBase::LeftTwips(control->RightParen()) - ctlRefBase::LeftTwips(control->LeftParen()), 90,
                kTwipsPerPixel);
    EXPECT_TRUE(control->FuncOption()->isChecked());
    EXPECT_FALSE(control->VarOption()->isChecked());

    // Five parameters: each but the last ends with ","; the tips give name
    // and type, and a bound one its variable.
    const int widthBefore = control->WidthTwips();
    auto term = Term(2);
    // Parameters count from 1 in the term but from 0 in the control's labels, so the second
    // parameter, bound here, shows up in ParamLabel(1) as "Limit,".
    term->SetParam(2, Var(QStringLiteral("Limit"), QStringLiteral("70")));
    control->SetFunctionInfo(term);
    QStringList captions;
    for (int i = 0; i < ctlRefBase::kMaxParams; ++i) {
        EXPECT_TRUE(control->ParamLabel(i)->isVisible());
        captions << control->ParamLabel(i)->text();
    }
    EXPECT_EQ(captions, (QStringList{QStringLiteral("<firstAddend>,"), QStringLiteral("Limit,"),
                                     QStringLiteral("<thirdAddend>,"), QStringLiteral("<fourthAddend>,"),
                                     QStringLiteral("<fifthAddend>")}));
    EXPECT_EQ(control->ParamLabel(0)->toolTip(), QStringLiteral("firstAddend: Speed"));
    // The label now shows the variable, so the tip is where the parameter's own name, second, can
    // still be read.
    EXPECT_EQ(control->ParamLabel(1)->toolTip(), QStringLiteral("second: Speed(Limit=70)"));
    // Labels stand 60 twips apart, left to right.
    for (int i = 1; i < ctlRefBase::kMaxParams; ++i)
        EXPECT_NEAR(ctlRefBase::LeftTwips(control->ParamLabel(i))
                        - (ctlRefBase::LeftTwips(control->ParamLabel(i - 1))
                           + ctlRefBase::WidthOfTwips(control->ParamLabel(i - 1))),
                    60, kTwipsPerPixel);
    // The long list widened the control to ")" + 300 and the frame to ")" + 100.
    const int right = ctlRefBase::LeftTwips(control->RightParen());
    EXPECT_GT(control->WidthTwips(), widthBefore);
    EXPECT_NEAR(control->WidthTwips(), right + 300, kTwipsPerPixel);
    EXPECT_NEAR(ctlRefBase::WidthOfTwips(control->Frame()), right + 100, kTwipsPerPixel);

    // Back to two parameters: the others are hidden, the control keeps its width.
    control->SetFunctionInfo(Term(1));
    EXPECT_TRUE(control->ParamLabel(1)->isVisible());
    EXPECT_FALSE(control->ParamLabel(2)->isVisible());
    // right was measured with five parameters, so this holds only if the shorter list did not
    // shrink the control.
    EXPECT_NEAR(control->WidthTwips(), right + 300, kTwipsPerPixel);
}

TEST_F(ReferenceControlTest, NewValueBindsANamedVariableAndAsksWhetherItIsConstant)
{
    QWidget window;
    auto* control = Host<ctlRefFunc>(window);
    auto term = Term(1);
    control->SetFunctionInfo(term);
    QSignalSpy changed(control, &ctlRefFunc::FuncChanged);

    // A case scripts the user: how the value dialog ends, what is typed each time the name box
    // opens, and the reply to the question about the constant. The last two fields are the
    // outcome.
    struct Case {
        const char* what;
        bool cancelValue;
        std::vector<QString> names; // answers to the name box; empty text = Cancel
        MsgResult constant;
        QString expectedName; // empty: unbound
        bool expectedConstant;
    };
    const QString defaultName = QStringLiteral("X%1").arg(Table().Variables() + 1);
    const std::vector<Case> cases = {
        {"named, constant", false, {QStringLiteral("Gear")}, MsgResult::Yes, QStringLiteral("Gear"), true},
        {"too long, asked again", false, {QStringLiteral("Overlong9"), QStringLiteral("Top")}, MsgResult::No,
         QStringLiteral("Top"), false},
        {"cancelled name keeps the default", false, {QString()}, MsgResult::No, QStringLiteral("default"), false},
        {"value dialog cancelled", true, {}, MsgResult::Yes, QString(), false},
    };
    // The cases share one term, so each replaces the binding of the one before. The cancelled
    // dialog comes last and therefore finds a bound parameter, which it must leave unbound.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompts->Clear();
        // Prompts take their answers in queue order, the names first and then the constant
        // question. Overlong9 is turned down and the box opens again, which takes Top from the
        // queue.
        for (const QString& name : c.names) {
            if (name.isEmpty())
                prompts->EnqueueCancel();
            else
                prompts->EnqueueText(name);
        }
        // A cancelled value dialog asks nothing more, so no answer is queued for it.
        if (!c.cancelValue)
            prompts->Enqueue(c.constant);
        QStringList dialogs;
        // ChooseRow returns only after the dialog has closed, so the handler that operates it must
        // be in place beforehand. It lasts until the end of the round.
        DialogRunner::HandlerScope scope([&](QDialog& d) {
            // A dynamic_cast to a reference throws when the type does not match, so a different
            // dialog opening here cannot go unnoticed.
            auto& value = dynamic_cast<dlgSetNewVal&>(d);
            dialogs << value.windowTitle();
            // The value dialog offers no references here.
            EXPECT_FALSE(value.findChild<ctlRefFunc*>()->isVisible());
            value.ValueBox()->setText(QStringLiteral("55"));
            QTest::mouseClick(c.cancelValue ? value.CancelButton() : value.OkButton(), Qt::LeftButton);
        });
        const int before = changed.count();
        ChooseRow(*control, 0, ctlRefBase::kRowNewValue);
        EXPECT_EQ(dialogs, QStringList{QStringLiteral("New Value ...")});
        // Even the cancelled dialog raises the signal once, since it removes the binding.
        EXPECT_EQ(changed.count(), before + 1);
        const auto bound = term->Param(1);
        if (c.expectedName.isEmpty()) {
            EXPECT_EQ(bound, nullptr);
            EXPECT_EQ(prompts->Records().size(), 0u); // nothing asked
            continue;
        }
        ASSERT_NE(bound, nullptr);
        EXPECT_EQ(bound->Value(), QStringLiteral("55"));
        // Type and chart were not entered in the dialogs: the type is the parameter's, and the ID
        // below is that of the open chart.
        EXPECT_EQ(bound->AppType(), speed);
        EXPECT_EQ(bound->LSCID(), lsc->ID());
        EXPECT_EQ(bound->IsConstant(), c.expectedConstant);
        // "default" is a marker in the table, not a name. The default name is checked only by its
        // leading X, because the rest depends on the variables made by then.
        if (c.expectedName == QLatin1String("default")) {
            EXPECT_FALSE(bound->Name().isEmpty());
            EXPECT_TRUE(bound->Name().startsWith(QLatin1Char('X')));
        } else {
            EXPECT_EQ(bound->Name(), c.expectedName);
        }
        EXPECT_EQ(control->ParamLabel(0)->text(), bound->Name() + QLatin1Char(','));
        EXPECT_EQ(prompts->Last().text, QStringLiteral("Would you like this value to be non-symbolic constant?"));
        EXPECT_TRUE(control->FuncOption()->isChecked());
    }
    (void)defaultName;
}

TEST_F(ReferenceControlTest, VariableFromTheSymbolTableAndUnbinding)
{
    QWidget window;
    auto* control = Host<ctlRefFunc>(window);
    auto term = Term(1);
    control->SetFunctionInfo(term);
    // The variable has to exist before the symbol table opens, since the handler looks for it
    // there by name.
    const auto limit = Var(QStringLiteral("Limit"), QStringLiteral("70"));
    QSignalSpy changed(control, &ctlRefFunc::FuncChanged);
    {
        DialogRunner::HandlerScope scope([&](QDialog& d) {
            auto& table = dynamic_cast<frmSymbolTable&>(d);
            QListWidget* rows = table.List();
            for (int r = 0; r < rows->count(); ++r)
                if (rows->item(r)->text().contains(QStringLiteral("Limit"))) {
                    // Selecting a row in code does not send itemClicked, so the signal is sent by
                    // hand, as a real click would do.
                    rows->setCurrentRow(r);
                    emit rows->itemClicked(rows->item(r));
                }
            QTest::mouseClick(table.OkButton(), Qt::LeftButton);
        });
        ChooseRow(*control, 1, ctlRefBase::kRowVariable);
    }
    EXPECT_EQ(term->Param(2), limit);
    // As the last parameter it has no comma after it.
    EXPECT_EQ(control->ParamLabel(1)->text(), QStringLiteral("Limit"));
    // The first row unbinds.
    ChooseRow(*control, 1, ctlRefBase::kRowName);
    EXPECT_EQ(term->Param(2), nullptr);
    EXPECT_EQ(control->ParamLabel(1)->text(), QStringLiteral("<b>"));
    // One signal for the binding and one for the unbinding.
    EXPECT_EQ(changed.count(), 2);
    // A table closed without a selection unbinds too.
    term->SetParam(2, limit);
    {
        DialogRunner::HandlerScope scope([](QDialog& d) { d.close(); });
        ChooseRow(*control, 1, ctlRefBase::kRowVariable);
    }
    EXPECT_EQ(term->Param(2), nullptr);
}

TEST_F(ReferenceControlTest, PicksFromTheChartDisableTheHostAndTakeTheElementsVariable)
{
    QWidget window;
    auto* control = Host<ctlRefFunc>(window);
    auto term = Term(1);
    control->SetFunctionInfo(term);
    QSignalSpy changed(control, &ctlRefFunc::FuncChanged);
    QSignalSpy enabled(control, &ctlRefBase::EnableOKCancel);

    const auto value = Var(QStringLiteral("Lit"), QStringLiteral("1"));
    // The elements built here cover the ways a click can supply a variable: held directly, through
    // a function term, through a method call, or not at all. With a term or a call, a dialog opens
    // to choose the parameter.
    auto single = std::make_shared<repMessage>();
    single->SetVariable(value);
    // A message whose function term has two parameters: the second taken.
    const auto second = Var(QStringLiteral("Second"), QStringLiteral("2"));
    auto multi = std::make_shared<repMessage>();
    auto multiTerm = Term(1);
    multiTerm->SetParam(2, second);
    multi->SetFuncInfo(multiTerm);
    auto callMessage = std::make_shared<repMessage>();
    auto call = Call(2);
    call->SetParam(1, value);
    callMessage->SetMethodInfo(call);
    auto instance = std::make_shared<repInstance>();

    QStringList titles;
    // The handler captures this by reference, so each case can set the label to click before the
    // dialog opens.
    int clickLabel = 1;
    DialogRunner::HandlerScope scope([&](QDialog& d) {
        auto& select = dynamic_cast<dlgSelectFuncParam&>(d);
        titles << select.TitleLabel()->text();
        // The dialog shows either the function or the method control, depending on what the
        // element carries, and the click must go to the visible one.
        ctlRefBase* shown = select.FunctionControl()->isVisible() ? static_cast<ctlRefBase*>(select.FunctionControl())
                                                                   : select.MethodControl();
        // Nothing opens over the parameters in select-variable mode.
        Hover(shown->ParamLabel(clickLabel), shown->ParamLabel(clickLabel)->rect().center());
        EXPECT_FALSE(shown->ParamList()->isVisible());
        QTest::mouseRelease(shown->ParamLabel(clickLabel), Qt::LeftButton, {},
                            shown->ParamLabel(clickLabel)->rect().center());
    });

    struct Case {
        const char* what;
        std::shared_ptr<IgrpElem> element;
        int label;
        std::shared_ptr<repVariable> bound; // expected binding of parameter 1
        bool changes;
        QString title;
    };
    // The order of the cases matters, because they share one term. The unbound parameter clears
    // the second case's binding, the method call then binds value, and the instance, last, must
    // leave just that in place.
    const std::vector<Case> cases = {
        {"single variable", single, 1, value, true, QString()},
        {"function term: second parameter", multi, 1, second, true,
         QStringLiteral("The element you selected is associated with a function.")},
        {"function term: unbound parameter", multi, 0, nullptr, true,
         QStringLiteral("The element you selected is associated with a function.")},
        {"method call: first parameter", callMessage, 0, value, true,
         QStringLiteral("The element you selected is associated with a method.")},
        {"an instance offers nothing", instance, 0, value, false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        titles.clear();
        clickLabel = c.label;
        const int changesBefore = changed.count();
        // Emptied for each case, so that the two signals counted below belong to a single pick:
        // false when it begins, true when it ends.
        enabled.clear();
        // ChooseRow waits for an element before it returns, so the click has to be scheduled ahead
        // of it.
        ClickLater(*control, c.element);
        ChooseRow(*control, 0, ctlRefBase::kRowFromLSC);
        EXPECT_EQ(term->Param(1), c.bound);
        // Taking over an unbound parameter counts as a change too; only the instance raises no
        // signal.
        EXPECT_EQ(changed.count(), changesBefore + (c.changes ? 1 : 0));
        EXPECT_EQ(titles, c.title.isEmpty() ? QStringList() : QStringList{c.title});
        ASSERT_EQ(enabled.count(), 2);
        EXPECT_FALSE(enabled.at(0).at(0).toBool());
        EXPECT_TRUE(enabled.at(1).at(0).toBool());
        // Picking must be over and the list enabled again before the next case can choose its row.
        EXPECT_FALSE(control->IsPicking());
        EXPECT_TRUE(control->ParamList()->isEnabled());
    }
}

TEST_F(ReferenceControlTest, EscEndsAPickWithNothingChosen)
{
    QWidget window;
    auto* control = Host<ctlRefMethod>(window);
    auto call = Call(1);
    const auto value = Var(QStringLiteral("Lit"), QStringLiteral("1"));
    call->SetParam(1, value);
    control->SetMethodInfo(call);
    QSignalSpy enabled(control, &ctlRefBase::EnableOKCancel);
    QSignalSpy changed(control, &ctlRefMethod::MethodChanged);
    // The key goes to the window, not to the control, and is scheduled to arrive while ChooseRow
    // is waiting.
    WhenPicking(*control, [&window] { QTest::keyClick(&window, Qt::Key_Escape); });
    ChooseRow(*control, 0, ctlRefBase::kRowFromLSC);
    EXPECT_EQ(call->Param(1), value);
    // A cancelled pick also has to send both signals, or the host's OK and Cancel would stay
    // disabled.
    EXPECT_EQ(enabled.count(), 2);
    // The method control reports the end of every pick.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ReferenceControlTest, TheVariableListTakesAVariableFromTheTableOrAChart)
{
    QWidget window;
    auto* control = Host<ctlRefFunc>(window);
    QSignalSpy varChanged(control, &ctlRefBase::VarChanged);
    EXPECT_EQ(control->VarLabel()->text(), QStringLiteral("<Variable>"));
    EXPECT_EQ(control->VarLabel()->toolTip(), QStringLiteral("Currently not set"));

    // Opens the variable list as the pointer does and releases over the given row. A failing
    // ASSERT_TRUE leaves only this lambda, and the test goes on.
    auto chooseVarRow = [control](int row) {
        // Starting on the frame's background makes the next move enter the label afresh, with
        // nothing left open from before.
        Hover(control->Frame(), QPoint(2, control->Frame()->height() - 2));
        Hover(control->VarLabel(), control->VarLabel()->rect().center());
        QListWidget* list = control->VarList();
        ASSERT_TRUE(list->isVisible());
        EXPECT_EQ(list->item(0)->text(), control->VarLabel()->text());
        // The rows share the viewport's height evenly. With rows 20 pixels high, row 1 is hit at
        // 20 * 1 + 10 = 30, its middle.
        const int rowHeight = list->viewport()->height() / list->count();
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(5, rowHeight * row + rowHeight / 2));
    };
    // The table closed without a selection: nothing raised.
    {
        DialogRunner::HandlerScope scope([](QDialog& d) { d.close(); });
        chooseVarRow(ctlRefFunc::kVarRowTable);
    }
    // This differs from the parameter list, where closing the table without a selection removes
    // the binding.
    EXPECT_EQ(varChanged.count(), 0);
    EXPECT_EQ(control->VarLabel()->text(), QStringLiteral("<Variable>"));

    // An assignment clicked in a chart gives its variable.
    auto assignment = std::make_shared<repAssignment>();
    const auto target = Var(QStringLiteral("Acc"), QStringLiteral("4"));
    assignment->SetVariable(target);
    ClickLater(*control, assignment);
    chooseVarRow(ctlRefFunc::kVarRowFromLSC);
    EXPECT_EQ(control->Variable(), target);
    EXPECT_EQ(varChanged.count(), 1);
    EXPECT_EQ(control->VarLabel()->text(), QStringLiteral("Acc"));
    EXPECT_EQ(control->VarLabel()->toolTip(), QStringLiteral("Acc:Speed(=4)"));
    // Taking a variable moves the mark to the variable option, just as showing a function marks
    // the function option.
    EXPECT_TRUE(control->VarOption()->isChecked());
    EXPECT_FALSE(control->FuncOption()->isChecked());
}

TEST_F(ReferenceControlTest, TheFunctionButtonAppearsOverTheNameOnlyWithALibrary)
{
    {
        // The inner block destroys the first window before the library is deleted, so the second
        // control is built when the library is gone.
        QWidget window;
        auto* control = Host<ctlRefFunc>(window);
        Hover(control->NameLabel(), control->NameLabel()->rect().center());
        EXPECT_TRUE(control->FunctionButton()->isVisible());
        EXPECT_EQ(control->FunctionButton()->text(), QStringLiteral("<Function>"));
        // The picker writes a function into a new term.
        QSignalSpy changed(control, &ctlRefFunc::FuncChanged);
        DialogRunner::HandlerScope scope([](QDialog& d) {
            // The picker's widgets are found by object name, so renaming lstFunc or OKButton there
            // breaks this test.
            auto* functions = d.findChild<QListWidget*>(QStringLiteral("lstFunc"));
            ASSERT_NE(functions, nullptr);
            functions->setCurrentRow(0);
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
        });
        QTest::mouseClick(control->FunctionButton(), Qt::LeftButton);
        // The control began without a term, so the one found here was made by the pick.
        ASSERT_NE(control->FunctionInfo(), nullptr);
        EXPECT_EQ(control->NameLabel()->text(), QStringLiteral("Max"));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_FALSE(control->FunctionButton()->isVisible());
        // Over the frame's background everything closes.
        Hover(control->ParamLabel(0), control->ParamLabel(0)->rect().center());
        EXPECT_TRUE(control->ParamList()->isVisible());
        // The picture is taken only when the environment variable names a folder, at the moment
        // the list is open. No check depends on it.
        if (const QString dir = qEnvironmentVariable("KORRIN_SCREENSHOT_DIR"); !dir.isEmpty())
            window.grab().save(dir + QStringLiteral("/reference-control-list.png"));
        Hover(control->Frame(), QPoint(3, control->Frame()->height() - 3));
        EXPECT_FALSE(control->ParamList()->isVisible());
    }
    Singletons::Get<repRepository>().Application()->DeleteFuncLib(*library);
    QWidget window;
    auto* control = Host<ctlRefFunc>(window);
    // The label is disabled from the start, and hovering over it then brings up no button.
    EXPECT_FALSE(control->NameLabel()->isEnabled());
    Hover(control->NameLabel(), control->NameLabel()->rect().center());
    EXPECT_FALSE(control->FunctionButton()->isVisible());
}

TEST_F(ReferenceControlTest, StringAndIdentityTermsOpenNoParameterList)
{
    QWidget window;
    auto* control = Host<ctlRefFunc>(window);
    const auto value = Var(QStringLiteral("V"), QStringLiteral("9"));
    for (int kind : {repFunctionInfo::kStringFunc, repFunctionInfo::kIdentity}) {
        SCOPED_TRACE(kind);
        auto term = std::make_shared<repFunctionInfo>();
        term->SetFuncKind(kind);
        // Both kinds get the string Temp, but the identity term shows Identity: the kind decides
        // the caption, not the stored string.
        term->SetStringFunc(QStringLiteral("Temp"));
        term->SetParams(1);
        term->SetParam(1, value);
        control->SetFunctionInfo(term);
        EXPECT_EQ(control->NameLabel()->text(),
                  kind == repFunctionInfo::kIdentity ? QStringLiteral("Identity") : QStringLiteral("Temp"));
        EXPECT_EQ(control->ParamLabel(0)->text(), QStringLiteral("V"));
        // The tip holds the variable and its value only. For a library function's parameter the
        // name and type would stand in front.
        EXPECT_EQ(control->ParamLabel(0)->toolTip(), QStringLiteral("(V=9)"));
        Hover(control->Frame(), QPoint(2, control->Frame()->height() - 2));
        // Over a parameter of a library function this move opens the list.
        Hover(control->ParamLabel(0), control->ParamLabel(0)->rect().center());
        EXPECT_FALSE(control->ParamList()->isVisible());
    }
}

TEST_F(ReferenceControlTest, TheMethodTwinShowsACallWithoutRaisingAndHasNoFunctionOrVariable)
{
    QWidget window;
    auto* control = Host<ctlRefMethod>(window);
    EXPECT_EQ(control->Frame()->title(), QStringLiteral("Method Reference"));
    EXPECT_EQ(control->NameLabel()->text(), QStringLiteral("<Method>"));
    // findChild searches the whole tree below the control, so null means that no push button, and
    // on the next line no radio button, sits anywhere inside it.
    EXPECT_EQ(control->findChild<QPushButton*>(), nullptr);
    EXPECT_EQ(control->findChild<QRadioButton*>(), nullptr);
    QSignalSpy changed(control, &ctlRefMethod::MethodChanged);

    auto call = Call(0);
    control->SetMethodInfo(call);
    EXPECT_EQ(control->NameLabel()->text(), QStringLiteral("Dial"));
    EXPECT_NEAR(ctlRefBase::LeftTwips(control->RightParen()) - ctlRefBase::LeftTwips(control->LeftParen()), 90,
                kTwipsPerPixel);
    // Nothing opens over the method's name.
    Hover(control->NameLabel(), control->NameLabel()->rect().center());
    EXPECT_FALSE(control->ParamList()->isVisible());

    call = Call(2);
    control->SetMethodInfo(call);
    // Two calls have been shown by now without a signal. A host can fill the control and be told
    // only of what happens in it afterwards.
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(control->ParamLabel(0)->toolTip(), QStringLiteral("n1: Speed"));
    const auto limit = Var(QStringLiteral("Limit"), QStringLiteral("70"));
    // The handler stays in place until the test ends, but only the variable row opens a table; the
    // later pick on an instance opens no dialog.
    DialogRunner::HandlerScope scope([&](QDialog& d) {
        auto& table = dynamic_cast<frmSymbolTable&>(d);
        QListWidget* rows = table.List();
        for (int r = 0; r < rows->count(); ++r)
            if (rows->item(r)->text().contains(QStringLiteral("Limit"))) {
                rows->setCurrentRow(r);
                emit rows->itemClicked(rows->item(r));
            }
        QTest::mouseClick(table.OkButton(), Qt::LeftButton);
    });
    ChooseRow(*control, 1, ctlRefBase::kRowVariable);
    EXPECT_EQ(call->Param(2), limit);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(control->ParamLabel(1)->toolTip(), QStringLiteral("n2: Speed(Limit=70)"));

    // A pick on an element without a variable binds nothing but still reports.
    ClickLater(*control, std::make_shared<repInstance>());
    ChooseRow(*control, 1, ctlRefBase::kRowFromLSC);
    EXPECT_EQ(call->Param(2), limit);
    // The function control stays silent in the same situation, so a host of the method control
    // must expect MethodChanged without a new binding.
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ReferenceControlTest, SelectVariableModeAnswersTheClickedParameter)
{
    auto term = Term(1);
    const auto limit = Var(QStringLiteral("Limit"), QStringLiteral("70"));
    term->SetParam(1, limit);
    dlgSelectFuncParam dialog;
    dialog.SetTitle(QStringLiteral("Pick"));
    dialog.SetFunctionInfo(term);
    // The dialog is shown without blocking, so the test can move the pointer and read its state
    // between steps.
    ShowOnTop(dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Function Parameter"));
    // Setting a function brings up the function control and leaves the method control hidden.
    EXPECT_FALSE(dialog.MethodControl()->isVisible());
    ctlRefFunc* control = dialog.FunctionControl();
    EXPECT_FALSE(control->VarLabel()->isVisible());
    EXPECT_FALSE(control->FuncOption()->isVisible());
    // The pointer well inside a parameter shows it bold and underlined.
    QLabel* label = control->ParamLabel(0);
    // The pointer begins outside the label, so that the next move is a real entry. Going back to
    // the frame later must remove the highlight.
    Hover(control->Frame(), QPoint(2, control->Frame()->height() - 2));
    Hover(label, label->rect().center());
    EXPECT_TRUE(label->font().bold());
    EXPECT_TRUE(label->font().underline());
    Hover(control->Frame(), QPoint(2, control->Frame()->height() - 2));
    EXPECT_FALSE(label->font().bold());
    // Closing without a click yields no variable.
    EXPECT_EQ(dialog.Variable(), nullptr);
    QSignalSpy varChanged(control, &ctlRefBase::VarChanged);
    QTest::mouseRelease(label, Qt::LeftButton, {}, label->rect().center());
    // One release does three things: the control raises VarChanged, the dialog takes the
    // parameter's variable as its answer, and it closes.
    EXPECT_EQ(varChanged.count(), 1);
    EXPECT_EQ(dialog.Variable(), limit);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ReferenceControlTest, TheNewValueDialogTakesTheControlsVariableOrFunction)
{
    dlgSetNewVal dialog;
    dialog.SetType(speed);
    ShowOnTop(dialog);
    ctlRefFunc* control = dialog.ReferenceControl();
    ASSERT_TRUE(control->isVisible());

    // A variable from an assignment clicked in a chart; OK and Cancel wait.
    auto assignment = std::make_shared<repAssignment>();
    const auto target = Var(QStringLiteral("Acc"), QStringLiteral("4"));
    assignment->SetVariable(target);
    // Both flags start as true, so the checks further down also fail if the pick never began and
    // the callback did not run.
    bool okDuringPick = true;
    bool cancelDuringPick = true;
    // Runs while the control is waiting. It notes the state of the buttons first, because the
    // click it then sends ends the pick and enables them again.
    WhenPicking(*control, [&] {
        okDuringPick = dialog.OkButton()->isEnabled();
        cancelDuringPick = dialog.CancelButton()->isEnabled();
        Singletons::Get<mgrDiagramListener>().NotifyElementClicked(assignment);
    });
    Hover(control->Frame(), QPoint(2, control->Frame()->height() - 2));
    Hover(control->VarLabel(), control->VarLabel()->rect().center());
    QListWidget* list = control->VarList();
    ASSERT_TRUE(list->isVisible());
    const int rowHeight = list->viewport()->height() / list->count();
    // rowHeight + rowHeight / 2 is the middle of row 1, the second row, which starts a pick in a
    // chart. The pick is over when the release returns.
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(5, rowHeight + rowHeight / 2));
    EXPECT_FALSE(okDuringPick);
    EXPECT_FALSE(cancelDuringPick);
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    // The number tells which kind of answer the dialog holds: 3 for a variable here, then 1 for a
    // typed value and 2 for a function below.
    EXPECT_EQ(dialog.ReturnedValue(), 3);
    EXPECT_EQ(dialog.Variable(), target);
    EXPECT_EQ(dialog.ValueBox()->text(), QStringLiteral("4"));
    // The box now mirrors the variable's value, 4, and cannot be typed into until the value option
    // is chosen again.
    EXPECT_TRUE(dialog.ValueBox()->isReadOnly());
    EXPECT_FALSE(dialog.ValueOption()->isChecked());

    // Back to a value: the control's marks are cleared.
    QTest::mouseClick(dialog.ValueOption(), Qt::LeftButton);
    EXPECT_EQ(dialog.ReturnedValue(), 1);
    EXPECT_FALSE(control->VarOption()->isChecked());
    EXPECT_FALSE(dialog.ValueBox()->isReadOnly());

    // A function whose parameter changes in the control.
    auto term = Term(1);
    term->SetParam(1, target);
    control->SetFunctionInfo(term);
    // The name row unbinds parameter 1, and this change in the control is enough to make the
    // function the dialog's answer.
    ChooseRow(*control, 0, ctlRefBase::kRowName);
    EXPECT_EQ(dialog.ReturnedValue(), 2);
    EXPECT_EQ(dialog.FuncInfo(), term);
    EXPECT_EQ(dialog.ValueBox()->text(), term->Label(false));
    // The term lacks its parameters: OK is refused.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Inconsistent or missing function information!"));
    EXPECT_TRUE(dialog.isVisible());

    dlgSetNewVal valuesOnly;
    // References are switched off before the dialog is shown, so the control is hidden from the
    // start.
    valuesOnly.EnableReference(false);
    valuesOnly.show();
    EXPECT_FALSE(valuesOnly.ReferenceControl()->isVisible());
}

TEST_F(ReferenceControlTest, TheAssignmentDialogEditsACopyOfItsTermInFunctionOnlyMode)
{
    auto assignment = std::make_shared<repAssignment>();
    assignment->SetVariable(Var(QStringLiteral("Acc"), QStringLiteral("0")));
    auto term = Term(1);
    const auto limit = Var(QStringLiteral("Limit"), QStringLiteral("70"));
    term->SetParam(1, limit);
    assignment->SetAssignmentKind(repAssignment::kFunction);
    assignment->SetFuncInfo(term);

    dlgAssignment dialog;
    dialog.SetAssignment(lsc, assignment);
    ShowOnTop(dialog);
    ctlRefFunc* control = dialog.ReferenceControl();
    EXPECT_FALSE(control->VarLabel()->isVisible());
    EXPECT_FALSE(control->VarOption()->isVisible());
    ASSERT_NE(control->FunctionInfo(), nullptr);
    // A pointer other than the assignment's term: the control works on a copy, so its edits can be
    // dropped on Cancel.
    EXPECT_NE(control->FunctionInfo(), term);
    EXPECT_EQ(control->ParamLabel(0)->text(), QStringLiteral("Limit,"));

    // The value option is checked first, so the function option found checked below must come from
    // the change in the control.
    dialog.ValueOption()->setChecked(true);
    ChooseRow(*control, 0, ctlRefBase::kRowName);
    EXPECT_TRUE(dialog.FunctionOption()->isChecked());
    EXPECT_EQ(dialog.ObjectPropertyLabel()->text(), QStringLiteral("N/A"));
    // The copy has lost its binding by now, while the last check expects limit still bound in the
    // assignment's own term.
    EXPECT_EQ(control->FunctionInfo()->Param(1), nullptr);
    QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
    // Cancel leaves the assignment's own term as it was.
    EXPECT_EQ(assignment->FuncInfo(), term);
    EXPECT_EQ(term->Param(1), limit);
}

} // namespace
} // namespace korrin::test
