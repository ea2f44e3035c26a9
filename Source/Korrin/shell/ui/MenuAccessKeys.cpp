#include "MenuAccessKeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>

namespace korrin {

namespace {

// The letter after the single "&" of a caption, lower case; none without.
QChar accessKey(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i; // "&&" is a plain "&"
            continue;
        }
        return caption.at(i + 1).toLower();
    }
    return {};
}

} // namespace

MenuAccessKeys::MenuAccessKeys(QMainWindow& main) : QObject(&main), m_main(&main)
{
    qApp->installEventFilter(this);
}

MenuAccessKeys::~MenuAccessKeys()
{
    qApp->removeEventFilter(this);
}

bool MenuAccessKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_main || !watched->isWidgetType())
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() != Qt::AltModifier || key->isAutoRepeat())
        return false;
    // Only letters and digits are access keys.
    const int code = key->key();
    const bool letter = (code >= Qt::Key_A && code <= Qt::Key_Z) || (code >= Qt::Key_0 && code <= Qt::Key_9);
    if (!letter)
        return false;
    QWidget* window = static_cast<QWidget*>(watched)->window();
    // The main window's own menu bar serves it; a modal dialog and a popup
    // keep their keys.
    if (window == m_main || QApplication::activeModalWidget() || window->windowType() == Qt::Popup
        || !window->isVisible())
        return false;
    const QChar wanted = QChar(code).toLower();
    QMenuBar* bar = m_main->menuBar();
    for (QAction* menu : bar->actions()) {
        if (!menu->isVisible() || !menu->isEnabled() || accessKey(menu->text()) != wanted)
            continue;
        m_main->raise();
        m_main->activateWindow();
        bar->setActiveAction(menu);
        return true;
    }
    return false;
}

} // namespace korrin
