// A composer tool's toolbar: the tool's menu commands' own actions in a
// given order, each with its picture and its caption as its tool tip. It is
// hidden until the menu's toggle item shows it, and the toggle's tick
// follows it however it is shown or hidden.
#pragma once

#include <QIcon>
#include <QToolBar>

#include <vector>

class QMainWindow;

namespace korrin::composer {

class ComposerToolBar : public QToolBar {
    Q_OBJECT
public:
    struct Button {
        QAction* action;
        QIcon picture;
    };

    // Adds the toolbar `objectName` to the window's top, hidden.
    ComposerToolBar(QMainWindow& window, const QString& title, const QString& objectName,
                    const std::vector<Button>& buttons, QAction* toggle);

    // Shows the toolbar when it is hidden, hides it when it is shown.
    void Toggle();

    // The toolbar picture `name` ("generate-code", "types", "load-xml",
    // "save-xml", "properties", "load-predefined-types",
    // "load-function-libraries") at 16 and, where there is one, 32 pixels;
    // a null icon for any other name.
    static QIcon Picture(const QString& name);

private:
    QAction* m_toggle;
};

} // namespace korrin::composer
