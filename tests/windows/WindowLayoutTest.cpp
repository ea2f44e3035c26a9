// The dialogs of the application model and of chart editing and play,
// shown as the user sees them: no label or check box narrower than its
// text, no two controls over one another, the keyboard focus in the first
// field; and with a large system font.
#include "WindowLayoutTestSupport.h"

namespace korrin::test {
namespace {

// Puts one dialog after another on screen, each fed with a small model built on the spot, and
// hands it to the fixture's expectSound. Most blocks follow one path: make the model objects,
// construct the dialog, give it its data, check it. Windows opened by their own Show call are
// checked from a DialogRunner handler instead, which has to be in scope before that call and ends
// by rejecting the window. Inner braces destroy one dialog before the next is made, while a model
// object declared outside them is shared by the blocks that follow it.
TEST_F(WindowLayoutTest, TheTypeDialogFitsEveryKind)
{
    // The name serves twice: for "Enum" the type is called TypeEnum and the check is reported as
    // type-Enum.
    const struct {
        const char* name;
        int kind;
    } kinds[] = {{"String", type_kind::kString},
                 {"Range", type_kind::kRange},
                 {"Enum", type_kind::kEnum},
                 {"Tree", type_kind::kTree}};
    for (const auto& k : kinds) {
        auto t = type(QStringLiteral("Type%1").arg(QLatin1String(k.name)), k.kind);
        // The tree kind gets an empty clsTree, and it must be there before SetAppType hands the
        // type to the dialog.
        if (k.kind == type_kind::kTree)
            t->SetTree(std::make_shared<clsTree>());
        dlgType dialog;
        dialog.SetAppType(t);
        expectSound(dialog, QStringLiteral("type-") + QLatin1String(k.name));
    }
}

TEST_F(WindowLayoutTest, TheObjectPropertyAndMethodDialogsFit)
{
    // Made once for the first two blocks, since a second call to object() would add another
    // Barista and another Drink type to the application.
    const auto barista = object();
    {
        dlgAppObject dialog;
        dialog.SetAppObject(barista);
        expectSound(dialog, QStringLiteral("object"));
    }
    {
        dlgProperty dialog;
        dialog.SetAppObject(barista);
        dialog.SetAppProperty(barista->AppProperty(1));
        expectSound(dialog, QStringLiteral("property"));
    }
    {
        auto method = std::make_shared<repMethod>();
        method->SetName(QStringLiteral("Brew"));
        // The count is set before the names, and parameters are numbered from 1, so two parameters
        // take the names at 1 and 2.
        method->SetParams(2);
        method->SetParamName(1, QStringLiteral("cups"));
        method->SetParamName(2, QStringLiteral("strength"));
        dlgMethod dialog;
        dialog.SetMethod(method);
        expectSound(dialog, QStringLiteral("method"));
    }
    {
        dlgImpFunc dialog;
        dialog.SetFuncLib(std::make_shared<repFuncLib>());
        expectSound(dialog, QStringLiteral("implemented-functions"));
    }
}

TEST_F(WindowLayoutTest, TheChartUseCaseAndJumpStartDialogsFit)
{
    {
        auto lsc = std::make_shared<repLSC>();
        // A failed ASSERT returns from the whole test, not just from this block, so the use case
        // and jump-start checks would be skipped as well.
        ASSERT_TRUE(lsc->InitSelf(1));
        dlgLSC dialog;
        dialog.SetLSC(lsc);
        expectSound(dialog, QStringLiteral("lsc"));
        // Read after the first check and before the click, so the comparison further down measures
        // only what the click added.
        const int collapsed = dialog.height();
        // click() runs the button's slots before it returns, so the dialog has already reacted
        // when the next check begins.
        dialog.findChild<QPushButton*>(QStringLiteral("cmdTranslate"))->click();
        expectSound(dialog, QStringLiteral("lsc-translation"));
        EXPECT_GT(dialog.height(), collapsed);
        // The second click is made on the same dialog, to check the way back: what unfolding moved
        // must not overlap or be cut once the dialog is folded again.
        dialog.findChild<QPushButton*>(QStringLiteral("cmdTranslate"))->click();
        expectSound(dialog, QStringLiteral("lsc-collapsed"));
    }
    {
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetName(QStringLiteral("Brewing"));
        dlgUseCase dialog;
        dialog.SetUseCase(useCase);
        expectSound(dialog, QStringLiteral("use-case"));
    }
    {
        frmConfiguration window({Singletons::Get<mgrGuiMgr>(), Singletons::Get<repRepository>()});
        auto jump = std::make_shared<repConfiguration>();
        jump->SetName(QStringLiteral("Start"));
        window.SetConfiguration(jump);
        expectSound(window, QStringLiteral("jump-start"));
    }
}

TEST_F(WindowLayoutTest, TheChartEditingAndPlayDialogsFit)
{
    {
        dlgNote dialog;
        expectSound(dialog, QStringLiteral("note"));
    }
    {
        dlgSetNewVal dialog;
        // This type goes straight to the dialog with only its kind set. Unlike the types made by
        // type(), it has no name or ID and is not added to the application.
        auto text = std::make_shared<repType>();
        text->SetKind(type_kind::kString);
        dialog.SetType(text);
        expectSound(dialog, QStringLiteral("new-value"));
    }
    {
        // No setter is called here or in the next two blocks, so these dialogs are checked as
        // their constructors leave them.
        dlgSetFunction dialog;
        expectSound(dialog, QStringLiteral("set-function"));
    }
    {
        dlgLoop dialog;
        expectSound(dialog, QStringLiteral("loop"));
    }
    {
        dlgAssignment dialog;
        expectSound(dialog, QStringLiteral("assignment"));
    }
    {
        // A call with two parameters, one bound.
        auto method = std::make_shared<repMethod>();
        method->SetName(QStringLiteral("Dial"));
        method->SetParams(2);
        method->SetParamName(1, QStringLiteral("number"));
        method->SetParamName(2, QStringLiteral("line"));
        auto call = std::make_shared<repMethodInfo>();
        call->SetMethod(method);
        auto line = std::make_shared<repVariable>();
        line->SetName(QStringLiteral("Line1"));
        // Binds "line", the second parameter, to Line1 and leaves "number", the first, without a
        // variable, so the three dialogs below have to lay out both cases from the same call.
        call->SetParam(2, line);
        dlgSelectFuncParam dialog;
        dialog.SetTitle(QStringLiteral("The element you selected is associated with a method."));
        dialog.SetMethodInfo(call);
        expectSound(dialog, QStringLiteral("select-parameter"));
        dlgMethodInfo information;
        information.SetMethodInfo(call);
        expectSound(information, QStringLiteral("method-information"));
        dlgRunMethodCall details;
        details.SetMethodInfo(call);
        expectSound(details, QStringLiteral("method-details"));
    }
    {
        frmCondAssistant window;
        expectSound(window, QStringLiteral("condition-assistant"));
    }
    {
        frmLoopAssistant window;
        expectSound(window, QStringLiteral("loop-assistant"));
    }
    {
        // An instance of a class with two properties, symbolic, with a
        // binding condition.
        const auto barista = object();
        auto cls = std::make_shared<repClass>();
        // The class is set up from barista and attached to it before the chart makes an instance
        // of that object.
        ASSERT_TRUE(cls->InitSelf(*app(), barista.get()));
        barista->SetClass(cls);
        auto lsc = std::make_shared<repLSC>();
        ASSERT_TRUE(lsc->InitSelf(1));
        // The chart is given only the ID, not the object; object() has already put barista into
        // the application.
        auto instance = lsc->AddNewInstance(barista->ID(), 0);
        ASSERT_NE(instance, nullptr);
        // The condition is built from the inside out: the section holds property 1 and the value
        // Espresso, the expression holds the section, the condition holds the expression, and the
        // instance gets the finished condition.
        auto section = std::make_shared<repCondSection>();
        section->SetSectionKind(repCondSection::kProperty);
        section->SetAppObject(barista);
        section->SetAppProperty(barista->AppProperty(1));
        section->SetValue(QStringLiteral("Espresso"));
        auto expression = std::make_shared<repCondExpression>();
        expression->AddSection(section);
        auto binding = std::make_shared<repCondition>();
        binding->SetExpression(expression);
        instance->SetBindingCondition(binding);
        instance->SetSymbolic(true);
        {
            // The wizard and the three blocks after it work on the same instance, so a change that
            // one of them made to it would be seen by the next.
            wizSymbolicInstance wizard;
            wizard.SetInstance(instance);
            expectSound(wizard, QStringLiteral("symbolic-instance-wizard"));
        }
        {
            dlgInstance dialog;
            dialog.SetInstance(instance);
            expectSound(dialog, QStringLiteral("instance"));
        }
        {
            dlgInstLocation dialog;
            dialog.SetLocation(instance->Location(instance->Locations() - 1));
            expectSound(dialog, QStringLiteral("instance-location"));
        }
        {
            // The message needs a second end besides barista's instance, so the chart gets another
            // instance under a fixed ID.
            auto user = lsc->AddNewInstance(QStringLiteral("ID0001"), 0);
            auto message = std::make_shared<repMessage>();
            message->InitSelf(*lsc, repMessage::kLabel, user, instance, nullptr, QString());
            message->SetLabel(QStringLiteral("Msg3"));
            dlgMessage dialog;
            dialog.SetMessage(message);
            expectSound(dialog, QStringLiteral("message"));
            // A method call shows the method reference control instead.
            auto method = std::make_shared<repMethod>();
            method->SetName(QStringLiteral("Brew"));
            method->SetParams(1);
            method->SetParamName(1, QStringLiteral("cups"));
            auto call = std::make_shared<repMethodInfo>();
            call->SetAppObject(barista);
            call->SetMethod(method);
            message->SetMessageKind(repMessage::kMethodCall);
            message->SetMethodInfo(call);
            // A new dialog receives the message after its kind has changed, so the check does not
            // depend on the first dialog noticing the switch.
            dlgMessage forCall;
            forCall.SetMessage(message);
            expectSound(forCall, QStringLiteral("message-method-call"));
        }
    }
    {
        // The property-values window sizes itself to its text when shown.
        DialogRunner::HandlerScope check([](QDialog& shown) {
            // expectSound is a static member, which is why this lambda can call it with an empty
            // capture list.
            expectSound(shown, QStringLiteral("property-values"));
            shown.reject();
        });
        // The window is up only while ShowProperties runs, so the check belongs in the handler
        // above; after the call there would be nothing on screen to measure.
        dlgTranslation window;
        window.SetProperties(QStringLiteral("Barista:\r\n--Favourite = Espresso\r\n--Strength = 3"));
        window.ShowProperties(1500, 1500);
    }
    {
        // The translation window sizes itself to the chart's prose; a long
        // translation scrolls instead of leaving the screen.
        DialogRunner::HandlerScope check([](QDialog& shown) {
            EXPECT_EQ(shown.windowTitle(), QStringLiteral("Natural Language Description"));
            expectSound(shown, QStringLiteral("natural-language-description"));
            shown.reject();
        });
        dlgTranslation window;
        // Eight lines at three depths, indented by 0, 4 and 8 spaces, so the window has both
        // nesting and lines of uneven length to size itself to.
        window.SetTranslation(QStringLiteral("Whenever:\r\n    the user clicks the Button1\r\nThen:\r\n"
                                             "    the Controller sends Start() to the Motor.\r\n    If X1>5\r\n"
                                             "        then continue, otherwise abort!\r\n"
                                             "    Repeat the following for 3 times:\r\n"
                                             "        the Motor sets its Speed to 10."));
        window.ShowTranslation();
        QStringList lines;
        // Enough lines to outgrow a screen: even at 10 pixels a line, 400 lines need 4000 pixels.
        for (int i = 0; i < 400; ++i)
            lines << QStringLiteral("    the Motor sets its Speed to %1,").arg(i);
        dlgTranslation tall;
        tall.SetTranslation(lines.join(QStringLiteral("\r\n")));
        // Declared after the first handler in the same block, so it is the newer of the two when
        // the tall window is shown and goes out of scope first.
        DialogRunner::HandlerScope fits([](QDialog& shown) {
            // primaryScreen() is null when there is no screen; the height is then not compared,
            // but the window is still rejected.
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                EXPECT_LE(shown.height(), screen->availableSize().height());
            }
            shown.reject();
        });
        tall.ShowTranslation();
    }
    {
        // The partial-order graph window with the text of a small graph.
        auto chart = std::make_shared<repLSC>();
        chart->InitSelf(1);
        const auto a = chart->AddNewInstance(QStringLiteral("ID0001"), 0);
        const auto b = chart->AddNewInstance(QStringLiteral("ID0002"), 0);
        for (int i = 0; i < 3; ++i) {
            auto message = std::make_shared<repMessage>();
            // The two ends swap on every pass: a and b for 0, b and a for 1, a and b again for 2,
            // so neighbouring messages run in opposite directions.
            message->InitSelf(*chart, repMessage::kLabel, i % 2 ? b : a, i % 2 ? a : b, nullptr, QStringLiteral("m"));
            ASSERT_TRUE(chart->AddElement(message, false));
        }
        clsPartOrderGraph graph;
        // The graph is filled from the chart as it stands, so the three messages must have been
        // added by now.
        graph.InitFromLSC(*chart);
        DialogRunner::HandlerScope check([](QDialog& shown) {
            expectSound(shown, QStringLiteral("partial-order-graph"));
            shown.reject();
        });
        dlgPartOrdGraph::Show(graph, [] { return QStringLiteral("LSC1"); }, nullptr);
    }
    for (bool number : {false, true}) {
        // Each pass has its own question, filled in before the dialog is built from it and, being
        // declared first, destroyed after the dialog.
        clsUserCallQuestion question;
        if (number)
            question.PopupQuantitiveQuestion(QStringLiteral("How many times should the loop run?"));
        else
            question.PopupBooleanQuestion(QStringLiteral("Does the Condition hold ?"));
        dlgChartTraceQuestion dialog(question);
        expectSound(dialog, number ? QStringLiteral("user-call-number") : QStringLiteral("user-call-yes-no"));
    }
}

// With a large system font the dialogs grow with their texts instead of
// cutting them.
TEST_F(WindowLayoutTest, TheDialogsFitALargeFont)
{
    // Kept so that the last line can put back exactly the font the test started with.
    const QFont before = QApplication::font();
    QFont large = before;
    // pointSizeF() is -1 for a font sized in pixels, and scaling that would be meaningless, so 16
    // points are used then. Otherwise a 10 point font becomes 16 and a 9 point font 14.4.
    large.setPointSizeF(before.pointSizeF() > 0 ? before.pointSizeF() * 1.6 : 16);
    // Set before any dialog is constructed, so that each one is built and measured with the large
    // font from the start.
    QApplication::setFont(large);
    const auto barista = object();
    {
        dlgAppObject dialog;
        dialog.SetAppObject(barista);
        expectSound(dialog, QStringLiteral("large-object"));
    }
    {
        dlgProperty dialog;
        dialog.SetAppObject(barista);
        dialog.SetAppProperty(barista->AppProperty(1));
        expectSound(dialog, QStringLiteral("large-property"));
    }
    {
        dlgType dialog;
        // object() has already added Drink, so this type takes the next number: ID10002 if the
        // application began with no types.
        dialog.SetAppType(type(QStringLiteral("Strength"), type_kind::kRange));
        expectSound(dialog, QStringLiteral("large-type"));
    }
    {
        auto lsc = std::make_shared<repLSC>();
        ASSERT_TRUE(lsc->InitSelf(1));
        dlgLSC dialog;
        dialog.SetLSC(lsc);
        expectSound(dialog, QStringLiteral("large-lsc"));
    }
    // The font belongs to the whole QApplication and releasing the singletons does not reset it;
    // left large, it would carry over to later tests in the same process.
    QApplication::setFont(before);
}

} // namespace
} // namespace korrin::test
