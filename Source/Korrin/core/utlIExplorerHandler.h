// Opens web addresses and documents in the desktop's default web browser:
// the Help menu's user guide (shown in a window of the program when no
// browser takes it) and web site, and the link of a chart note.
// Only http, https and mailto addresses and local documents are opened;
// anything else (other schemes, programs, missing folders) is refused with
// a warning, never handed to a shell. The call returns at once.
#pragma once

#include <QString>

#include <functional>

class QUrl;

namespace korrin {

class utlIExplorerHandler {
public:
    // Opens a new browser window on the address.
    void OpenIExplorer(const QString& address);
    // Hands a local document to the desktop's application for its kind;
    // returns whether one took it. Says nothing: the caller tells the user.
    bool OpenDocument(const QString& path);
    // Opens "User Guide/UserGuide.html" under the program's folder in the
    // web browser. When no browser takes it (none installed, or the file is
    // missing), the guide is shown in the program's own window (the
    // document viewer start-up installs): the file beside the program, else
    // the copy built into the program (BuiltInUserGuide).
    void OpenUserGuide();
    static QString BuiltInUserGuide();

    // Shows a document (a file path or a ":/" resource) in a window of the
    // program; start-up installs it, and without one the guide's failure
    // is a warning.
    using DocumentViewer = std::function<void(const QString& document)>;
    static void SetDocumentViewer(DocumentViewer viewer);

    // The product's web site, which Help > Korrin Online opens: the one
    // place the program keeps its address.
    static QString WebSiteAddress();
    // The address of the user guide.
    static QString UserGuideAddress();

    // The address as it would be opened, or an invalid URL when it is
    // refused.
    static QUrl ToSafeUrl(const QString& address);

    // Hands a URL to the desktop; returns whether it was taken. Tests
    // install their own; an empty one goes back to the desktop's.
    using UrlOpener = std::function<bool(const QUrl&)>;
    static void SetUrlOpener(UrlOpener opener);
};

} // namespace korrin
