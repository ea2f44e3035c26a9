/*
 * Turns a typed address or path into a URL the desktop may open and hands it to one replaceable
 * opener. ToSafeUrl does the filtering for OpenIExplorer and OpenUserGuide, while OpenDocument
 * goes straight to the local-file check that ToSafeUrl also uses. An invalid QUrl means refused
 * all the way through, so a caller tests isValid before it opens anything. The opener and the
 * document viewer live in function-local statics, shared by every instance, and an empty one
 * selects the fallback.
 */
#include "utlIExplorerHandler.h"

#include "PromptService.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace korrin {

namespace {

const QString kTitle = QStringLiteral("Korrin");

utlIExplorerHandler::UrlOpener& urlOpener()
{
    static utlIExplorerHandler::UrlOpener opener;
    return opener;
}

utlIExplorerHandler::DocumentViewer& documentViewer()
{
    static utlIExplorerHandler::DocumentViewer viewer;
    return viewer;
}

// Local files the desktop would run rather than show.
bool isProgram(const QFileInfo& info)
{
    // The suffix is what follows the last dot, in lower case, so "Report.PDF.Exe" counts as exe.
    // This test needs no file on disk.
    static const QStringList programSuffixes{QStringLiteral("exe"), QStringLiteral("com"), QStringLiteral("bat"),
                                             QStringLiteral("cmd"), QStringLiteral("sh"), QStringLiteral("desktop"),
                                             QStringLiteral("lnk"), QStringLiteral("scr"), QStringLiteral("msi"),
                                             QStringLiteral("appimage"), QStringLiteral("jar")};
    if (programSuffixes.contains(info.suffix().toLower()))
        return true;
    // Catches programs without a telling suffix by their execute permission. Folders carry that
    // permission too, hence isFile.
    return info.isFile() && info.isExecutable();
}

QUrl localDocument(const QString& path)
{
    const QFileInfo info(path);
    if (info.isDir() || isProgram(info))
        return {};
    // Made absolute because a relative name is resolved against the current folder. Existence is
    // not tested here, so a missing file still gives a URL and the opener's answer decides.
    return QUrl::fromLocalFile(info.absoluteFilePath());
}

} // namespace

QString utlIExplorerHandler::WebSiteAddress()
{
    return QStringLiteral("https://www.korrin.org/");
}

QString utlIExplorerHandler::UserGuideAddress()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("User Guide/UserGuide.html"));
}

QUrl utlIExplorerHandler::ToSafeUrl(const QString& address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return {};
    // A Windows-style path ("C:\Docs\a.pdf", "\\server\a.pdf") or a plain
    // absolute path is a local document.
    const bool drivePath = text.size() > 2 && text.at(1) == QLatin1Char(':') && text.at(0).isLetter()
        && (text.at(2) == QLatin1Char('\\') || text.at(2) == QLatin1Char('/'));
    // Must come before the QUrl parse below, which would read the drive letter as a scheme.
    // "C:\Docs\a.pdf" becomes the path "/C:/Docs/a.pdf" under the scheme file.
    if (drivePath) {
        // file:///C:/folder/name, also where drive letters mean nothing.
        const QString path = QString(text).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (isProgram(QFileInfo(path)))
            return {};
        QUrl url;
        url.setScheme(QStringLiteral("file"));
        url.setPath(QLatin1Char('/') + path);
        return url;
    }
    if (text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('\\')))
        return localDocument(QString(text).replace(QLatin1Char('\\'), QLatin1Char('/')));

    // Strict mode makes malformed text invalid, where the tolerant mode would try to repair it.
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url.host().isEmpty() ? QUrl() : url;
    if (scheme == QLatin1String("mailto"))
        return url;
    // A file URL goes back through localDocument, so folders and programs are refused in this form
    // as well.
    if (scheme == QLatin1String("file"))
        return url.isLocalFile() ? localDocument(url.toLocalFile()) : QUrl();
    if (scheme.isEmpty()) {
        // "www.example.org/page": a web address without its scheme.
        if (text.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
            return QUrl(QStringLiteral("http://") + text, QUrl::StrictMode);
        // A relative name: a document beside the current folder.
        return localDocument(text);
    }
    return {};
}

void utlIExplorerHandler::OpenIExplorer(const QString& address)
{
    // A refused address and a failed opener both leave opened false and end in the same warning,
    // which shows the text as the caller gave it.
    const QUrl url = ToSafeUrl(address);
    bool opened = false;
    if (url.isValid())
        opened = urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        Prompts::Warning(QStringLiteral("The address \"%1\" cannot be opened in the web browser.").arg(address), kTitle);
}

bool utlIExplorerHandler::OpenDocument(const QString& path)
{
    const QUrl url = localDocument(path);
    if (!url.isValid())
        return false;
    return urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
}

QString utlIExplorerHandler::BuiltInUserGuide()
{
    return QStringLiteral(":/doc/UserGuide.html");
}

void utlIExplorerHandler::OpenUserGuide()
{
    const QString address = UserGuideAddress();
    const QUrl url = ToSafeUrl(address);
    // Falls through to the viewer both when the URL is refused and when the opener reports
    // failure.
    if (url.isValid() && (urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url)))
        return;
    if (documentViewer()) {
        documentViewer()(QFileInfo(address).isFile() ? address : BuiltInUserGuide());
        return;
    }
    Prompts::Warning(QStringLiteral("The address \"%1\" cannot be opened in the web browser.").arg(address), kTitle);
}

void utlIExplorerHandler::SetDocumentViewer(DocumentViewer viewer)
{
    documentViewer() = std::move(viewer);
}

void utlIExplorerHandler::SetUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}

} // namespace korrin
