// The Run Manager window: the current run as a list ("Start ..." and one
// line per event), recording, replay a number of steps at a time with or
// without the universal charts, reordering and pruning, the run file, and
// saving the run as a chart. A tool window kept on top without a close box:
// Run > Exit ends it. Replay, Back to Start and Exit are refused while the
// play-out engine is busy or anything else runs; replay and Back to Start
// also in play-in. Record is refused while a replay plays, and so is
// Run > Open (WorkHolders), which ends a replay that waits for its next
// step before another run replaces the run.
#pragma once

#include <functional>

#include "runs/mgrRunManager.h"

#include <QMainWindow>

class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace korrin {

class clsRun;

class frmRunManager : public QMainWindow, public IRunManagerWindow {
    Q_OBJECT
public:
    frmRunManager(mgrRunManager& manager, QWidget* parent = nullptr);
    ~frmRunManager() override;
    // A new window on the manager's run, kept on top and shown without
    // blocking: the manager's window factory.
    static IRunManagerWindow* Open(mgrRunManager& manager, QWidget* parent);

    // The folder of the work the user has open (its workspace's, else its
    // specification's); the file dialogs of a window that has not used one
    // yet start there. Unset or empty: the dialogs' own start.
    static void SetWorkFolder(std::function<QString()> folder);

    // Stores the run (the manager's), shows its name and ID and fills the
    // list.
    void SetRun(clsRun* run);
    QString RunFilePath() const override { return m_runFilePath; }
    bool RunListShown() const { return m_listShown; }

    // IRunManagerWindow
    void AddRecordedEvent(const clsRunEvent& evnt) override;
    void RecordingChanged(bool recording) override;
    void BringToFront() override;
    void Unload() override;
    bool SaveCurrentRun() override;
    void ReplayEnded() override;
    void RunClosed() override;

    // The commands, as the buttons and menus run them.
    void Play();
    void BackToStart();
    void Record();
    void StopRecording();
    void MoveUp();
    void MoveDown();
    void OpenRun();
    void Clean();
    void SaveRun();
    void SaveRunAs();
    void DeleteSystemReactions();
    void SaveAsLSC();
    void Exit();
    void ToggleRunList();

protected:
    void closeEvent(QCloseEvent* event) override;
    // Shown again, it lists the run as the work now names it.
    void showEvent(QShowEvent* event) override;

private:
    void fillList();
    // The list filled again, the event chosen kept.
    void relist();
    void showRecording(bool recording);
    void showListShown();
    void swapWithNext(int line);
    bool save();
    // Play and Back to Start: refused, with the warning, while something
    // runs or in play-in (whose recorder would take the replay's events).
    bool replayRefused();

    mgrRunManager& m_manager;
    clsRun* m_run = nullptr;
    QString m_runFilePath;
    QString m_lastFileName;
    bool m_listShown = false;
    bool m_unloading = false;

    QLineEdit* m_name;
    QLineEdit* m_id;
    QToolButton* m_record;
    QToolButton* m_stop;
    QToolButton* m_back;
    QToolButton* m_play;
    QLineEdit* m_steps;
    QCheckBox* m_applyUniv;
    QPushButton* m_viewRun;
    QWidget* m_listPane;
    QListWidget* m_list;
    QAction* m_recordAction;
};

} // namespace korrin
