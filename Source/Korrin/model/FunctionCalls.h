// The calls of library functions that the specification holds, and what a
// library loaded later no longer answers as they were made.
//
// A chart's function term names its function by its library's name and
// the function's number, and gives it as many arguments as the function
// took when the term was made. A library of that name loaded later answers
// the call by number alone: a function of another name, or one that takes
// other arguments, would answer it without a word. So its load reads the
// calls from what the specification's writer writes (the charts and the
// default assumptions) and tells, for each number called: that the library
// has no such function, that the function has another name than the one the
// calls were made with (known while the library that left is remembered,
// repApplication::FunctionThatLeft), or that it takes another number of
// arguments than the calls give. The calls a load reads are those of the
// library's name alone, found through the index of item references.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace korrin {

class repApplication;
class repFuncLib;
class repSpecification;

class FunctionCalls {
public:
    struct Call {
        // "LSC Brew", "Default Assumption: Warm".
        QString user;
        // The library's name as written (empty: the application's own).
        QString library;
        // The function's number as written.
        QString number;
        int arguments = 0;
    };
    // Every call of an implemented function, in writing order.
    static std::vector<Call> Of(const repSpecification& specification);
    // The calls of the libraries of those names, as Of gives them. The
    // repository's specification is asked of the index of item references
    // (model/ItemIndex.h) first: only the charts and default assumptions
    // that call one of the libraries are written and read, so that a load
    // costs what the index's question costs, not what the specification
    // is. Another specification is written whole.
    static std::vector<Call> OfLibraries(const repSpecification& specification, const QStringList& libraries);

    // A line for each function number of `library` the calls call
    // that the library does not answer as the calls were made, naming the
    // users; empty when every call matches.
    static QStringList Mismatches(const std::vector<Call>& calls, const repFuncLib& library,
                                  const repApplication& app);
    // What the load of `library` tells: "The function library <name> is
    // loaded, but what the work calls of it does not match it:" and the
    // lines; empty when every call matches. `calls` are Of(specification),
    // read once for the libraries one command loads (OfLibraries).
    static QString LoadNotice(const std::vector<Call>& calls, const repFuncLib& library, const repApplication& app);
    static QString LoadNotice(const repSpecification& specification, const repFuncLib& library,
                              const repApplication& app);
};

} // namespace korrin
