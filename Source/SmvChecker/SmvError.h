// The two ways a check ends without an answer: the input is wrong (a model,
// order file or script error with its position), or the model needs more
// memory than the checker may take. Both carry the text the user reads.
#pragma once

#include <stdexcept>
#include <string>

namespace korrin::smvcheck {

// A place in an input text; line and column count from 1, 0 when unknown.
struct Position {
    int line = 0;
    int column = 0;
};

// An error in an input file at a position.
class InputError : public std::runtime_error {
public:
    InputError(Position where, const std::string& message)
        : std::runtime_error(message), where_(where) {}
    Position Where() const { return where_; }
    const std::string& File() const { return file_; }
    // Names the file once the caller knows it.
    void SetFile(const std::string& file)
    {
        if (file_.empty())
            file_ = file;
    }
    // "file:line:column: message", leaving out what is unknown.
    std::string Describe() const
    {
        std::string text;
        if (!file_.empty())
            text += file_ + ":";
        if (where_.line > 0) {
            text += std::to_string(where_.line) + ":";
            if (where_.column > 0)
                text += std::to_string(where_.column) + ":";
        }
        if (!text.empty())
            text += " ";
        return text + what();
    }

private:
    Position where_;
    std::string file_;
};

// The model is too large: a limit on decision-diagram nodes, variables,
// ranges or steps was reached. The message says which.
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace korrin::smvcheck
