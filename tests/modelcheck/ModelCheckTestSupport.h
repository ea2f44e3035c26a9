// Helpers for the model-check tests: fresh managers, scripted prompts and a
// temporary folder per case, the oven application of data/oven_app.xml
// (GUI object oven with the enumerated Mode (Low, VeryHigh, High) and
// ModeSetting (Low, High) and the text Label; internal object lamp with the
// enumerated Color (Red, Green)), and fixture files.
#pragma once

#include "PrintTexts.h"

#include "FakeTranslation.h"
#include "TestSupport.h"

#include "XmlUtil.h"
#include "application/repApplication.h"
#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repProperty.h"
#include "application/IAppObject.h"
#include "core/Singletons.h"
#include "model/ChartHooks.h"
#include "model/repRepository.h"
#include "runs/clsEventLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>


namespace korrin::test {

class ModelCheckFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        Singletons::Release();
        ChartHooks::Reset();
        clsEventLog::Clear();
        const xml::LoadResult description = xml::LoadFile(Data(QStringLiteral("oven_app.xml")));
        ASSERT_TRUE(description.ok()) << description.error.toStdString();
        const QString error = Singletons::Get<repRepository>().Application()->LoadFromXML(description.document);
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    void TearDown() override
    {
        clsEventLog::Clear();
        Singletons::Release();
        ChartHooks::Reset();
    }

    static QString Data(const QString& name) { return QDir(QStringLiteral(KORRIN_TEST_DATA_DIR)).filePath(name); }
    static QString ReadData(const QString& name)
    {
        QFile file(Data(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        return QString::fromUtf8(file.readAll());
    }
    QString Path(const QString& name) const { return QDir(temp.path()).filePath(name); }
    // Writes the text as UTF-8 bytes, exactly as given.
    QString Write(const QString& name, const QString& text) const
    {
        const QString path = Path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(text.toUtf8());
        return path;
    }
    static QString ReadFile(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringLiteral("<missing>");
        return QString::fromUtf8(file.readAll());
    }

    // "object.property=value" per recorded value, in order.
    static QString Dump(const repConfiguration& configuration)
    {
        QStringList values;
        for (int i = 1; i <= configuration.ObjConfigs(); ++i) {
            const auto object = configuration.ObjConfig(i);
            for (int j = 1; j <= object->PropConfigs(); ++j) {
                const auto value = object->PropConfig(j);
                values << QStringLiteral("%1.%2=%3")
                              .arg(object->AppObject()->strName(), value->AppProperty()->Name(), value->Value());
            }
        }
        return values.join(QLatin1Char(' '));
    }

    QTemporaryDir temp;
    PromptScope prompts;
};

} // namespace korrin::test
