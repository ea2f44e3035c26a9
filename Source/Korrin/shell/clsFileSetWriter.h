// Saves several files of the work as one: either every target is replaced
// or none is.
//
// Each document is first written whole to a temporary file beside its
// target, through the platform's save (so its checks and error texts
// apply), and takes the permissions of the target it replaces. A target is
// reached as every save reaches it (xml::ResolveSaveTarget): through the
// whole chain of links to the file at its end, the links staying links. Only when
// every one is written are the targets replaced, each by a rename within
// its folder. Until then the targets that exist are also kept under a
// second name (a hard link, or a copy where the file system has none), so
// that a target that cannot be replaced puts back those replaced before it.
// A failure at any step removes the temporary files and leaves every
// target as it was; the kept names go once all targets are replaced. A
// target the save check refuses (not a regular file, a file of the open
// work of another kind), and two targets that lead to the same file, are
// refused before anything is written.
#pragma once

#include "XmlUtil.h"

#include <QDomDocument>
#include <QString>

#include <functional>
#include <vector>

namespace korrin {

class clsFileSetWriter {
public:
    // Replaces `to` by `from` in one step; returns an error text, empty on
    // success. The default renames; tests pass one that fails.
    using Rename = std::function<QString(const QString& from, const QString& to)>;
    explicit clsFileSetWriter(Rename rename = {});

    // A file of `kind` to write; targets are replaced in the order added.
    void Add(const QString& target, const QDomDocument& doc, xml::WorkFileKind kind = xml::WorkFileKind::None);

    // Writes every file added. On failure no target changed, and
    // FailedFile and Error name the target and the reason.
    bool Write();
    QString FailedFile() const { return m_failedFile; }
    QString Error() const { return m_error; }

private:
    struct Entry {
        QString target; // the file written, once resolved
        QString chosen; // the path as added, a link itself
        xml::WorkFileKind kind = xml::WorkFileKind::None;
        QDomDocument doc;
        QString temporary; // written, not yet renamed
        QString kept;      // the target's second name while it is replaced
        bool replaced = false;
    };

    bool fail(const Entry& entry, const QString& error);
    // Puts the replaced targets back and removes every file made.
    void undo();

    Rename m_rename;
    std::vector<Entry> m_entries;
    QString m_failedFile;
    QString m_error;
};

} // namespace korrin
