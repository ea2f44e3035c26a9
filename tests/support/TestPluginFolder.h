// The test plug-in loaded against a description of the test's own.
#pragma once

#include "application/mgrGuiMgr.h"
#include "model/repRepository.h"
#include "core/Singletons.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace korrin::test {

// Writes `description` as `file` (TestPlugin.xml in the current folder,
// the file the test plug-in names) and loads the test plug-in into the
// application. Call it through ASSERT_NO_FATAL_FAILURE.
inline void LoadTestPluginFrom(const QString& file, const QByteArray& description)
{
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(description);
    out.close();
    ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LoadGUI(QStringLiteral("TestPlugin"),
                                                     Singletons::Get<repRepository>().Application()));
}

// Makes `folder` the current folder, writes `description` there as
// TestPlugin.xml and loads the test plug-in. Call it through
// ASSERT_NO_FATAL_FAILURE.
inline void LoadTestPluginIn(const QTemporaryDir& folder, const char* description)
{
    QDir::setCurrent(folder.path());
    LoadTestPluginFrom(folder.filePath(QStringLiteral("TestPlugin.xml")), description);
}

} // namespace korrin::test
