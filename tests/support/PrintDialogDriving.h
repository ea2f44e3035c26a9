// The user's way through Qt's print dialog in the printing tests: "Print to
// File (PDF)" into a file, then Print.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <gtest/gtest.h>

namespace korrin::test {

// Chooses "Print to File (PDF)", types `file` as its name and presses
// Print; `proposed`, when given, receives the name the dialog proposed.
inline void PrintToPdf(QDialog& dialog, const QString& file, QString* proposed = nullptr)
{
    ASSERT_NE(qobject_cast<QPrintDialog*>(&dialog), nullptr) << dialog.windowTitle().toStdString();
    auto* printers = dialog.findChild<QComboBox*>(QStringLiteral("printers"));
    ASSERT_NE(printers, nullptr);
    const int pdf = printers->findText(QStringLiteral("Print to File (PDF)"));
    ASSERT_GE(pdf, 0);
    printers->setCurrentIndex(pdf);
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
    ASSERT_NE(name, nullptr);
    if (proposed)
        *proposed = name->text();
    name->setText(file);
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == QLatin1String("&Print")) {
            b->click();
            return;
        }
    FAIL() << "no Print button";
}

// As PrintToPdf; the dialog's question whether to overwrite a file that
// exists is answered Yes.
inline void PrintToPdfOverwriting(QDialog& dialog, const QString& file)
{
    QTimer::singleShot(0, &dialog, [] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                    yes->click();
    });
    PrintToPdf(dialog, file);
}

} // namespace korrin::test
