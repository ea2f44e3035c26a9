// The process's file-size limit set for a test's scope, with the limit's
// signal ignored as the programs ignore it at start-up; both are put back
// as they were when the scope ends.
#pragma once

#include "XmlUtil.h"

#include <QString>

#include <csignal>
#include <cstring>

#include <sys/resource.h>

namespace korrin::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes, bool ignoreSignal = true)
    {
        ::sigaction(SIGXFSZ, nullptr, &m_signal);
        if (::getrlimit(RLIMIT_FSIZE, &m_limit) != 0) {
            m_problem = QStringLiteral("the file-size limit cannot be read: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        if (ignoreSignal)
            xml::IgnoreFileSizeSignal();
        rlimit lower = m_limit;
        lower.rlim_cur = bytes;
        if (::setrlimit(RLIMIT_FSIZE, &lower) != 0) {
            m_problem = QStringLiteral("the file-size limit cannot be set: ") + QString::fromLocal8Bit(std::strerror(errno));
            return;
        }
        m_active = true;
    }
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Active() const { return m_active; }
    QString Problem() const { return m_problem; }

    // Puts the limit and the signal's handling back as they were.
    void Lift()
    {
        if (m_active)
            ::setrlimit(RLIMIT_FSIZE, &m_limit);
        m_active = false;
        ::sigaction(SIGXFSZ, &m_signal, nullptr);
    }

private:
    struct sigaction m_signal {};
    rlimit m_limit{};
    bool m_active = false;
    QString m_problem;
};

} // namespace korrin::test
