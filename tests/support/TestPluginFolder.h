// The test plug-in loaded against a description of the test's own.
#pragma once

#include "application/mgrGuiMgr.h"
#include "model/repRepository.h"
#include "core/Singletons.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace korrin::test {

// Makes `folder` the current folder, writes `description` there as
// TestPlugin.xml (the file the test plug-in names) and loads the test
// plug-in. Call it through ASSERT_NO_FATAL_FAILURE.
inline void LoadTestPluginIn(const QTemporaryDir& folder, const char* description)
{
    QDir::setCurrent(folder.path());
    QFile file(folder.filePath(QStringLiteral("TestPlugin.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(description);
    file.close();
    ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LoadGUI(QStringLiteral("TestPlugin"),
                                                     Singletons::Get<repRepository>().Application()));
}

} // namespace korrin::test
