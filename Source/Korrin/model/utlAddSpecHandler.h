// Merges a second specification file into the current one ("Add
// Specification..."): its use cases with their charts, its variables and its
// jump starts are appended under new numbers taken on from the explorer's
// node counter, so nothing collides with what is there. Its default
// assumptions, scenario records and last opened chart are not taken over,
// and the merged charts drop their links to the file's default assumptions
// (their conditions keep their UseAssumption flags). The file's jump starts
// marked AutoApply are applied, in file order, once the merge is done.
//
// The handler keeps no state but the repository it merges into, which its
// maker hands it. The explorer is reached through hooks that it
// installs at start-up; without them the node counter is the highest number
// that the specification's IDs use, and the explorer is not told.
#pragma once

#include <QString>

#include <functional>

class QDomDocument;

namespace korrin {

class repRepository;
class repSpecification;

class utlAddSpecHandler {
public:
    explicit utlAddSpecHandler(repRepository& repository) : m_repository(repository) {}

    struct ExplorerHooks {
        // The explorer's node counter.
        std::function<int()> GetLastNodeID;
        // The explorer drops its section of the specification.
        std::function<void(const repSpecification&)> ClearSpecificationSection;
        // The explorer shows the specification again (raising its counter).
        std::function<void(const repSpecification&)> LoadSpecification;
    };
    static void SetExplorerHooks(ExplorerHooks hooks);
    // Removes every hook (tests).
    static void ResetHooks();

    // Merges the file into the repository's specification. A file that
    // cannot be read or is not a valid specification shows "Error Loading
    // the XML specification File" and changes nothing; so does a merge that
    // would pass a capacity or the highest number (with a warning). What
    // the load mends (SpecificationCheck) is told once the merge is done,
    // naming the merged charts by their new IDs. True when merged.
    bool AddSpecification(const QString& path);
    // The same with a parsed document, read from `path` when given (the
    // file a refusal names). `beforeMerge`, when given, is asked once the
    // file was read and the merge checked, before anything changes: false
    // merges nothing (whoever answered told the user why).
    bool AddSpecification(const QDomDocument& doc, const QString& path = QString(),
                          const std::function<bool()>& beforeMerge = {});

    // The highest number used by the IDs of the specification's jump starts,
    // use cases, charts, scenario records and default assumptions.
    static int HighestNodeNumber(const repSpecification& specification);

private:
    repRepository& m_repository;
};

} // namespace korrin
