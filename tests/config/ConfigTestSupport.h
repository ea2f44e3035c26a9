// Helpers for the configuration and extension tests: a fixture with a
// scripted prompt service, a temporary folder and fresh managers for every
// case, and builders of a small application description.
#pragma once

#include "PrintTexts.h"

#include "TestSupport.h"

#include "application/ObjectMapHooks.h"
#include "application/repApplication.h"
#include "application/utlConfigHandler.h"
#include "diagram/mgrObjectMapMgr.h"
#include "model/repRepository.h"
#include "core/Singletons.h"
#include "XmlUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>


namespace korrin::test {

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        m_previousCurrent = QDir::currentPath();
        utlConfigHandler::ResetHooks();
        // Internal objects reach the object map as in the program.
        mgrObjectMapMgr::InstallObjectMapHooks();
    }
    void TearDown() override
    {
        utlConfigHandler::ResetHooks();
        Singletons::Release();
        ObjectMapHooks::Reset();
        QDir::setCurrent(m_previousCurrent);
    }

    static repApplication& App() { return *Singletons::Get<repRepository>().Application(); }
    // The application model, as the GUI manager is handed it.
    static std::shared_ptr<repApplication> AppModel() { return Singletons::Get<repRepository>().Application(); }
    static QString PluginDir() { return QStringLiteral(KORRIN_TEST_PLUGIN_DIR); }

    QString Write(const QString& relative, const QString& text)
    {
        const QString path = QDir(temp.path()).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(text.toUtf8());
        return path;
    }

    static QDomDocument Doc(const QString& text)
    {
        const xml::LoadResult r = xml::LoadText(text);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return r.document;
    }
    static QDomElement Root(const QString& text) { return Doc(text).documentElement(); }

    // Reads `description` into the repository's application model.
    static void LoadDescription(const QString& description)
    {
        const QString error = App().LoadFromXML(Doc(description));
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }

    QStringList Warnings()
    {
        QStringList texts;
        for (const PromptRecord& record : prompts->Records()) {
            if (record.icon == MsgIcon::Warning)
                texts << record.text;
        }
        return texts;
    }

    // A description of GUI objects numbered 1..objects, each with the
    // properties 1 "Value" and 2 "Other" of type Text, and of internal
    // objects numbered 1..internals with the property 1 "Level".
    static QString Description(int objects, int internals = 0)
    {
        QString text = QStringLiteral(
            "<Application><Types><Type><ID>1</ID><Name>Text</Name><Description>t</Description>"
            "<Symbolic>True</Symbolic><Kind>String</Kind><Length>256</Length></Type></Types><GUI_Objects>");
        for (int n = 1; n <= objects; ++n) {
            text += QStringLiteral("<GUI_Object><Name>Obj%1</Name><ID>%1</ID><Kind>GUI_InOut</Kind><Properties>"
                                   "<Property><ID>1</ID><Name>Value</Name><Type>Text</Type><Prefix>Set</Prefix></Property>"
                                   "<Property><ID>2</ID><Name>Other</Name><Type>Text</Type></Property>"
                                   "</Properties></GUI_Object>")
                        .arg(n);
        }
        text += QStringLiteral("</GUI_Objects><Internal_Objects>");
        for (int n = 1; n <= internals; ++n) {
            text += QStringLiteral("<Int_Object><Name>Int%1</Name><ID>%1</ID><Properties>"
                                   "<Property><ID>1</ID><Name>Level</Name><Type>Text</Type></Property>"
                                   "</Properties></Int_Object>")
                        .arg(n);
        }
        return text + QStringLiteral("</Internal_Objects></Application>");
    }

    QTemporaryDir temp;
    PromptScope prompts;

private:
    QString m_previousCurrent;
};

} // namespace korrin::test
