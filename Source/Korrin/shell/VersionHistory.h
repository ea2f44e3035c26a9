// The program's version and the list of its released versions with the
// features and fixes of each, as the About box shows them.
#pragma once

#include <QString>

#include <vector>

namespace korrin {

inline constexpr int kVersionMajor = 4;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 0;

// "4.0.0": major, minor and revision separated by dots.
QString ProgramVersionText();

struct VersionEntry {
    QString name;
    // Lines each ended by a carriage return and a line feed: "- " opens a
    // point, "- - " a sub-point, leading blanks continue the line above, and
    // a line of dashes around a title opens a group of points.
    QString notes;
};

// The 43 released versions, oldest ("Basic") first, newest ("4.0.0") last.
std::vector<VersionEntry> BuildVersionTable();

} // namespace korrin
