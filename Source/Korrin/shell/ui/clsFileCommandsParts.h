// What the file commands' sources share: the texts of their dialogs and
// messages, and the helpers that read the work's files, report a failure
// and release what holds the work.
#pragma once

#include "clsFileCommands.h"
#include "XmlUtil.h"

#include <QDomDocument>
#include <QString>

#include <memory>
#include <vector>

namespace korrin {

class clsWorkSpace;
class mgrBrowserMgr;
class repFuncLib;

namespace file_commands {

inline const QString kTitle = QStringLiteral("Korrin");
inline const QString kLineBreak = QStringLiteral("\r\n");

inline const QString kSpecFilter = QStringLiteral("XML Files (*.xml)|*.xml");
inline const QString kExtFilter = QStringLiteral("Engine Extension (XML) Files (*.ext)|*.ext");
inline const QString kWorkspaceFilter = QStringLiteral("Engine Workspace (XML) Files (*.ews)|*.ews");
inline const QString kDocumentFilter = QStringLiteral("OpenDocument Text (*.odt)|*.odt");

void loadFailed(const QString& text);
void saveFailed(const QString& path, const QString& error);
// Refused, with the warning naming what runs, while a holder of `parts`
// must be waited for.
bool refusedWhileHeld(int parts);
// What holds `parts` of the work is ended; false when it was refused.
bool releaseWork(int parts);
clsWorkSpace& workspace();
QString workPath(clsFileCommands::FileKind kind);
mgrBrowserMgr& fileExplorer();
QDomDocument extensionFileDocument();
// A function library whose name a saved extension changed, and that name.
struct RenamedLibrary {
    std::shared_ptr<repFuncLib> library;
    QString name;
};
// The extension as a workspace in `folder` writes it: a function library
// named by a relative path that does not lead from `folder` to the
// descriptor it was read from (nor, by its file name, to the program's
// shipped plug-in that is that file) is named by the path that does, as the
// workspace names its files (clsWorkSpace::StoredName); each one renamed
// is listed in `renamed`.
QDomDocument extensionFileDocumentIn(const QString& folder, std::vector<RenamedLibrary>* renamed);
QDomDocument specificationFileDocument();
QString wrongRoot(const xml::LoadResult& loaded);
xml::LoadResult checkedSpecificationFile(const QString& path, xml::LoadResult loaded);
xml::LoadResult readSpecificationFile(const QString& path);
bool holdsOtherText(const QString& path, const QDomDocument& doc);

} // namespace file_commands

} // namespace korrin
