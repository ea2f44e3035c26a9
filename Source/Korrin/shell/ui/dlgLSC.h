// The chart dialog ("LSC Properties"): a chart's name, description, ID
// (shown, not edited), mode and receptiveness, and on request the chart in
// English prose. OK writes the fields into the chart (going existential
// deletes the prechart, tracing becomes exact); Cancel and the close box
// leave it unchanged and set Canceled.
#pragma once

#include <QDialog>

#include <memory>

class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

namespace korrin {

class repLSC;

class dlgLSC : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHiddenHeightTwips = 3900;
    static constexpr int kShownHeightTwips = 8340;

    explicit dlgLSC(QWidget* parent = nullptr);

    std::shared_ptr<repLSC> LSC() const { return m_lsc; }
    void SetLSC(const std::shared_ptr<repLSC>& lsc);
    bool Canceled() const { return m_canceled; }
    bool TranslationShown() const { return m_translationShown; }
    int HeightTwips() const;

    // Shows the dialog modally on the chart; true on OK.
    static bool Edit(const std::shared_ptr<repLSC>& lsc, QWidget* parent = nullptr);

    void reject() override;

private:
    void ok();
    void toggleTranslation();
    void applyHeight();

    std::shared_ptr<repLSC> m_lsc;
    bool m_canceled = false;
    bool m_translationShown = false;
    QRadioButton* m_optUniversal;
    QRadioButton* m_optExistential;
    QRadioButton* m_optStrict;
    QRadioButton* m_optTolerant;
    QLineEdit* m_txtName;
    QLineEdit* m_txtID;
    QTextEdit* m_rtbDesc;
    QPushButton* m_cmdTranslate;
    QTextEdit* m_rtbTranslation;
    QFrame* m_lineAbove = nullptr;
    QFrame* m_lineBelow = nullptr;
};

} // namespace korrin
