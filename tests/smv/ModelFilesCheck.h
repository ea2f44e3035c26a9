// The model files a check of the assembled program wrote into its working
// folder (model.smv, model.smv.sim, model.ord), compared with the reviewed
// golden files of the samples in tests/smv/data/samples/ (rewritten with
// KORRIN_WRITE_GOLDEN set) after the whole-model helper and the bundled
// checker have read them.
#pragma once

#include "BundledCheckerCheck.h"
#include "SmvModelCheck.h"

#include "WorkingFolder.h"
#include "modelcheck/utlCheckerDriver.h"
#include "smv/utlSMVUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace korrin::test {

namespace model_files {

inline QString Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The file in the working folder, the folder's path taken out of the
// model's first line.
inline QString Written(const QString& name)
{
    const QDir folder(utlCheckerDriver::UserFolder());
    return Read(folder.filePath(name)).replace(folder.filePath(QString()), QString());
}

inline QString Golden(const QString& name, const QString& actual)
{
    const QString file = QDir(QStringLiteral(KORRIN_TEST_DATA_DIR "/samples")).filePath(name);
    if (!qEnvironmentVariableIsEmpty("KORRIN_WRITE_GOLDEN")) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.toStdString();
        out.write(actual.toUtf8());
    }
    return Read(file);
}

} // namespace model_files

// The three files of the last check: well formed, read and encoded by the
// bundled checker (the model with its order file), and as reviewed in the
// golden files named by `stem`.
inline void ExpectModelFiles(const QString& stem)
{
    using namespace model_files;
    const QString model = Written(utlSMVUtils::ModelFileName());
    const QString simulation = Written(utlSMVUtils::SimulationFileName());
    const QString order = Written(utlSMVUtils::OrderFileName());
    ASSERT_FALSE(model.isEmpty());
    EXPECT_EQ(MalformedModel(model), QStringList());
    EXPECT_EQ(MalformedModel(simulation), QStringList());
    EXPECT_EQ(MalformedOrder(order, model), QStringList());
    const QDir folder(utlCheckerDriver::UserFolder());
    const CheckerAnswer checked = CheckerRun({QStringLiteral("--order"), folder.filePath(utlSMVUtils::OrderFileName()),
                                              folder.filePath(utlSMVUtils::ModelFileName())});
    EXPECT_EQ(checked.err, std::string());
    EXPECT_EQ(checked.out, kNothingToCheck);
    const CheckerAnswer simulated = CheckerRun({folder.filePath(utlSMVUtils::SimulationFileName())});
    EXPECT_EQ(simulated.err, std::string());
    EXPECT_EQ(simulated.out, kNothingToCheck);
    EXPECT_EQ(model, Golden(stem + QStringLiteral(".smv"), model));
    EXPECT_EQ(simulation, Golden(stem + QStringLiteral(".smv.sim"), simulation));
    EXPECT_EQ(order, Golden(stem + QStringLiteral(".ord"), order));
}

} // namespace korrin::test
