// The level functions of the sample panel Dimmer: the source file of a
// function library that a panel takes in (its descriptor, LevelFuncs.xml,
// names it). Each routine takes its parameters as texts and gives its
// result as a text; a parameter that is no number fails the call.
#include "NumberText.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace {

double levelNumber(const std::string& text)
{
    const std::optional<double> number = korrin::contract::ParseNumber(text);
    if (!number)
        throw std::invalid_argument("\"" + text + "\" is not a number");
    return *number;
}

} // namespace

// Level as a percentage of Maximum; a Maximum of 0 fails.
std::string PercentOf(const std::string& Level, const std::string& Maximum)
{
    const std::optional<std::string> text
        = korrin::contract::FormatNumber(levelNumber(Level) * 100 / levelNumber(Maximum));
    if (!text)
        throw std::invalid_argument("The percentage is not a finite number");
    return *text;
}

// The highest level of the dimmer.
std::string FullLevel()
{
    return "100";
}
