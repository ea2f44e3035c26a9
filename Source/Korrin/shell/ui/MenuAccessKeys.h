// Alt and a menu's access key open that menu of the main window wherever
// the focus is inside the program: on a GUI panel or a tool window too,
// whose own keys (a button's access key) still come first. A modal dialog
// keeps its keys; popups are left alone.
#pragma once

#include <QObject>
#include <QPointer>

class QMainWindow;

namespace korrin {

class MenuAccessKeys : public QObject {
    Q_OBJECT
public:
    // Watches the application's key presses while `main` lives.
    explicit MenuAccessKeys(QMainWindow& main);
    ~MenuAccessKeys() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QMainWindow> m_main;
};

} // namespace korrin
