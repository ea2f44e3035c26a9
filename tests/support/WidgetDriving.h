// Reaching a window's controls by name and operating them as the user does,
// for the tests that drive dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace korrin::test {

// The first top-level window of type W that shows, or null.
template <class W>
W* ShownWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<W*>(w); shown && shown->isVisible())
            return shown;
    return nullptr;
}

template <class W>
W* Child(const QWidget& parent, const QString& name)
{
    W* w = parent.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << "no control " << name.toStdString();
    return w;
}

inline void Click(const QWidget& parent, const QString& button)
{
    QAbstractButton* b = Child<QAbstractButton>(parent, button);
    ASSERT_NE(b, nullptr);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Replaces the text of a text box as the user types it.
inline void TypeInto(const QWidget& parent, const QString& box, const QString& text)
{
    QLineEdit* edit = Child<QLineEdit>(parent, box);
    ASSERT_NE(edit, nullptr);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Chooses the entry `text` of a combo box's list as the user does.
inline void Choose(const QWidget& parent, const QString& combo, const QString& text)
{
    QComboBox* box = Child<QComboBox>(parent, combo);
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// A click on the button of a shown toolbar whose tool tip is `caption`.
inline void PressToolButton(const QToolBar& bar, const QString& caption)
{
    ASSERT_TRUE(bar.isVisible());
    for (QAction* action : bar.actions())
        if (action->toolTip() == caption) {
            auto* button = qobject_cast<QToolButton*>(bar.widgetForAction(action));
            ASSERT_NE(button, nullptr) << caption.toStdString();
            ASSERT_TRUE(button->isVisible() && button->isEnabled()) << caption.toStdString();
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    FAIL() << "no button " << caption.toStdString();
}

} // namespace korrin::test
