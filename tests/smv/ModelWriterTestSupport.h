// The fixture of the model writer's tests: the transitions' fixture with a
// temporary working folder, the writer over a query object, the files it
// writes read back, and golden files in tests/smv/data compared whole.
// With KORRIN_WRITE_GOLDEN set, a test writes the golden files it compares
// with instead (to review a change of the model's text).
#pragma once

#include "SmvModelCheck.h"
#include "TransitionTestSupport.h"

#include "TestSupport.h"
#include "smv/utlMCUtils.h"
#include "smv/utlSMVUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace korrin::test {

class ModelWriterFixture : public TransitionFixture {
protected:
    void SetUp() override
    {
        TransitionFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        // What the application shows: the Oven's temperature 0, every other
        // property not available.
        m_oven->SetPropertyValue(*m_oven->GetPropertyByID(1), QStringLiteral("0"));
        m_oven->SetPropertyValue(*m_oven->GetPropertyByID(2), QStringLiteral("N/A"));
        m_lamp->SetPropertyValue(*m_lamp->GetPropertyByID(1), QStringLiteral("N/A"));
        m_folders = std::make_unique<WorkingFolderScope>(m_dir.path(), m_dir.path());
        m_queries = std::make_unique<utlMCUtils>();
        m_writer = std::make_unique<utlSMVUtils>(Data(), *m_queries);
    }
    void TearDown() override
    {
        m_writer.reset();
        m_queries.reset();
        m_folders.reset();
        TransitionFixture::TearDown();
    }

    QString Path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    static QString Read(const QString& path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll());
    }
    // The model of the scope for the analysis (and its simulation variant)
    // written to model.smv (model.smv.sim) and read back.
    QString Model(int analysis, bool sim = false)
    {
        const QString path = Path(sim ? utlSMVUtils::SimulationFileName() : utlSMVUtils::ModelFileName());
        m_writer->SaveSpecAsSMV(path, analysis, sim);
        return Read(path);
    }
    QString Order()
    {
        const QString path = Path(utlSMVUtils::OrderFileName());
        m_writer->BuildOrder(path);
        return Read(path);
    }
    // The model with the temporary folder's path made "model.smv", as the
    // golden files have it.
    QString Portable(const QString& text) const
    {
        QString copy = text;
        return copy.replace(QDir(m_dir.path()).filePath(QString()), QString());
    }

    // The golden file's text; with KORRIN_WRITE_GOLDEN set, `actual` is
    // written to it first.
    static QString Golden(const QString& name, const QString& actual)
    {
        const QString path = QDir(QStringLiteral(KORRIN_TEST_DATA_DIR)).filePath(name);
        if (!qEnvironmentVariableIsEmpty("KORRIN_WRITE_GOLDEN")) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
            file.write(actual.toUtf8());
        }
        return Read(path);
    }

    QTemporaryDir m_dir;
    std::unique_ptr<WorkingFolderScope> m_folders;
    std::unique_ptr<utlMCUtils> m_queries;
    std::unique_ptr<utlSMVUtils> m_writer;
};

} // namespace korrin::test
