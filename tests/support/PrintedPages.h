// What the printing tests read back: the pages and pictures of a PDF file
// that Qt's printer wrote, and whether a picture holds anything but white.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QString>

namespace korrin::test {

inline QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The page objects of a PDF file ("/Type /Page", not "/Pages"); -1 when
// the file is missing or is no PDF file.
inline int PdfPageCount(const QString& path)
{
    const QByteArray bytes = FileBytes(path);
    if (!bytes.startsWith("%PDF-"))
        return -1;
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    int count = 0;
    auto it = page.globalMatch(QString::fromLatin1(bytes));
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

// The pictures (image objects) a PDF file holds.
inline int PdfImageCount(const QString& path)
{
    return static_cast<int>(FileBytes(path).count("/Subtype /Image"));
}

// The pixels of the image that are dark (each of red, green and blue below
// 128): lines and text on paper.
inline int DarkPixels(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int dark = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qRed(line[x]) < 128 && qGreen(line[x]) < 128 && qBlue(line[x]) < 128)
                ++dark;
    }
    return dark;
}

} // namespace korrin::test
