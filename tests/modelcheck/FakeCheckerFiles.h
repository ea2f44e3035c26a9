// Files as the tests of the checker drivers handle them: read and written
// whole, answers written under another name and renamed as a checker does
// once it has finished, made older, and fake checker scripts that note the folder they
// ran in and copy a fixture answer there.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <sys/stat.h>

namespace korrin::test {

inline QString Read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing>");
    return QString::fromUtf8(file.readAll());
}

inline bool Exists(const QString& path)
{
    return QFileInfo::exists(path);
}

inline void Write(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(text.toUtf8());
}

inline void Append(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Append)) << path.toStdString();
    file.write(text.toUtf8());
}

// The file with its access and modification times moved back by
// `seconds`, as if it had last been written that long ago.
inline void Age(const QString& path, int seconds)
{
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    timespec times[2] = {status.st_atim, status.st_mtim};
    times[0].tv_sec -= seconds;
    times[1].tv_sec -= seconds;
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

// The text written whole into the folder under its name.
inline void Answer(const QString& folder, const QString& name, const QString& text)
{
    const QString part = QDir(folder).filePath(name + QStringLiteral(".part"));
    Write(part, text);
    QFile::remove(QDir(folder).filePath(name));
    ASSERT_TRUE(QFile::rename(part, QDir(folder).filePath(name)));
}

// A fake checker script in `folder`: it notes the folder it runs in as
// "<script>.ran" and, unless `answer` is empty, copies that file there as
// `as`, written under another name first.
inline void FakeScript(const QString& folder, const QString& script, const QString& answer = QString(),
                       const QString& as = QString())
{
    QString text = QStringLiteral("#!/bin/sh\npwd > '%1.ran'\n").arg(script);
    if (!answer.isEmpty())
        text += QStringLiteral("cp '%1' '%2.part' && mv -f '%2.part' '%2'\n").arg(answer, as);
    Write(QDir(folder).filePath(script), text);
}

// A fake checker at work: the script notes the folder it runs in, as
// FakeScript does, and keeps running until `until` appears in that folder
// (written by the test playing a late checker) or a minute has passed. A
// script that ended without its answer tells the driver that none can
// come, so a checker that answers late, or never, must still be running.
inline void WorkingScript(const QString& folder, const QString& script, const QString& until)
{
    Write(QDir(folder).filePath(script),
          QStringLiteral("#!/bin/sh\npwd > '%1.ran'\ni=0\n"
                         "while [ ! -e '%2' ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done\n")
              .arg(script, until));
}

// Where the fake script ran; empty when it did not.
inline QString RanIn(const QString& folder, const QString& script)
{
    const QString ran = QDir(folder).filePath(script + QStringLiteral(".ran"));
    return Exists(ran) ? Read(ran).trimmed() : QString();
}

inline QString Canonical(const QString& folder)
{
    return QDir(folder).canonicalPath();
}

} // namespace korrin::test
