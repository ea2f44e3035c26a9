// The About box "About Korrin": the program's title and version, the list
// of released versions with the notes of the selected one, and a button
// that starts the system-information viewer or tells what the program
// knows of the system. Each showing builds the table
// again; "OK", Enter and Escape close it.
#pragma once

#include "shell/VersionHistory.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

namespace korrin {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // Shows the box modally, owned by and centred on `owner`.
    static void ShowModal(QWidget* owner);

    // "&System Info...": starts the viewer named by the system settings, or
    // shows what the program knows of the system (SystemInformation).
    void StartSysInfo();
    // The operating system, processor, Qt, display and program folder, one
    // per line.
    static QString SystemInformation();

    // Reads one text value of the system settings store: true with the
    // value, or false with an empty value.
    static bool GetKeyValue(const QString& rootKey, const QString& keyName, const QString& valueName,
                            QString& value);

    // Starts a program in a normal window with the focus; returns whether it
    // started. The default has no such facility on this platform and
    // returns false. Tests install their own.
    using ProgramStarter = std::function<bool(const QString& program)>;
    static void SetProgramStarter(ProgramStarter starter);

    int VersionCount() const { return static_cast<int>(m_versions.size()); }
    const VersionEntry& Version(int index) const { return m_versions.at(static_cast<std::size_t>(index)); }

private:
    void fillVersionTable();
    void showVersionNotes();
    static bool startProgram(const QString& program);

    std::vector<VersionEntry> m_versions;
    QLabel* m_lblTitle;
    QLabel* m_lblVersion;
    QListWidget* m_lstVersion;
    QTextEdit* m_rtbNews;
    QPushButton* m_cmdOK;
    QPushButton* m_cmdSysInfo;
};

} // namespace korrin
