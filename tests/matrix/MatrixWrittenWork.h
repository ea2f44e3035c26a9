// The work as written, read back by the readers that open it, after each
// command of the matrix.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace korrin::test {

// The work as written, read back by the readers that open it: the
// specification (the loader's check), the extension (read into a fresh
// application of the same description, and written again), the workspace
// (checked, its files named as the work's, its options read back unchanged)
// and the runs (read back whole). A text read once is not read again.
class WrittenWork {
public:
    QStringList Faults();

private:
    QStringList extensionFaults();
    QStringList workspaceFaults();
    QStringList runFaults();

    QByteArray m_extension;
    QStringList m_extensionFaults;
    QHash<QString, QStringList> m_runs;
};

} // namespace korrin::test
