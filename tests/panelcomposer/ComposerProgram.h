// The tool started through its one start-up routine, offscreen, with
// scripted prompts and a dialog handler, and the steps its tests take:
// opening the fixture project, the preview's clicks and pop-up menu, and
// the GUI Object, Property Details and type dialogs answered.
#pragma once

#include "ComposerTestSupport.h"
#include "ToolWindowProgram.h"
#include "DialogAnswers.h"

#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/DesignForm.h"
#include "PanelComposer/repGUIObject.h"
#include "PanelComposer/ui/ComposerModule.h"
#include "PanelComposer/ui/FormPreview.h"
#include "PanelComposer/ui/frmComposer.h"
#include "application/repType.h"
#include "QtPrompts.h"
#include "SettingsStore.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <optional>

#include <unistd.h>

namespace korrin::panelcomposer::test {

class ComposerProgramTest : public korrin::test::ToolWindowProgram<ComposerModule, frmComposer> {
protected:
    void prepare() override
    {
        WriteText(path(QStringLiteral("Dimmer.ui")), ReadText(FixtureProjectFolder() + QStringLiteral("/Dimmer.ui")));
    }

    FormPreview& preview() { return window->Preview(); }

    // A click on the toolbar's button with the caption `caption`.
    void press(const QString& caption) { korrin::test::PressToolButton(*window->ToolBar(), caption); }

    // A left click on the control's picture in the preview.
    void click(const QString& name, int index)
    {
        const auto control = preview().Form()->GetControlByNameAndIndex(name, index);
        ASSERT_NE(control, nullptr);
        QTest::mouseClick(&preview(), Qt::LeftButton, {}, preview().ControlRect(*control).center());
        ASSERT_EQ(preview().SelectedControl(), control);
    }

    // A right click on the control and "Properties..." in its pop-up menu.
    void popupProperties(const QString& name, int index)
    {
        const auto control = preview().Form()->GetControlByNameAndIndex(name, index);
        ASSERT_NE(control, nullptr);
        const QPoint at = preview().ControlRect(*control).center();
        QTest::mousePress(&preview(), Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, preview().mapToGlobal(at));
        QApplication::sendEvent(&preview(), &event);
        ASSERT_EQ(preview().SelectedControl(), control);
        ASSERT_TRUE(window->PopupMenu()->isVisible());
        window->PopupMenu()->findChild<QAction*>(QStringLiteral("PopupProperties"))->trigger();
        window->PopupMenu()->close();
    }

    // The answers to the dialogs to come, in order.
    void expect(std::function<void(QDialog&)> answer) { dialogs->Expect(std::move(answer)); }

    // The GUI Object dialog: name, number and, unless null, one property
    // added through the property dialog.
    void defineObject(const QString& name, int id, std::function<void(QDialog&)> property = nullptr)
    {
        expect([this, name, id, property](QDialog& d) {
            ASSERT_EQ(d.windowTitle(), "GUI Object");
            TypeInto(d, QStringLiteral("txtName"), name);
            TypeInto(d, QStringLiteral("txtID"), QString::number(id));
            if (property) {
                expect(property);
                Click(d, QStringLiteral("cmdAdd"));
            }
            Click(d, QStringLiteral("OKButton"));
        });
    }

    static std::function<void(QDialog&)> property(const QString& name, const QString& type, bool standard,
                                                  const QString& mapsTo, const QString& update)
    {
        return [=](QDialog& d) {
            ASSERT_EQ(d.windowTitle(), "Property Details");
            TypeInto(d, QStringLiteral("txtName"), name);
            Choose(d, QStringLiteral("cmbType"), type);
            Child<QCheckBox>(d, QStringLiteral("chkDefault"))->setChecked(true);
            Child<QCheckBox>(d, QStringLiteral("chkStdProp"))->setChecked(standard);
            if (!mapsTo.isEmpty())
                Choose(d, QStringLiteral("cmbMapsTo"), mapsTo);
            if (standard)
                TypeInto(d, QStringLiteral("txtConvToStr"), QStringLiteral("CStr"));
            TypeInto(d, QStringLiteral("txtUpdateFunc"), update);
            Click(d, QStringLiteral("OKButton"));
        };
    }

    // In the type dialog opened by New...: name, kind and its values.
    void defineType(const QString& name, const QString& kind, const std::function<void(QDialog&)>& values)
    {
        expect([=](QDialog& d) {
            ASSERT_EQ(d.windowTitle(), "Application Defined Type");
            TypeInto(d, QStringLiteral("txtName"), name);
            Choose(d, QStringLiteral("cmbKind"), kind);
            values(d);
            Click(d, QStringLiteral("OKButton"));
        });
    }
};

} // namespace korrin::panelcomposer::test
