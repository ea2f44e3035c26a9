// Helpers for the binding tests: a fixture with a scripted prompt service,
// fresh managers and chart hooks for every case, the plug-in folder, and
// small builders of description files and descriptors.
#pragma once

#include "TestSupport.h"

#include "application/repApplication.h"
#include "application/ObjectMapHooks.h"
#include "diagram/mgrObjectMapMgr.h"
#include "model/ChartHooks.h"
#include "model/repRepository.h"
#include "core/Singletons.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace korrin::test {

// Brackets each test's use of process-wide state: SetUp resets the chart hooks and remembers the
// working folder, and TearDown releases the singletons and puts the rest back, so a test may load
// libraries and change folders without touching the next one. A test typically builds a text with
// Description or Descriptor, stores it with Write, loads it against App() and then looks at the
// recorded prompts. The files live below temp, which goes with the fixture object after TearDown.
// A derived fixture that overrides SetUp has to call this one before it touches charts or the
// application.
class BindingFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test writes files below
        // an invalid folder.
        ASSERT_TRUE(temp.isValid());
        m_previousCurrent = QDir::currentPath();
        // Hooks are process-wide, so they are cleared before the object map installs its own; the
        // other order would risk wiping what was just installed.
        ChartHooks::Reset();
        // Internal objects reach the object map as in the program.
        mgrObjectMapMgr::InstallObjectMapHooks();
    }
    void TearDown() override
    {
        // The singletons go first, while the hooks are still in place; the two resets then clear
        // the hooks for the next test.
        Singletons::Release();
        ChartHooks::Reset();
        ObjectMapHooks::Reset();
        // Objects handed to deleteLater wait for an event loop, and none runs between tests.
        // Sending the deferred deletes by hand destroys them within the test that made them.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Tests may move into the temporary folder. Leaving it here comes before temp is
        // destroyed, so the process does not stand in a folder that is being removed.
        QDir::setCurrent(m_previousCurrent);
    }

    // The folder is a string literal defined by the build; QStringLiteral accepts nothing but a
    // literal.
    static QString PluginDir() { return QStringLiteral(KORRIN_TEST_PLUGIN_DIR); }
    // Takes the bare title: "TestPlugin" becomes TestPlugin.so in the plug-in folder.
    static QString PluginFile(const QString& title) { return QDir(PluginDir()).filePath(title + QStringLiteral(".so")); }

    // The reference owns nothing. It stays valid only while the repository keeps its application,
    // so don't hold it past TearDown.
    static repApplication& App() { return *Singletons::Get<repRepository>().Application(); }
    // The application model, as the GUI manager is handed it.
    static std::shared_ptr<repApplication> AppModel() { return Singletons::Get<repRepository>().Application(); }

    // A file below the temporary folder, with its folders made.
    QString Write(const QString& relative, const QString& text)
    {
        // An existing file of that name is truncated, so a loop can write the same path again for
        // each case.
        const QString path = QDir(temp.path()).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        // EXPECT, not ASSERT: the fatal macros return without a value and can't be used in a
        // function that returns one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(text.toUtf8());
        // The file object closes on return, which flushes the text before the caller reads the
        // path.
        return path;
    }
    // A copy of a plug-in file below the temporary folder.
    QString CopyPlugin(const QString& title, const QString& relative)
    {
        const QString path = QDir(temp.path()).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QFile::copy refuses to overwrite, so an earlier copy is removed first. If there is none
        // the removal fails harmlessly and its result is ignored.
        QFile::remove(path);
        EXPECT_TRUE(QFile::copy(PluginFile(title), path)) << path.toStdString();
        return path;
    }

    // The texts of the warnings recorded so far.
    QStringList Warnings()
    {
        QStringList texts;
        for (const PromptRecord& record : prompts->Records()) {
            // Only the icon decides: prompts with another icon are left out, so an empty list does
            // not prove that nothing was shown. For that, check the records themselves.
            if (record.icon == MsgIcon::Warning)
                texts << record.text;
        }
        return texts;
    }

    // A description of GUI objects numbered 1..objects, each with the
    // properties 1 "Value" and 2 "Other" of type Text.
    static QString Description(int objects, const QString& namePrefix = QStringLiteral("Obj"))
    {
        QString text = QStringLiteral(
            "<Application><Types><Type><ID>1</ID><Name>Text</Name><Description>t</Description>"
            "<Symbolic>True</Symbolic><Kind>String</Kind><Length>256</Length></Type></Types><GUI_Objects>");
        for (int n = 1; n <= objects; ++n) {
            // The first arg fills %1 with the prefix, the second fills both %2 places with the
            // number: n = 2 gives the name "Obj2" and the ID 2. The prefix goes in unescaped and
            // must hold neither markup nor a %n marker. With objects at 0 the loop adds nothing
            // and GUI_Objects stays empty.
            text += QStringLiteral("<GUI_Object><Name>%1%2</Name><ID>%2</ID><Kind>GUI_InOut</Kind><Properties>"
                                   "<Property><ID>1</ID><Name>Value</Name><Type>Text</Type></Property>"
                                   "<Property><ID>2</ID><Name>Other</Name><Type>Text</Type></Property>"
                                   "</Properties></GUI_Object>")
                        .arg(namePrefix)
                        .arg(n);
        }
        // The two functions are there whatever the object count. Add is marked as a binary
        // operator, which makes a term label it infix; Report leaves the element out.
        text += QStringLiteral("</GUI_Objects><Implemented_Functions>"
                               "<Implemented_Function><ID>1</ID><Name>Add</Name><Description>adds</Description>"
                               "<BinaryOp>True</BinaryOp><ReturnType>Text</ReturnType><Params>"
                               "<Param><ParamName>a</ParamName><ParamType>Text</ParamType></Param>"
                               "<Param><ParamName>b</ParamName><ParamType>Text</ParamType></Param></Params>"
                               "</Implemented_Function>"
                               "<Implemented_Function><ID>2</ID><Name>Report</Name><Description>r</Description>"
                               "<ReturnType>Text</ReturnType><Params>"
                               "<Param><ParamName>obj</ParamName><ParamType>Text</ParamType></Param>"
                               "<Param><ParamName>prop</ParamName><ParamType>Text</ParamType></Param>"
                               "<Param><ParamName>value</ParamName><ParamType>Text</ParamType></Param></Params>"
                               "</Implemented_Function>"
                               "</Implemented_Functions></Application>");
        return text;
    }

    // A descriptor of a function library.
    static QString Descriptor(const QString& libName, const QString& pathName, const QString& moduleName,
                              const QStringList& functionNames)
    {
        // Functions get the IDs 1, 2, 3 and so on in list order: {"Add", "Echo"} makes Add 1 and
        // Echo 2. Names are escaped, so an operator such as "<" can be listed, and they are filled
        // in last, so a percent sign in a name is not taken for a marker.
        QString functions;
        int id = 0;
        for (const QString& name : functionNames) {
            ++id;
            functions += QStringLiteral("<Implemented_Function><ID>%1</ID><Name>%2</Name><Description>d</Description>"
                                        "<ReturnType>EngineVariant</ReturnType><BinaryOp>False</BinaryOp><Params>"
                                        "<Param><ParamName>x</ParamName><ParamType>EngineVariant</ParamType></Param>"
                                        "<Param><ParamName>y</ParamName><ParamType>EngineVariant</ParamType></Param>"
                                        "</Params></Implemented_Function>")
                             .arg(id)
                             .arg(name.toHtmlEscaped());
        }
        QString text = QStringLiteral("<Function_Library>");
        // A null string leaves the element out, while an empty but non-null one writes it empty.
        // The tests for missing elements pass QString() for this reason.
        if (!libName.isNull())
            text += QStringLiteral("<LibName>%1</LibName>").arg(libName);
        text += QStringLiteral("<Implemented_Functions>") + functions + QStringLiteral("</Implemented_Functions><Source_Files>");
        if (!pathName.isNull())
            text += QStringLiteral("<PathName>%1</PathName>").arg(pathName);
        if (!moduleName.isNull())
            text += QStringLiteral("<ModuleName>%1</ModuleName>").arg(moduleName);
        return text + QStringLiteral("</Source_Files></Function_Library>");
    }

    QTemporaryDir temp;
    PromptScope prompts;

private:
    QString m_previousCurrent;
};

} // namespace korrin::test
