// The Save Run As LSC dialog: the new chart's name, its mode (universal or
// existential), for a universal chart whether the run forms the prechart
// or the main chart and whether an anti-scenario is added, and the use case
// it joins. OK without a use case warns and stays open; Cancel and the
// close box cancel.
#pragma once

#include "runs/mgrRunManager.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace korrin {

class dlgSaveRunLSC : public QDialog {
    Q_OBJECT
public:
    explicit dlgSaveRunLSC(QWidget* parent = nullptr);

    // Stores the chart and shows its name, ID and mode; fills the use
    // cases in the specification's order.
    void SetLSC(repLSC& lsc);
    repLSC* LSC() const { return m_lsc; }
    bool Canceled() const { return m_canceled; }
    bool InPrechart() const { return m_inPrechart; }
    bool AntiScenario() const { return m_antiScenario; }
    std::shared_ptr<repUseCase> UseCase() const { return m_useCase; }

    // Shows the dialog for the chart and answers the choices; the
    // manager's save dialog.
    static SaveRunChoice Choose(repLSC& lsc, QWidget* parent);

private:
    void ok();
    void updateVisibility();

    repLSC* m_lsc = nullptr;
    bool m_canceled = true;
    bool m_inPrechart = false;
    bool m_antiScenario = false;
    std::shared_ptr<repUseCase> m_useCase;

    QLineEdit* m_name;
    QLineEdit* m_id;
    QRadioButton* m_universal;
    QRadioButton* m_existential;
    QGroupBox* m_section;
    QRadioButton* m_pre;
    QRadioButton* m_main;
    QCheckBox* m_anti;
    QListWidget* m_useCases;
};

} // namespace korrin
