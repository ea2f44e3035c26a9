// What the bundled checker korrin-smv makes of the files the model writer
// writes: its reader takes a model's text (Unread: the error with line and
// column, empty when it reads the model), and its command line, run in
// process, encodes a model file with its order file and answers it
// (CheckerRun). The writer's models hold no property (the drivers append
// theirs), so a model it takes is answered with the line saying so.
#pragma once

#include "SmvError.h"
#include "SmvModel.h"
#include "SmvTool.h"

#include <QString>
#include <QStringList>

#include <sstream>
#include <string>
#include <vector>

namespace korrin::test {

inline std::string Unread(const QString& model)
{
    try {
        (void)smvcheck::Model::FromText(model.toStdString());
        return std::string();
    } catch (const smvcheck::InputError& error) {
        return error.Describe();
    } catch (const smvcheck::ResourceError& error) {
        return error.what();
    }
}

struct CheckerAnswer {
    int code = -1;
    std::string out;
    std::string err;
};

// korrin-smv with these arguments.
inline CheckerAnswer CheckerRun(const QStringList& arguments)
{
    std::vector<std::string> args;
    for (const QString& argument : arguments)
        args.push_back(argument.toStdString());
    std::ostringstream out;
    std::ostringstream err;
    const int code = smvcheck::RunTool(args, out, err);
    return {code, out.str(), err.str()};
}

// The answer korrin-smv gives for a model without properties.
inline constexpr const char* kNothingToCheck = "-- the model holds no SPEC or INVARSPEC to check\n";

} // namespace korrin::test
