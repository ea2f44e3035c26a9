/*
 * Runs one korrin-smv command: the arguments become an Options, the named files are read whole
 * into memory, and the model text is parsed into a Model that the chosen mode turns into one
 * answer string. Writing that string is the last step, so an exception before it leaves the output
 * stream untouched. Wrong arguments are reported through a return value and a problem text; later
 * failures travel as exceptions to the single try block in RunTool, which maps them to exit codes.
 */
#include "SmvTool.h"

#include "SmvAnswer.h"
#include "SmvScript.h"
#include "SmvStrict.h"

#include <fstream>
#include <iostream>
#include <new>
#include <sstream>

namespace korrin::smvcheck {

namespace {

const char* const kUsage =
    "usage: korrin-smv [--order FILE] [--max-nodes N] MODEL\n"
    "       korrin-smv --simulate SCRIPT MODEL\n"
    "       korrin-smv --tlv SCRIPT MODEL [--order FILE] [--max-nodes N]\n"
    "       korrin-smv --strict MODEL\n"
    "Checks the invariants of an SMV model (SPEC AG p, INVARSPEC p) and prints\n"
    "the verdicts with a shortest counter-example; replays simulation and proof\n"
    "scripts; renders a model for strictly typed SMV checkers.\n";

// Not derived from std::exception, so RunTool's general handler would miss it; it needs the
// handler of its own.
struct FileError {
    std::string message;
};

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError{path + ": cannot be read"};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 on failure, which the cast to size_t below would turn into a huge size.
    if (size < 0)
        throw FileError{path + ": cannot be read"};
    // Tested before the buffer is allocated; a file of exactly the limit passes. The shift gives
    // megabytes: 67108864 >> 20 is 64.
    if (static_cast<std::size_t>(size) > kMaxInputBytes)
        throw FileError{path + ": the file is larger than " + std::to_string(kMaxInputBytes >> 20) + " MB"};
    in.seekg(0, std::ios::beg);
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), size);
    // read sets the fail bit when fewer than size bytes arrive, so a file that shrank meanwhile is
    // refused. An empty file asks for zero bytes and yields an empty string.
    if (!in)
        throw FileError{path + ": cannot be read"};
    return text;
}

// One variable name a line; blanks around a name and empty lines are
// ignored.
std::vector<std::string> readOrder(const std::string& path)
{
    std::vector<std::string> names;
    std::istringstream lines(readFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        // The binary read keeps the \r of CRLF line ends, so it is trimmed like a blank: " x\r"
        // gives first 1 and last 1, hence "x".
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos)
            continue;
        const auto last = line.find_last_not_of(" \t\r");
        names.push_back(line.substr(first, last - first + 1));
    }
    return names;
}

struct Options {
    enum class Mode { Check, Simulate, Tlv, Strict } mode = Mode::Check;
    std::string model;
    std::string script;
    std::string order;
    BddLimits limits;
};

bool parse(const std::vector<std::string>& args, Options& o, std::string& problem)
{
    std::vector<std::string> files;
    for (std::size_t k = 0; k < args.size(); ++k) {
        const std::string& a = args[k];
        // Moves k onto the option's value so that the loop does not meet it again as an argument.
        // The next word is taken whatever it looks like: "--order --strict" names a file
        // "--strict".
        auto value = [&](const char* what) -> const std::string* {
            if (k + 1 >= args.size()) {
                problem = a + " needs " + what;
                return nullptr;
            }
            return &args[++k];
        };
        if (a == "--order") {
            const std::string* v = value("a file");
            if (!v)
                return false;
            o.order = *v;
        } else if (a == "--max-nodes") {
            const std::string* v = value("a number");
            if (!v)
                return false;
            const auto n = ParseWholeNumber(*v);
            // The upper bound also keeps the cast to a 32-bit int below lossless.
            if (!n || *n < 1000 || *n > 1'000'000'000) {
                problem = "--max-nodes takes a number from 1000 to 1000000000";
                return false;
            }
            o.limits.maxNodes = static_cast<int>(*n);
        } else if (a == "--simulate" || a == "--tlv") {
            const std::string* v = value("a script");
            if (!v)
                return false;
            // Each mode option overwrites the mode, so the last one given decides.
            o.mode = a == "--simulate" ? Options::Mode::Simulate : Options::Mode::Tlv;
            o.script = *v;
        } else if (a == "--strict") {
            o.mode = Options::Mode::Strict;
        } else if (!a.empty() && a[0] == '-' && a != "-") {
            problem = "unknown option " + a;
            return false;
        } else {
            // A lone "-" and an empty argument land here too and count as model names.
            files.push_back(a);
        }
    }
    if (files.size() != 1) {
        problem = files.empty() ? "no model is named" : "more than one model is named";
        return false;
    }
    o.model = files.front();
    return true;
}

} // namespace

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Help is recognised only as the sole argument; next to others, parse sees an unknown option.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << kUsage;
        return kExitOk;
    }
    Options o;
    std::string problem;
    if (!parse(args, o, problem)) {
        err << "korrin-smv: " << problem << "\n" << kUsage;
        return kExitUsage;
    }
    try {
        const std::string modelText = readFile(o.model);
        const std::vector<std::string> order = o.order.empty() ? std::vector<std::string>{} : readOrder(o.order);
        const Model model = Model::FromText(modelText);
        std::string answer;
        switch (o.mode) {
        case Options::Mode::Check: {
            Checker checker(model, order, o.limits);
            answer = FormatAnswer(model, checker.CheckProperties());
            break;
        }
        case Options::Mode::Strict:
            answer = RenderStrict(model, o.model);
            break;
        case Options::Mode::Simulate:
        case Options::Mode::Tlv: {
            // Read after the model is parsed, so an error in the model is reported before an
            // unreadable script.
            const std::string script = readFile(o.script);
            const ScriptKind kind = o.mode == Options::Mode::Simulate ? ScriptKind::Simulation : ScriptKind::Proof;
            answer = RunScript(script, kind, model, order, o.limits, ScriptFiles{o.model, o.script}).output;
            break;
        }
        }
        out << answer;
        out.flush();
        return kExitOk;
    } catch (FileError& e) {
        err << "korrin-smv: " << e.message << "\n";
        return kExitInputError;
    } catch (InputError& e) {
        e.SetFile(o.model);
        err << "korrin-smv: " << e.Describe() << "\n";
        return kExitInputError;
    } catch (const ResourceError& e) {
        err << "korrin-smv: " << o.model << ": " << e.what() << "\n";
        return kExitTooLarge;
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so this handler must stay above the general one.
        err << "korrin-smv: " << o.model << ": the model is too large for memory\n";
        return kExitTooLarge;
    } catch (const std::exception& e) {
        // A fault of the checker itself: reported, never an abort.
        err << "korrin-smv: " << o.model << ": internal error: " << e.what() << "\n";
        return kExitInternal;
    }
}

} // namespace korrin::smvcheck
