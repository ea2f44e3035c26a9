// The names a plug-in library is loaded by when its own path cannot be:
// a copy of it under a fresh name in its own folder, removed once loaded,
// or, where its folder takes no copy, a private view of its folder, through
// which it is loaded under a name of its own while its folder's other files
// (and `$ORIGIN`'s paths from it) stay where they are.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace korrin::plugin_views {

// A copy of a helper library a plug-in brings from its own folders, made
// beside it and loaded before the plug-in, so that the plug-in's need of
// the helper's name binds to it: `file`, the copy; `knownAs`, the path the
// plug-in's search leads to, which the load is known by once made.
struct Helper {
    QByteArray file;
    QByteArray knownAs;
};

// The name a library is loaded by: `file`, the path; `root`, the folder
// that holds the private view of its folder the path lies in, empty when
// the library is loaded from its own folder; `copy`, set when `file` is a
// copy made for this load, to be removed once loaded; `knownAs`, the path
// the load is known by once made (the library's own path spelt as no
// other load is known), empty to keep `file`; `helpers`, copies of the
// helper libraries to load first, in order.
struct View {
    QByteArray root;
    QByteArray file;
    bool copy = false;
    QByteArray knownAs;
    std::vector<Helper> helpers;
    bool made() const { return !file.isEmpty(); }
    // Whether the name leads to the very file opened, whatever is renamed
    // into the library's place meanwhile.
    bool pinned() const { return copy || !root.isEmpty(); }
};

// The library loaded by the path `file` itself.
inline View loadedBy(const QByteArray& file)
{
    View view;
    view.file = file;
    return view;
}

// A copy of the file open as `descriptor` beside `path`, in the same
// folder, under a fresh name (".<name>." and six letters or digits), which
// the dynamic loader holds nothing by; not made (`file` empty, `error` the
// system's reason) when the folder takes no new file. A file of its own,
// which no one else writes: what the program maps from it is what was
// copied, whatever is later written onto the original.
View copyBeside(const QString& path, int descriptor, QString& error);

// A view of the folder of `path` in which the library's own name leads to
// the file open as `descriptor`; not made (`file` empty) when the private
// folder cannot be made.
View viewOf(const QString& path, int descriptor);
// Removes the view, or the copy, and the helpers' copies, once its library
// is loaded or refused: the dynamic loader holds what it mapped, and the
// library's folder keeps only what its author put there.
void removeView(const View& view);
// `view` replaced by `next`, the helpers' copies kept for it; the rest of
// `view` removed.
void replaceView(View& view, View next);
// Makes the load `handle` known by `name` (the path the system then gives
// for the library, dladdr): a library loaded from a copy finds itself as
// the file it was copied from. Nothing for an empty name.
void knowAs(void* handle, const QByteArray& name);
// A text of the dynamic loader with the path the library was loaded by
// (and any path through its view) told as the user's.
QString inUserTerms(const QString& text, const View& view, const QString& path);
// Removes the private folders of programs that ended abnormally.
void RemoveLeftoverViews();
// The program's private folder; empty before the first view.
QByteArray PrivateFolderPath();

} // namespace korrin::plugin_views
