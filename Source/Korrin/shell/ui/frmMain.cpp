#include "frmMain.h"

#include <QMdiArea>

namespace korrin {

frmMain::frmMain(QWidget* parent)
    : QMainWindow(parent)
    , m_area(new QMdiArea(this))
{
    setWindowTitle(QStringLiteral("Korrin"));
    setCentralWidget(m_area);
    resize(800, 600);
}

} // namespace korrin
