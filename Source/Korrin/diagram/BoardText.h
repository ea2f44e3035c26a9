// The one font of the chart boards and the text metrics taken with it.
// Renderers that measure text without a board at hand (bounding rectangles,
// the chart head's rectangle) measure here, so what they compute matches what
// the boards draw. Tests install fixed metrics for their scope.
#pragma once

#include <QString>

#include <functional>

class QFont;

namespace korrin {

class BoardText {
public:
    // The boards' font: 8 points, not bold, without antialiasing (so not-xor
    // drawing takes text off exactly).
    static constexpr double kPoints = 8.0;
    static QFont Font(bool bold = false, double points = kPoints, bool underline = false);

    static double Width(const QString& text, bool bold = false);
    // The width the font itself gives the text, whatever metrics are
    // installed (remembered, as Width's are).
    static double FontWidth(const QString& text, bool bold = false);
    static double Height(const QString& text, bool bold = false);

    // Replaces the metrics (both null: the font's own again).
    using Measure = std::function<double(const QString&, bool bold)>;
    static void SetMetrics(Measure width, Measure height);
};

} // namespace korrin
