// The fixture of the reference controls' tests: a chart in a use case, a
// string type and a library of functions with 2, 5 and no parameters, terms
// and method calls of them, variables of the chart, a host window for a
// control, and the pointer moves, releases and element clicks with which
// the user drives a control.
#pragma once

#include "PlayInTestSupport.h"

#include "Twips.h"
#include "application/repFuncLib.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/repMethod.h"
#include "application/repType.h"
#include "application/ui/DialogRunner.h"
#include "diagram/mgrDiagramListener.h"
#include "model/repAssignment.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "playin/ui/ctlRefFunc.h"
#include "playin/ui/ctlRefMethod.h"
#include "playin/ui/dlgAssignment.h"
#include "playin/ui/dlgSelectFuncParam.h"
#include "playin/ui/dlgSetNewVal.h"
#include "playin/ui/frmSymbolTable.h"

#include <QDomDocument>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QTimer>

namespace korrin::test {

// A pointer move over the widget, delivered to it as the window system
// delivers one (QTest moves the global cursor instead, which reaches
// whatever window stands there).
inline void Hover(QWidget* widget, QPoint pos)
{
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&move);
    QApplication::instance()->notify(widget, &move);
}

class ReferenceControlTest : public PlayInFixture {
protected:
    void SetUp() override
    {
        PlayInFixture::SetUp();
        // The symbol table finds the chart's variables through the specification.
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(QStringLiteral("ID5001"));
        useCase->SetName(QStringLiteral("Cases"));
        lsc->SetName(QStringLiteral("Driving"));
        useCase->AddLSC(lsc);
        ASSERT_TRUE(Singletons::Get<repRepository>().Specification()->AddUseCase(useCase));
        auto application = Singletons::Get<repRepository>().Application();
        speed = std::make_shared<repType>();
        speed->SetName(QStringLiteral("Speed"));
        speed->SetID(QStringLiteral("T1"));
        speed->SetKind(type_kind::kString);
        ASSERT_TRUE(application->AddAppType(speed));
        library = std::make_shared<repFuncLib>();
        library->SetName(QStringLiteral("Maths"));
        library->AddImpFunc(Function(1, QStringLiteral("Max"), {QStringLiteral("a"), QStringLiteral("b")}));
        library->AddImpFunc(Function(2, QStringLiteral("Sum5"),
                                     {QStringLiteral("firstAddend"), QStringLiteral("second"),
                                      QStringLiteral("thirdAddend"), QStringLiteral("fourthAddend"),
                                      QStringLiteral("fifthAddend")}));
        library->AddImpFunc(Function(3, QStringLiteral("Now"), {}));
        ASSERT_TRUE(application->AddFuncLib(library));
    }

    std::shared_ptr<repImpFunc> Function(int id, const QString& name, const QStringList& params)
    {
        QString text = QStringLiteral("<Implemented_Function><ID>%1</ID><Name>%2</Name><Description/>"
                                      "<ReturnType>Speed</ReturnType><Params>")
                           .arg(id)
                           .arg(name);
        for (const QString& p : params)
            text += QStringLiteral("<Param><ParamName>%1</ParamName><ParamType>Speed</ParamType></Param>").arg(p);
        text += QStringLiteral("</Params></Implemented_Function>");
        QDomDocument doc;
        doc.setContent(text);
        auto function = std::make_shared<repImpFunc>();
        EXPECT_EQ(function->LoadXML(doc.documentElement(), Singletons::Get<repRepository>().Application()->TypesByName(), {}),
                  QString());
        function->SetFuncLib(library);
        return function;
    }

    std::shared_ptr<repFunctionInfo> Term(int place) const
    {
        auto term = std::make_shared<repFunctionInfo>();
        term->SetFuncKind(repFunctionInfo::kImpFunc);
        term->SetImpFunc(library->ImpFunc(place));
        return term;
    }

    std::shared_ptr<repMethodInfo> Call(int params) const
    {
        auto method = std::make_shared<repMethod>();
        method->SetName(QStringLiteral("Dial"));
        method->SetParams(params);
        for (int i = 1; i <= params; ++i) {
            method->SetParamName(i, QStringLiteral("n%1").arg(i));
            method->SetParamType(i, speed);
        }
        auto call = std::make_shared<repMethodInfo>();
        call->SetAppObject(lamp);
        call->SetMethod(method);
        return call;
    }

    std::shared_ptr<repVariable> Var(const QString& name, const QString& value) const
    {
        auto variable = Table().GetNewVariable(*lsc);
        variable->SetName(name);
        variable->SetValue(value);
        variable->SetAppType(speed);
        return variable;
    }

    // Shows the control in a window of its own, as a host would.
    template <class C>
    C* Host(QWidget& window)
    {
        auto* control = new C(&window);
        window.resize(control->minimumWidth() + 40, control->minimumHeight() + 40);
        ShowOnTop(window);
        return control;
    }

    // The pointer reaches the window even where other windows stand.
    static void ShowOnTop(QWidget& window)
    {
        window.show();
        window.raise();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Moves over parameter label `index`, which opens the list, and
    // releases over `row`.
    static void ChooseRow(ctlRefBase& control, int index, int row)
    {
        QLabel* label = control.ParamLabel(index);
        // From the frame's background onto the label, as the pointer comes.
        Hover(control.Frame(), QPoint(2, control.Frame()->height() - 2));
        Hover(label, label->rect().center());
        QListWidget* list = control.ParamList();
        ASSERT_TRUE(list->isVisible());
        const int rowHeight = list->viewport()->height() / list->count();
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(5, rowHeight * row + rowHeight / 2));
    }

    // Runs `action` once the control's pick waits for a click.
    static void WhenPicking(ctlRefBase& control, std::function<void()> action)
    {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(&control, &ctlRefBase::EnableOKCancel, &control,
                                       [connection, action = std::move(action)](bool enabled) {
                                           if (enabled)
                                               return;
                                           QObject::disconnect(*connection);
                                           QTimer::singleShot(0, action);
                                       });
    }
    // Announces the element click once the pick waits for it.
    static void ClickLater(ctlRefBase& control, const std::shared_ptr<IgrpElem>& element)
    {
        WhenPicking(control, [element] { Singletons::Get<mgrDiagramListener>().NotifyElementClicked(element); });
    }

    std::shared_ptr<repType> speed;
    std::shared_ptr<repFuncLib> library;
};

} // namespace korrin::test
