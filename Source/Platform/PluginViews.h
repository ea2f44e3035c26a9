// The program's private views of plug-in folders, through which a plug-in
// library is loaded under a name of its own while its folder's other files
// (and `$ORIGIN`'s paths from it) stay where they are.
#pragma once

#include <QByteArray>
#include <QString>

namespace korrin::plugin_views {

// The name a library is loaded by: `file`, the path; `root`, the folder
// that holds the private view of its folder the path lies in, empty when
// the library is loaded from where it lies.
struct View {
    QByteArray root;
    QByteArray file;
    bool made() const { return !file.isEmpty(); }
};

// A view of the folder of `path` in which the library's own name leads to
// the file open as `descriptor`; not made (`file` empty) when the private
// folder cannot be made.
View viewOf(const QString& path, int descriptor);
void removeView(const View& view);
// A text of the dynamic loader with the path the library was loaded by
// (and any path through its view) told as the user's.
QString inUserTerms(const QString& text, const View& view, const QString& path);
// Removes the private folders of programs that ended abnormally.
void RemoveLeftoverViews();
// The program's private folder; empty before the first view.
QByteArray PrivateFolderPath();

} // namespace korrin::plugin_views
