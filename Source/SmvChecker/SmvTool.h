// The command line of korrin-smv, callable in-process for tests:
//
//   korrin-smv [--order FILE] [--max-nodes N] MODEL
//       checks every SPEC AG p and INVARSPEC p of the model and prints the
//       verdicts and counter-examples;
//   korrin-smv --simulate SCRIPT MODEL
//       runs a simulation script on the (simulation) model and prints what
//       it prints (the run as MCRun XML);
//   korrin-smv --tlv SCRIPT MODEL [--order FILE] [--max-nodes N]
//       runs a proof script on the model the same way;
//   korrin-smv --strict MODEL
//       prints the model in the form strictly typed checkers accept.
//
// The answer goes to the output stream only when the whole run succeeded;
// an error goes to the error stream as "file:line:column: message".
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace korrin::smvcheck {

// Exit codes of korrin-smv.
enum ExitCode : int {
    kExitOk = 0,
    kExitInputError = 1,   // a model, order file or script error
    kExitTooLarge = 2,     // a limit of memory or size reached
    kExitUsage = 64,       // the arguments are wrong
    kExitInternal = 70,    // a fault of the checker
};

int RunTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Files larger than this are refused before they are read.
inline constexpr std::size_t kMaxInputBytes = 64u << 20;

} // namespace korrin::smvcheck
