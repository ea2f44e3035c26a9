// What the end-to-end tests of this area share: the assembled program with
// the sample GUI application and a use case with one chart built through
// the menus.
#pragma once

#include "AssembledProgram.h"
#include "WidgetDriving.h"

#include "application/repApplication.h"
#include "application/repGUIObject.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"
#include "application/mgrGuiMgr.h"
#include "application/repProperty.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/frmDiagram.h"
#include "model/IgrpElem.h"
#include "model/repMessage.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "playin/mgrPropertyMenuMgr.h"
#include "playin/ui/dlgSetNewVal.h"
#include "playout/ui/QtPlayoutQuestions.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <QDir>

#include <algorithm>

namespace korrin::test {

// The first top-level window of type W that shows, or null.
template <class W>
W* shownWindow()
{
    return ShownWindow<W>();
}

// The chart window's element menu on `element`, then `item` (a pop-up menu
// cannot be clicked headless: the right press is what the window hears,
// the choice its item's trigger).
inline void ChooseInElementMenu(frmDiagram& diagram, const std::shared_ptr<IgrpElem>& element, const char* item)
{
    Singletons::Get<mgrDiagramListener>().SetCurGrpElem(element);
    diagram.OpenElementMenu(QPoint(), false);
    QAction* action = clsElementMenu::Current()->Item(QLatin1String(item));
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
}

// Confirms every play-out message window as it shows, while it lives, and
// keeps the texts shown in order. The confirmation is posted, so it reaches
// the window inside the wait the window starts.
class PlayoutMessages : public QObject {
public:
    PlayoutMessages() { qApp->installEventFilter(this); }
    ~PlayoutMessages() override { qApp->removeEventFilter(this); }

    QStringList texts;

    // How many texts start with `start`.
    int Count(const QString& start) const
    {
        return static_cast<int>(std::count_if(texts.cbegin(), texts.cend(),
                                               [&](const QString& text) { return text.startsWith(start); }));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<frmMsgBox*>(watched)) {
                texts << box->MessageLabel()->text();
                QMetaObject::invokeMethod(box, [box] { box->OkButton()->click(); }, Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

class ProgramTest : public AssembledProgram {
protected:
    static std::shared_ptr<repApplication> app() { return Singletons::Get<repRepository>().Application(); }
    static std::shared_ptr<repSpecification> spec() { return Singletons::Get<repRepository>().Specification(); }

    static QString pluginPath(const QString& file) { return QDir(QStringLiteral(KORRIN_TEST_PLUGIN_DIR)).filePath(file); }

    // The application object of that name: a GUI object, or the User.
    static std::shared_ptr<IAppObject> object(const QString& name)
    {
        if (name == QLatin1String("User"))
            return app()->GetAppObjectByID(QStringLiteral("ID0001"));
        for (int i = 1; i <= app()->GUIObjects(); ++i)
            if (app()->GUIObject(i)->strName() == name)
                return app()->GUIObject(i);
        return nullptr;
    }

    // A property message of the chart whose value is the constant `value`.
    static std::shared_ptr<repMessage> Constant(repLSC& chart, const std::shared_ptr<repInstance>& from,
                                                const std::shared_ptr<repInstance>& to,
                                                const std::shared_ptr<repProperty>& property, const QString& value)
    {
        auto msg = std::make_shared<repMessage>();
        msg->InitSelf(chart, repMessage::kPropertyChange, from, to, property, value);
        auto variable = spec()->SymbolTable().GetNewVariable(chart);
        variable->SetValue(value);
        variable->SetIsConstant(true);
        msg->SetVariable(variable);
        chart.AddElement(msg, false);
        return msg;
    }

    // The button of the sample panel's window with the caption `text`.
    static QPushButton* panelButton(const QString& text)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            for (auto* b : w->findChildren<QPushButton*>())
                if (b->text() == text && b->window()->objectName() == QLatin1String("frmBlendStation"))
                    return b;
        return nullptr;
    }

    // Every dialog is answered with its OK button.
    void answerOK()
    {
        onDialog = [](QDialog& d) {
            for (const char* name : {"cmdOK", "OKButton"})
                if (auto* b = d.findChild<QAbstractButton*>(QLatin1String(name))) {
                    b->click();
                    return;
                }
        };
    }

    // File > Open GUI Application on the sample panel.
    void openSamplePanel()
    {
        prompts->EnqueueText(pluginPath(QStringLiteral("BlendStation.so")));
        menu("mnuFileOpenUserApp");
        ASSERT_GT(app()->GUIObjects(), 1);
    }

    // Edit > New > Use Case, then the use case's "Add LSC"; returns the chart.
    std::shared_ptr<repLSC> newChart()
    {
        answerOK();
        menu("mnuNewUseCase");
        EXPECT_GE(spec()->UseCases(), 1);
        if (spec()->UseCases() < 1)
            return nullptr;
        const std::shared_ptr<repUseCase> useCase = spec()->UseCase(spec()->UseCases());
        const int before = useCase->LSCs();
        popup(useCase->ID(), "pmnuAddLSC");
        onDialog = nullptr;
        EXPECT_EQ(useCase->LSCs(), before + 1);
        return useCase->LSCs() > before ? useCase->LSC(useCase->LSCs()) : nullptr;
    }

    // Explorer > the chart > Properties: Existential (or Universal), OK.
    void setMode(const std::shared_ptr<repLSC>& lsc, bool existential)
    {
        onDialog = [existential](QDialog& d) {
            auto* option = d.findChild<QRadioButton*>(existential ? QStringLiteral("optExistential")
                                                                  : QStringLiteral("optUniversal"));
            ASSERT_NE(option, nullptr);
            option->setChecked(true);
            d.findChild<QAbstractButton*>(QStringLiteral("cmdOK"))->click();
        };
        popup(lsc->ID(), "pmnuLSCProperties");
        onDialog = nullptr;
    }

    // The user right-clicks the panel's `object`, chooses `property` in its
    // property menu and types `value` into the New Value dialog that opens.
    // The menu's choice is made through its presenter (a pop-up menu cannot
    // be clicked headless); the dialog is the program's own.
    void typeValueFor(const std::shared_ptr<IAppObject>& object, const repProperty& property, const QString& value)
    {
        const QString name = property.Name();
        mgrPropertyMenuMgr::SetPresenter([name](const PropertyMenu& model) { return model.Find(name); });
        emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(object);
        mgrPropertyMenuMgr::SetPresenter(nullptr);
        dlgSetNewVal* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* shown = qobject_cast<dlgSetNewVal*>(w); shown && shown->isVisible())
                dialog = shown;
        ASSERT_NE(dialog, nullptr);
        dialog->ValueBox()->setText(value);
        dialog->OkButton()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace korrin::test
