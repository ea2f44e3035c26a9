// Helpers over QDomDocument for the program's XML files.
//
// Readers take a value from the first descendant element of its name (a
// depth-first walk that stops at the first match), or, where every file
// keeps it among an element's children and the element holds large lists,
// from the child of that name alone (a value left out then costs no walk
// over the lists); list items from child elements only (comments and text
// are not items), Booleans as "True" or "False" in any letter case or as a
// number. Writers produce exactly the document's text: no declaration and
// no whitespace unless the document holds them.
#pragma once

#include "XmlStream.h"

#include <QDomDocument>
#include <QDomElement>
#include <QFileDevice>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korrin::xml {

// The first element named `name` below `parent` (not `parent` itself), in
// document order; a null element when there is none.
QDomElement FirstDescendant(const QDomNode& parent, const QString& name);

// Makes FirstDescendant quick below one element while it lives, for a
// reader that takes many values from one element: the element's subtree is
// walked once and its elements kept in document order, so a look-up below
// the element no longer walks the subtree from its start. The answers are
// the walk's own; the element must not change while the index lives. An
// index is a local of the reader: indexes nest (a reader that reads a part
// of its element with an index of its own) and end in the reverse order,
// on the thread that made them.
class DescendantIndex {
public:
    explicit DescendantIndex(const QDomElement& root);
    ~DescendantIndex();
    DescendantIndex(const DescendantIndex&) = delete;
    DescendantIndex& operator=(const DescendantIndex&) = delete;

    // The first element named `name` below the root, in document order;
    // null when there is none.
    QDomElement Find(const QString& name) const;

    // The innermost index of `node` that lives on this thread; null when none.
    static const DescendantIndex* Of(const QDomNode& node);

private:
    QDomElement m_root;
    // The elements below the root in document order, with their names.
    std::vector<std::pair<QString, QDomElement>> m_elements;
    const DescendantIndex* m_outer;
};

// What QDomElement::text() gives, without copying the characters when the
// element holds a single text (as every value the writers write).
QString TextOf(const QDomElement& element);

// The text of the first descendant named `name`, or `fallback` when missing.
QString DescendantText(const QDomNode& parent, const QString& name,
                       const QString& fallback = QString());
bool HasDescendant(const QDomNode& parent, const QString& name);

// The value of the child element `name` of `parent` (children only, not
// deeper), or `fallback` when there is no such child or it does not parse.
bool ChildBool(const QDomNode& parent, const QString& name, bool fallback);
int ChildInt(const QDomNode& parent, const QString& name, int fallback);

// The child elements of `parent` in document order.
std::vector<QDomElement> ChildElements(const QDomNode& parent);

// "True"/"False" (any case) or a number (0 is False, any other True).
std::optional<bool> ParseBool(const QString& text);
QString BoolText(bool value);

// A decimal integer, surrounding spaces allowed.
std::optional<int> ParseInt(const QString& text);
std::optional<long long> ParseLongLong(const QString& text);
std::optional<double> ParseDouble(const QString& text);
QString NumberText(long long value);

// Reading values from the first descendant of a name, with a fallback for a
// missing element or an unreadable text.
bool DescendantBool(const QDomNode& parent, const QString& name, bool fallback);
int DescendantInt(const QDomNode& parent, const QString& name, int fallback);

// The first character of `text` that no XML document can carry (a control
// character other than tab, line feed and carriage return, U+FFFE, U+FFFF,
// a lone surrogate), named as "U+0001"; empty when there is none. A text
// holding one must not be written: the readers refuse what holds it.
QString UnwritableCharacter(const QString& text);

// Appends <name>text</name> to `parent` and returns the new element.
QDomElement AppendText(QDomDocument& doc, QDomNode& parent, const QString& name,
                       const QString& text);
QDomElement AppendBool(QDomDocument& doc, QDomNode& parent, const QString& name, bool value);
QDomElement AppendNumber(QDomDocument& doc, QDomNode& parent, const QString& name,
                         long long value);

// The largest file of one kind the program reads, and the kind's name for
// the refusal ("... the limit for run files").
struct FileLimit {
    const char* kind;
    qint64 maxBytes;
};
// The largest XML file of any kind.
inline constexpr qint64 kMaxFileSize = qint64(256) * 1024 * 1024;
inline constexpr FileLimit kAnyXmlFile{"XML", kMaxFileSize};

struct StreamedLists;

// The outcome of loading a document: the document, or an error text that
// names the file (or "XML text"), the line and the column.
struct LoadResult {
    QDomDocument document;
    QString error;
    bool ok() const { return error.isEmpty(); }
    // Keeps the streamed lists of the document readable while it lives.
    std::shared_ptr<StreamedLists> streamed;
};

// The loaders parse through GuardedStream (XmlStream.h): an element with
// more than kMaxAttributes attributes, a document type with declarations of
// its own, and a text nested deeper than kMaxNestingDepth are refused before
// they are parsed. Text that is the only content of an element is kept as
// it stands, blanks included; white space beside child elements is not.
//
// `streamedLists` names list elements whose children are not built with the
// document: the outermost element of such a name stands in the document
// empty, its children are recorded as the parser reads them (compactly, not
// as nodes), and ForEachChildElement builds them from that recording one at
// a time, so the text is parsed once and a reader's memory follows the
// largest child and not the nodes of the whole file. Only
// ForEachChildElement sees their children.
LoadResult LoadText(const QString& text, const QStringList& streamedLists = {});
// LoadFile reads only a regular file (not a device, pipe or folder) of at
// most limit.maxBytes bytes, in the encoding it declares.
LoadResult LoadFile(const QString& path, const FileLimit& limit = kAnyXmlFile,
                    const QStringList& streamedLists = {});
// A text a peer sent: UTF-8, whatever it declares. `source` names it in
// errors.
LoadResult LoadUtf8(const QByteArray& bytes, const QString& source);

// Calls `each` for every child element of `list`, in document order, and
// stops at the first error text it returns, which it returns; empty when
// every child was read. A list the loader streamed is built here from what
// the loader recorded, each child as the document element of a document of
// its own.
QString ForEachChildElement(const QDomElement& list, const std::function<QString(const QDomElement&)>& each);

// The document's text exactly as it stands (no indentation added).
QString DocumentText(const QDomDocument& doc);
QString ElementText(const QDomElement& element);

// The kinds of file of the open work. A save of one kind may replace the
// work's file of that kind (Save Specification writes the specification,
// the Run Manager the open run) and no other file of the work; a writer of
// anything else (an export, a printed chart) writes as None. Files the work
// loaded and no save of it writes (a function library's descriptor and
// code, a description types were read from) are Loaded. The composer tools
// list their own work: the description or descriptor they save
// (Description), the form they read (Form, which nothing writes) and the
// project's generated and source files (ProjectCode, which only the code
// generation writes).
enum class WorkFileKind {
    None,
    GuiApplication,
    Extension,
    Specification,
    Workspace,
    Description,
    Form,
    ProjectCode,
    Run,
    Loaded
};

// A file of the open work: its kind, its path and what the user calls it
// ("the specification").
struct WorkFile {
    WorkFileKind kind = WorkFileKind::None;
    QString path;
    QString what;
};

// The files of the open work, as the program lists them for the save
// check. The shell installs the list while it runs; `owner` says whose it
// is, and ClearWorkFiles removes it only while it is still the owner's (a
// newer owner may have replaced it). Without one, no file counts as a file
// of the work.
void SetWorkFiles(const void* owner, std::function<std::vector<WorkFile>()> files);
void ClearWorkFiles(const void* owner);
// The files of the open work as the save check now sees them (the
// installed list, asked afresh).
std::vector<WorkFile> CurrentWorkFiles();

// Where a save to `path` writes, and whether it may. The one way every
// writer reaches the file it replaces:
// - the whole chain of links is followed (the links stay links); the file
//   at its end is the one written (`file`, absolute). A chain longer than
//   a save follows, or one that loops, is refused;
// - a target that is there and is not a regular file (a folder, a named
//   pipe, a device, a socket, or a link to one) is refused, as a save
//   would replace it by a file: "<path>: it is a named pipe, not a regular
//   file; nothing was written";
// - a file of the open work of another kind than `writing` is refused
//   (`workFile` set): "The file <path> was not saved: it is the file of the
//   specification.". Files are told apart by what they are, not by their
//   names: the device and inode of the file at the end of each one's chain
//   of links, so a name, "..", a link, a hard link and a second mount of
//   its folder all lead to the same answer. A target not there yet is the
//   place its folder (by device and inode) and its name make, which meets
//   only a work file not there yet either (a workspace being saved for the
//   first time).
// `refusal` is empty when the save may go ahead; it names the path as given.
struct SaveTarget {
    QString file;
    QString refusal;
    bool workFile = false;
    bool ok() const { return refusal.isEmpty(); }
};
SaveTarget ResolveSaveTarget(const QString& path, WorkFileKind writing = WorkFileKind::None);

// Sees every check ResolveSaveTarget makes: the path asked, the kind
// written and the answer. For tests, which learn from it which writers
// asked; none by default, and an empty function removes it.
using SaveCheckObserver = std::function<void(const QString& path, WorkFileKind writing, const SaveTarget& answer)>;
void SetSaveCheckObserver(SaveCheckObserver observer);

// Whether two paths lead to the same file once every link is followed,
// told as the save check tells files apart (neither need exist yet).
bool SameFile(const QString& a, const QString& b);

// Writes `text` to `path` as UTF-8 through a temporary file that replaces
// the target only when everything was written, so a failed save leaves the
// previous file intact. Returns an error text naming the file, empty on
// success (SaveFailure gives the reason). SaveBytes writes any content the
// same way. SaveDocument does not write a document holding a character no
// XML can carry (UnwritableCharacter): no reader would open it again.
// The target is resolved by ResolveSaveTarget for a file of `kind`: a link
// is written through, and a target it refuses is not written.
QString SaveText(const QString& path, const QString& text, WorkFileKind kind = WorkFileKind::None);
QString SaveBytes(const QString& path, const QByteArray& data, WorkFileKind kind = WorkFileKind::None);
QString SaveDocument(const QString& path, const QDomDocument& doc, WorkFileKind kind = WorkFileKind::None);

// The error text of a save of `path` that failed with the file error
// `error`, the system's error number `errorNumber` (errno, 0 when unknown)
// and the system's text `systemText`: "<path>: <reason>". A full device
// (ENOSPC, or Qt's ResourceError for it) and the process's file-size limit
// (EFBIG) are said in plain words; any other reason is the system's text.
QString SaveFailure(const QString& path, QFileDevice::FileError error, int errorNumber, const QString& systemText);

// Past the process's file-size limit (ulimit -f) a write ends the process
// with SIGXFSZ unless that signal is ignored; ignored, the write fails with
// EFBIG and the save reports it, leaving the previous file intact. Each
// program calls this once at start-up; it changes the signal's handling for
// the whole process.
void IgnoreFileSizeSignal();

} // namespace korrin::xml
