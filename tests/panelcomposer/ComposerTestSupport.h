// Helpers of the PanelComposer tests: forms and descriptions built from
// text, the fixture project's form, and the dialogs' controls reached and
// operated by name.
#pragma once

#include "TestSupport.h"
#include "TextFiles.h"
#include "WidgetDriving.h"

#include "PanelComposer/DesignForm.h"
#include "PanelComposer/repApplication.h"
#include "XmlUtil.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <memory>
#include <ostream>

namespace korrin::panelcomposer::test {

using korrin::test::Child;
using korrin::test::Choose;
using korrin::test::Click;
using korrin::test::Document;
using korrin::test::PromptScope;
using korrin::test::ReadText;
using korrin::test::TypeInto;
using korrin::test::WriteText;

// The sample panel project of the tool.
inline QString FixtureProjectFolder()
{
    return QStringLiteral(KORRIN_TEST_DATA_DIR "/../../../samples/Dimmer");
}

inline QString DataFile(const QString& name)
{
    return QStringLiteral(KORRIN_TEST_DATA_DIR "/") + name;
}

// A form read from the text of a .ui file.
inline std::shared_ptr<const DesignForm> FormOf(const QString& uiText)
{
    QString error;
    auto form = DesignForm::FromDocument(Document(uiText), error);
    EXPECT_NE(form, nullptr) << error.toStdString();
    return form;
}

// A .ui text of a form holding `widgets` (the <widget> elements' text).
inline QString UiText(const QString& widgets)
{
    return QStringLiteral("<ui version=\"4.0\"><widget class=\"QWidget\" name=\"Panel\">"
                          "<property name=\"geometry\"><rect><x>0</x><y>0</y><width>300</width>"
                          "<height>200</height></rect></property>")
           + widgets + QStringLiteral("</widget></ui>");
}

// One <widget> element at x, y, width, height, in a control array when
// `engName` is given.
inline QString WidgetText(const QString& cls, const QString& name, int x, int y, int w, int h,
                          const QString& engName = QString(), int engIndex = 0)
{
    QString text = QStringLiteral("<widget class=\"%1\" name=\"%2\"><property name=\"geometry\"><rect><x>%3</x>"
                                  "<y>%4</y><width>%5</width><height>%6</height></rect></property>")
                       .arg(cls, name)
                       .arg(x)
                       .arg(y)
                       .arg(w)
                       .arg(h);
    if (!engName.isEmpty())
        text += QStringLiteral("<property name=\"engName\" stdset=\"0\"><string>%1</string></property>"
                               "<property name=\"engIndex\" stdset=\"0\"><number>%2</number></property>")
                    .arg(engName)
                    .arg(engIndex);
    return text + QStringLiteral("</widget>");
}

// The description's text as the tool writes it; empty when it cannot.
inline QString DescriptionText(const repApplication& app)
{
    QString error;
    return app.SaveText(error);
}

// The message boxes shown, as their texts.
inline QStringList Messages(const ScriptedPrompts& prompts)
{
    QStringList texts;
    for (const PromptRecord& r : prompts.Records())
        if (r.kind == PromptRecord::Kind::MessageBox)
            texts << r.text;
    return texts;
}

// Selects line `row` of a list as a click on it does.
inline void SelectRow(const QWidget& parent, const QString& list, int row)
{
    QListWidget* l = Child<QListWidget>(parent, list);
    ASSERT_NE(l, nullptr);
    ASSERT_LT(row, l->count());
    l->setCurrentRow(row);
}

} // namespace korrin::panelcomposer::test
