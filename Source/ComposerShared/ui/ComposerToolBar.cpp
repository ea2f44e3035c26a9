/*
 * Builds a hidden toolbar from actions the caller already has and keeps a checkable action's tick
 * in step with its visibility, by signal and again in Toggle.
 */
#include "ComposerShared/ui/ComposerToolBar.h"

#include <QAction>
#include <QFile>
#include <QMainWindow>

// The pictures live in a static library: the resource is registered on
// first use.
static void registerComposerIcons()
{
    // Qt requires this macro outside any namespace, hence the global function.
    Q_INIT_RESOURCE(composericons);
}

namespace korrin::composer {

ComposerToolBar::ComposerToolBar(QMainWindow& window, const QString& title, const QString& objectName,
                                 const std::vector<Button>& buttons, QAction* toggle)
    : QToolBar(title, &window), m_toggle(toggle)
{
    setObjectName(objectName);
    for (const Button& button : buttons) {
        // The action itself is changed, so other places showing it may get the picture too.
        button.action->setIcon(button.picture);
        button.action->setToolTip(QString(button.action->text()).remove(QLatin1Char('&')));
        addAction(button.action);
    }
    window.addToolBar(Qt::TopToolBarArea, this);
    hide();
    m_toggle->setCheckable(true);
    m_toggle->setChecked(false);
    connect(this, &QToolBar::visibilityChanged, m_toggle, &QAction::setChecked);
}

void ComposerToolBar::Toggle()
{
    // isHidden tells the toolbar's own state even while the window is not shown; no visibility
    // signal need come then, so the tick is set directly.
    setVisible(isHidden());
    m_toggle->setChecked(!isHidden());
}

QIcon ComposerToolBar::Picture(const QString& name)
{
    static const bool registered = (registerComposerIcons(), true);
    (void)registered;
    const QString small = QStringLiteral(":/composer/%1.png").arg(name);
    if (name.isEmpty() || !QFile::exists(small))
        return QIcon();
    QIcon icon(small);
    // The predefined types' picture has one size only.
    const QString large = QStringLiteral(":/composer/%1-32.png").arg(name);
    if (QFile::exists(large))
        icon.addFile(large);
    return icon;
}

} // namespace korrin::composer
