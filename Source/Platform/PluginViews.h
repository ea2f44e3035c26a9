// The names a plug-in library is loaded by when its own path cannot be:
// a copy of it under a fresh name in its own folder, removed once loaded,
// or, where its folder takes no copy, a private view of its folder, through
// which it is loaded under a name of its own while its folder's other files
// (and `$ORIGIN`'s paths from it) stay where they are.
#pragma once

#include <QByteArray>
#include <QString>

namespace korrin::plugin_views {

// The name a library is loaded by: `file`, the path; `root`, the folder
// that holds the private view of its folder the path lies in, empty when
// the library is loaded from its own folder; `copy`, set when `file` is a
// copy made for this load, to be removed once loaded.
struct View {
    QByteArray root;
    QByteArray file;
    bool copy = false;
    bool made() const { return !file.isEmpty(); }
    // Whether the name leads to the very file opened, whatever is renamed
    // into the library's place meanwhile.
    bool pinned() const { return copy || !root.isEmpty(); }
};

// A copy of the file open as `descriptor` beside `path`, in the same
// folder, under a fresh name (".<name>." and six letters or digits), which
// the dynamic loader holds nothing by; not made (`file` empty, `error` the
// system's reason) when the folder takes no new file.
View copyBeside(const QString& path, int descriptor, QString& error);

// A view of the folder of `path` in which the library's own name leads to
// the file open as `descriptor`; not made (`file` empty) when the private
// folder cannot be made.
View viewOf(const QString& path, int descriptor);
// Removes the view, or the copy, once its library is loaded or refused:
// the dynamic loader holds what it mapped, and the library's folder keeps
// only what its author put there.
void removeView(const View& view);
// A text of the dynamic loader with the path the library was loaded by
// (and any path through its view) told as the user's.
QString inUserTerms(const QString& text, const View& view, const QString& path);
// Removes the private folders of programs that ended abnormally.
void RemoveLeftoverViews();
// The program's private folder; empty before the first view.
QByteArray PrivateFolderPath();

} // namespace korrin::plugin_views
