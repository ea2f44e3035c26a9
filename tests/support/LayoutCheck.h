// Checks a shown window's layout as a user sees it: every visible label
// and button (push, check, radio, tool) is at least as wide as its text, and no two
// visible controls that share a parent overlap or stick out of it.
// KORRIN_SHOT_DIR, when set, receives a picture of each window checked.
#pragma once

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>

namespace korrin::test {

inline QString describe(const QWidget* w)
{
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(w))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(w))
        text = button->text();
    return QStringLiteral("%1 \"%2\" (%3) %4x%5+%6+%7")
        .arg(w->objectName(), text, QLatin1String(w->metaObject()->className()))
        .arg(w->width())
        .arg(w->height())
        .arg(w->x())
        .arg(w->y());
}

// Whether `w` is a part of a compound Qt control (a scroll bar, a combo's
// list, a tab bar's buttons) rather than a control the program placed.
inline bool isInnerPart(const QWidget* w, const QWidget* window)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTabBar*>(p)
            || qobject_cast<const QMenuBar*>(p))
            return true;
    return false;
}

// Brings a window to its laid-out, shown state.
inline void settle(QWidget& window)
{
    if (!window.isVisible())
        window.show();
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        if (QLayout* layout = window.layout())
            layout->activate();
    }
}

// The faults of the window's layout, one line each; empty when it is sound.
inline QStringList LayoutFaults(QWidget& window, const QString& shotName = {})
{
    settle(window);
    if (const QByteArray dir = qgetenv("KORRIN_SHOT_DIR"); !dir.isEmpty() && !shotName.isEmpty())
        window.grab().save(QDir(QString::fromLocal8Bit(dir)).filePath(shotName + QStringLiteral(".png")));
    QStringList faults;
    QList<QWidget*> controls;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (w->isWindow() || !w->isVisibleTo(&window) || isInnerPart(w, &window))
            continue;
        controls << w;
        const auto* button = qobject_cast<QAbstractButton*>(w);
        const bool text = qobject_cast<QLabel*>(w) || (button && !button->text().isEmpty());
        if (text && w->width() < w->sizeHint().width())
            faults << QStringLiteral("narrower than its text: ") + describe(w);
        if (QWidget* parent = w->parentWidget(); parent && !parent->rect().contains(w->geometry()))
            faults << QStringLiteral("outside its parent %1: ").arg(parent->objectName()) + describe(w);
    }
    for (int i = 0; i < controls.size(); ++i)
        for (int j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls.at(i);
            QWidget* b = controls.at(j);
            if (a->parentWidget() != b->parentWidget())
                continue;
            if (a->geometry().intersects(b->geometry()))
                faults << QStringLiteral("overlap: ") + describe(a) + QStringLiteral(" and ") + describe(b);
        }
    return faults;
}

} // namespace korrin::test
