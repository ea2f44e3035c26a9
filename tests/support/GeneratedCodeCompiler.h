// Compiling generated code in the tests, syntax only, with the compiler and
// the flags the build gives a plug-in: CMake passes the compiler's path and
// a file of the plug-in's flags, one a line (korrin_test_compiles_like).
#pragma once

#include "TextFiles.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin::test {

class GeneratedCodeCompiler {
public:
    // One source file to compile; `folder` is searched for includes first.
    struct Job {
        QString label;
        QString file;
        QString folder;
    };
    struct Result {
        QString label;
        QString file;
        bool compiled = false;
        QString output;
    };

    GeneratedCodeCompiler(const QString& compiler, const QString& flagsFile)
        : m_compiler(compiler)
    {
        for (const QString& line : ReadText(flagsFile).split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                m_flags << line.trimmed();
    }

    // Compiles every job, syntax only, a few at a time.
    std::vector<Result> Compile(const std::vector<Job>& jobs, int parallel = 4) const
    {
        std::vector<Result> results(jobs.size());
        std::vector<std::unique_ptr<QProcess>> running(jobs.size());
        std::size_t next = 0;
        std::size_t done = 0;
        while (done < jobs.size()) {
            while (next < jobs.size() && next - done < static_cast<std::size_t>(parallel)) {
                running[next] = std::make_unique<QProcess>();
                running[next]->setProcessChannelMode(QProcess::MergedChannels);
                running[next]->start(m_compiler, QStringList{QStringLiteral("-fsyntax-only"),
                                                             QStringLiteral("-I") + jobs[next].folder}
                                                     + m_flags + QStringList{jobs[next].file});
                ++next;
            }
            QProcess& process = *running[done];
            const bool finished = process.waitForFinished(120000);
            results[done] = {jobs[done].label, jobs[done].file,
                             finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                             QString::fromLocal8Bit(process.readAll())};
            running[done].reset();
            ++done;
        }
        return results;
    }

    // The names of the macros defined for `file` (its includes' included),
    // as the compiler lists them.
    QStringList Macros(const QString& file, const QString& folder) const
    {
        QProcess process;
        process.start(m_compiler, QStringList{QStringLiteral("-dM"), QStringLiteral("-E"), QStringLiteral("-I") + folder}
                                      + m_flags + QStringList{file});
        if (!process.waitForFinished(120000) || process.exitCode() != 0)
            return {};
        QStringList names;
        for (const QString& line : QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
            const QStringList words = line.split(QLatin1Char(' '));
            if (words.size() >= 2 && words[0] == QLatin1String("#define"))
                names << words[1].section(QLatin1Char('('), 0, 0);
        }
        return names;
    }

private:
    QString m_compiler;
    QStringList m_flags;
};

} // namespace korrin::test
