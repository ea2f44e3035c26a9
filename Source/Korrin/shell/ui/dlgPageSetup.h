// The "Page Setup" dialog of File > Page Setup...: the paper size, the
// orientation and the four margins (millimetres) of the printed chart. OK
// checks that the margins leave room on the paper and keeps the layout;
// Cancel and the close box keep the one it was given.
#pragma once

#include <QDialog>
#include <QPageLayout>

#include <optional>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace korrin {

class dlgPageSetup : public QDialog {
    Q_OBJECT
public:
    // The least width and height the margins must leave on the paper.
    static constexpr double kLeastPrintableMm = 20.0;

    explicit dlgPageSetup(const QPageLayout& layout, QWidget* parent = nullptr);

    // The layout the fields give.
    QPageLayout PageLayout() const;
    bool Accepted() const { return m_accepted; }

    // Shows the dialog modally on `layout`; the chosen layout on OK.
    static std::optional<QPageLayout> Edit(const QPageLayout& layout, QWidget* parent = nullptr);

private:
    void ok();

    QComboBox* m_cboPaperSize;
    QRadioButton* m_optPortrait;
    QRadioButton* m_optLandscape;
    QDoubleSpinBox* m_txtLeft;
    QDoubleSpinBox* m_txtRight;
    QDoubleSpinBox* m_txtTop;
    QDoubleSpinBox* m_txtBottom;
    bool m_accepted = false;
};

} // namespace korrin
