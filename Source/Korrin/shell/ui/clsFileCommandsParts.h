// What the file commands' sources share: the texts of their dialogs and
// messages, and the helpers that read the work's files, report a failure
// and release what holds the work.
#pragma once

#include "clsFileCommands.h"
#include "XmlUtil.h"

#include <QDomDocument>
#include <QString>

namespace korrin {

class clsWorkSpace;
class mgrBrowserMgr;

namespace file_commands {

inline const QString kTitle = QStringLiteral("Korrin");
inline const QString kLineBreak = QStringLiteral("\r\n");

inline const QString kSpecFilter = QStringLiteral("XML Files (*.xml)|*.xml");
inline const QString kExtFilter = QStringLiteral("Engine Extension (XML) Files (*.ext)|*.ext");
inline const QString kWorkspaceFilter = QStringLiteral("Engine Workspace (XML) Files (*.ews)|*.ews");
inline const QString kDocumentFilter = QStringLiteral("OpenDocument Text (*.odt)|*.odt");

void loadFailed(const QString& text);
// Before a save, and before the question whether to save: what the windows
// keep typed goes into the work (WorkHolders::TakeTypedInput). When a
// window's own button refused it (its warning shown, the window left
// open), nothing is saved, and a warning that opens with `stopped` (the
// save's NotSavedText, ...) names the window and says so; false then.
bool typedInputTaken(const QString& stopped);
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
QDomDocument specificationFileDocument();
QString wrongRoot(const xml::LoadResult& loaded);
xml::LoadResult checkedSpecificationFile(const QString& path, xml::LoadResult loaded);
xml::LoadResult readSpecificationFile(const QString& path);
bool holdsOtherText(const QString& path, const QDomDocument& doc);
// The kind the save checks know a work file of `kind` by.
xml::WorkFileKind workFileKind(clsFileCommands::FileKind kind);

} // namespace file_commands

} // namespace korrin
