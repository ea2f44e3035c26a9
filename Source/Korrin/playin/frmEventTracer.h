// Stand-in for the event tracer window, reduced to what play-in needs: it
// keeps the event lines it is given ("from-- text -->to") in memory; the
// window that shows them while the option LogEvents is on comes with the
// runs window.
#pragma once

#include <QString>
#include <QStringList>

namespace korrin {

class frmEventTracer {
public:
    static void AddEvent(const QString& from, const QString& to, const QString& text);
    static QStringList Lines();
    static void Clear();
};

} // namespace korrin
