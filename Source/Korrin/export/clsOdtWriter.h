// Writes a clsSpecDocument as an OpenDocument text file (.odt), which word
// processors open: "mimetype" first and stored uncompressed, then
// content.xml, styles.xml, meta.xml and the manifest. The styles hold the
// title block's text styles, the headings "Heading 1" to "Heading 3" with
// their outline levels, the footnote, and the table of contents' entry
// styles with a dotted leader to right-aligned page numbers; the table of
// contents is a field over outline levels 1 to 3 whose entries link to
// their headings and are filled in as written.
//
// The file is built in memory and saved through QSaveFile, so a failed
// write never leaves a half-written document.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

namespace korrin {

class clsSpecDocument;

class clsOdtWriter {
public:
    static QString ContentXml(const clsSpecDocument& document);
    static QString StylesXml();
    static QString MetaXml(const QDateTime& created);
    static QString ManifestXml();

    // The whole file; empty, with the reason in `error`, when the container
    // cannot be made.
    static QByteArray Package(const clsSpecDocument& document, const QDateTime& created, QString* error);

    // Writes the file; returns an error text naming it, empty on success.
    static QString Write(const QString& path, const clsSpecDocument& document, const QDateTime& created);

    // The bookmark a heading carries and its table-of-contents entry links
    // to; headings are counted from 1 in reading order.
    static QString HeadingBookmark(int heading);
};

} // namespace korrin
