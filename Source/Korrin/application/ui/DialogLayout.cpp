#include "application/ui/DialogLayout.h"

#include "application/repType.h"
#include "model/repRepository.h"
#include "core/Singletons.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFont>
#include <QFontDatabase>
#include <QLabel>

namespace korrin::dialog_layout {

namespace {
constexpr double kDialogPointSize = 8.0;
}

QString MessageTitle()
{
    return QCoreApplication::applicationName();
}

std::shared_ptr<repApplication> CurrentApplication()
{
    return Singletons::Get<repRepository>().Application();
}

QString TypeName(const std::shared_ptr<repType>& type)
{
    return type ? type->Name() : QString();
}

void MakeFixedDialog(QDialog& dialog, const QString& caption, int width, int height)
{
    dialog.setWindowTitle(caption);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint);
    dialog.setFixedSize(TwipsToPixels(width), TwipsToPixels(height));
    // The design places its controls for a small dialog font.
    QFont font = dialog.font();
    font.setPointSizeF(kDialogPointSize);
    dialog.setFont(font);
}

void FitTexts(QDialog& dialog)
{
    const auto widen = [](QWidget* w) {
        if (w->width() < w->sizeHint().width())
            w->resize(w->sizeHint().width(), w->height());
    };
    for (QLabel* label : dialog.findChildren<QLabel*>())
        widen(label);
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
        widen(box);
}

QFont FixedFont(int points)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(points);
    return font;
}

} // namespace korrin::dialog_layout
