// A translation that meets input the model cannot express (a time bound
// that is not a number, ...) throws a refusal: the check ends, and whoever
// runs it shows the message, which names the chart and the offending text.
// Nothing of the model is written once a refusal is thrown.
#pragma once

#include <QString>

#include <exception>
#include <string>

namespace korrin {

class spoRefusal : public std::exception {
public:
    explicit spoRefusal(const QString& message) : m_message(message), m_what(message.toStdString()) {}

    const QString& Message() const { return m_message; }
    const char* what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

} // namespace korrin
