// Opens web addresses and documents in the desktop's default web browser:
// the Help menu's user guide and web site, and the link of a chart note.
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
    // Opens "User Guide/UserGuide.pdf" under the program's folder; the
    // program does not test that the file exists.
    void OpenUserGuide();

    // The product's web site.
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
