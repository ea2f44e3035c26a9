#include "clsFileSetWriter.h"

#include "XmlUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

namespace korrin {

namespace {

std::filesystem::path fileSetNativePath(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString fileSetSystemError(const std::error_code& error)
{
    return QString::fromLocal8Bit(error.message());
}

QString fileSetRename(const QString& from, const QString& to)
{
    std::error_code error;
    std::filesystem::rename(fileSetNativePath(from), fileSetNativePath(to), error);
    return error ? fileSetSystemError(error) : QString();
}

// A name beside `target` that no file has yet.
QString fileSetUnusedName(const QString& target, const char* purpose)
{
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (;;) {
        QString suffix;
        for (int i = 0; i < 6; ++i)
            suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof(kLetters) - 1))]);
        const QString name = target + QLatin1Char('.') + QLatin1String(purpose) + QLatin1Char('-') + suffix;
        if (!QFileInfo::exists(name) && !QFileInfo(name).isSymLink())
            return name;
    }
}

} // namespace

clsFileSetWriter::clsFileSetWriter(Rename rename) : m_rename(rename ? std::move(rename) : Rename(fileSetRename)) {}

void clsFileSetWriter::Add(const QString& target, const QDomDocument& doc, xml::WorkFileKind kind)
{
    m_entries.push_back({QFileInfo(target).absoluteFilePath(), target, kind, doc, {}, {}, false});
}

bool clsFileSetWriter::fail(const Entry& entry, const QString& error)
{
    m_failedFile = entry.target;
    m_error = error;
    undo();
    return false;
}

void clsFileSetWriter::undo()
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        Entry& e = *it;
        if (e.replaced) {
            // The target did not exist, or held what the kept name holds.
            if (e.kept.isEmpty()) {
                QFile::remove(e.target);
            } else if (const QString error = m_rename(e.kept, e.target); !error.isEmpty()) {
                // Never lost: the previous content stays under its second name.
                m_error += QStringLiteral("\r\nThe previous content of %1 is kept in %2.")
                               .arg(QDir::toNativeSeparators(e.target), QDir::toNativeSeparators(e.kept));
            }
            e.replaced = false;
        } else if (!e.kept.isEmpty()) {
            QFile::remove(e.kept);
        }
        if (!e.temporary.isEmpty())
            QFile::remove(e.temporary);
        e.temporary.clear();
        e.kept.clear();
    }
}

bool clsFileSetWriter::Write()
{
    m_failedFile.clear();
    m_error.clear();
    // Each target as a single save reaches it: the file at the end of its
    // links. One the save check refuses (a device, a pipe, a folder the
    // rename would replace; a file of the work of another kind) stops the
    // whole set before anything is written.
    for (Entry& e : m_entries) {
        const xml::SaveTarget target = xml::ResolveSaveTarget(e.chosen, e.kind);
        if (!target.ok())
            return fail(e, target.refusal);
        e.target = target.file;
    }
    // Two entries that lead to one file: the later would replace the
    // earlier, which would be lost while the save reported success.
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (xml::SameFile(m_entries[i].target, m_entries[j].target))
                return fail(m_entries[i], QStringLiteral("%1: it leads to the same file as %2, which this save also "
                                                         "writes; nothing was written")
                                              .arg(QDir::toNativeSeparators(m_entries[i].chosen),
                                                   QDir::toNativeSeparators(m_entries[j].chosen)));
    // Every document whole beside its target.
    for (Entry& e : m_entries) {
        const QString temporary = fileSetUnusedName(e.target, "saving");
        const QString error = xml::SaveDocument(temporary, e.doc);
        if (!error.isEmpty()) {
            QFile::remove(temporary);
            // The reason names the file the user chose, not the temporary one.
            return fail(e, QString(error).replace(temporary, e.target));
        }
        e.temporary = temporary;
        const QFileInfo target(e.target);
        if (target.exists())
            QFile::setPermissions(e.temporary, target.permissions());
    }
    // A second name for each target that exists, to put it back by.
    for (Entry& e : m_entries) {
        if (!QFileInfo::exists(e.target))
            continue;
        const QString kept = fileSetUnusedName(e.target, "previous");
        std::error_code linkError;
        std::filesystem::create_hard_link(fileSetNativePath(e.target), fileSetNativePath(kept), linkError);
        if (linkError && !QFile::copy(e.target, kept)) {
            QFile::remove(kept);
            return fail(e, e.target + QStringLiteral(": ") + fileSetSystemError(linkError));
        }
        e.kept = kept;
    }
    // Now the targets.
    for (Entry& e : m_entries) {
        const QString error = m_rename(e.temporary, e.target);
        if (!error.isEmpty())
            return fail(e, e.target + QStringLiteral(": ") + error);
        e.temporary.clear();
        e.replaced = true;
    }
    for (Entry& e : m_entries) {
        if (!e.kept.isEmpty())
            QFile::remove(e.kept);
        e.kept.clear();
        e.replaced = false;
    }
    return true;
}

} // namespace korrin
