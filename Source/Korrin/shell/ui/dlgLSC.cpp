/*
 * Lays out the chart dialog and moves a chart's properties into its fields and back. Edit runs the
 * whole course: SetLSC fills the fields, the dialog is shown, and ok or reject closes it and
 * leaves the outcome in m_canceled. The chart is written only in ok, after its checks have passed.
 * The translation part is a separate switch, m_translationShown, which toggleTranslation flips and
 * applyHeight turns into visible widgets and a new height.
 */
#include "dlgLSC.h"

#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "model/SpecificationUses.h"
#include "model/repLSC.h"
#include "export/utlEnglishTranslator.h"

#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace korrin {

using namespace dialog_layout;

namespace {

// The sample line beside a mode button: solid for universal, three short
// segments for existential.
class ModeSample : public QWidget {
public:
    ModeSample(bool dashed, QWidget* parent) : QWidget(parent), m_dashed(dashed) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(Qt::black, 2));
        const int y = height() / 2;
        if (!m_dashed) {
            p.drawLine(0, y, width(), y);
            return;
        }
        // Three segments and the two gaps between them make five equal parts. At a width of 40 the
        // lines run from 0 to 8, 16 to 24 and 32 to 40.
        const int segment = width() / 5;
        for (int i = 0; i < 3; ++i)
            p.drawLine(2 * i * segment, y, 2 * i * segment + segment, y);
    }

private:
    bool m_dashed;
};

QFrame* horizontalLine(QWidget* parent, int y)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    Place(line, 120, y, 6360, 30);
    return line;
}

} // namespace

// Places the controls by fixed coordinates, connects the buttons and ends with applyHeight, which
// needs both lines and the translation box to exist already. No chart is known yet; SetLSC fills
// the fields.
dlgLSC::dlgLSC(QWidget* parent) : QDialog(parent)
{
    MakeFixedDialog(*this, QStringLiteral("LSC Properties"), 6600, kHiddenHeightTwips);

    auto* fraMode = Named(new QGroupBox(QStringLiteral("Mode"), this), QStringLiteral("fraMode"));
    Place(fraMode, 120, 60, 2160, 900);
    m_optUniversal = Named(new QRadioButton(QStringLiteral("Universal"), fraMode), QStringLiteral("optUniversal"));
    Place(m_optUniversal, 120, 240, 1200, 255);
    m_optExistential = Named(new QRadioButton(QStringLiteral("Existential"), fraMode), QStringLiteral("optExistential"));
    Place(m_optExistential, 120, 540, 1200, 255);
    Place(new ModeSample(false, fraMode), 1440, 300, 600, 120);
    Place(new ModeSample(true, fraMode), 1440, 600, 600, 120);

    // Qt makes radio buttons with the same parent exclusive, so the two pairs need a group box
    // each to be chosen independently.
    auto* fraRecept = Named(new QGroupBox(QStringLiteral("Receptiveness"), this), QStringLiteral("fraReceptiveness"));
    Place(fraRecept, 2400, 60, 1800, 900);
    m_optStrict = Named(new QRadioButton(QStringLiteral("Strict"), fraRecept), QStringLiteral("optStrict"));
    Place(m_optStrict, 120, 240, 1200, 255);
    m_optTolerant = Named(new QRadioButton(QStringLiteral("Tolerant"), fraRecept), QStringLiteral("optTolerant"));
    Place(m_optTolerant, 120, 540, 1200, 255);

    auto* cmdOK = Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    Place(cmdOK, 5160, 120, 1215, 375);
    cmdOK->setDefault(true);
    auto* cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("cmdCancel"));
    Place(cmdCancel, 5160, 600, 1215, 375);

    Place(new QLabel(QStringLiteral("LSC Name:"), this), 120, 1140, 1200, 255);
    m_txtName = Named(new QLineEdit(this), QStringLiteral("txtName"));
    Place(m_txtName, 1320, 1080, 3000, 315);
    Place(new QLabel(QStringLiteral("ID:"), this), 4440, 1140, 360, 255);
    m_txtID = Named(new QLineEdit(this), QStringLiteral("txtID"));
    Place(m_txtID, 4800, 1080, 1575, 315);
    // Disabled, so the user can't change the ID; ok writes back the text SetLSC put here.
    m_txtID->setEnabled(false);
    Place(new QLabel(QStringLiteral("Description:"), this), 120, 1500, 1200, 255);
    m_rtbDesc = Named(new QTextEdit(this), QStringLiteral("rtbDesc"));
    // The description is kept as plain text, so formatting is refused on input rather than lost on
    // OK.
    m_rtbDesc->setAcceptRichText(false);
    Place(m_rtbDesc, 120, 1780, 6255, 1300);

    m_cmdTranslate = Named(new QPushButton(QStringLiteral("Translate to Natural Language >>"), this),
                           QStringLiteral("cmdTranslate"));
    Place(m_cmdTranslate, 3600, 3160, 2775, 375);
    m_lineAbove = horizontalLine(this, 3600);
    m_rtbTranslation = Named(new QTextEdit(this), QStringLiteral("rtbTranslation"));
    m_rtbTranslation->setReadOnly(true);
    Place(m_rtbTranslation, 120, 3720, 6255, 4200);
    m_lineBelow = horizontalLine(this, 8040);
    LayOut(*this);

    connect(cmdOK, &QPushButton::clicked, this, &dlgLSC::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &dlgLSC::reject);
    connect(m_cmdTranslate, &QPushButton::clicked, this, &dlgLSC::toggleTranslation);
    applyHeight();
}

// Gives the nominal height for the current state. The real height comes from the layout in
// applyHeight and may differ.
int dlgLSC::HeightTwips() const
{
    return m_translationShown ? kShownHeightTwips : kHiddenHeightTwips;
}

void dlgLSC::applyHeight()
{
    // The translation part is shown or hidden whole; the dialog takes the
    // height its layout needs for what is shown.
    for (QWidget* w : {static_cast<QWidget*>(m_lineAbove), static_cast<QWidget*>(m_rtbTranslation),
                       static_cast<QWidget*>(m_lineBelow)})
        w->setVisible(m_translationShown);
    // Runs the layout at once, so that the size hint below already counts the widgets just shown
    // or hidden.
    if (QLayout* grid = layout())
        grid->activate();
    resize(width(), sizeHint().height());
}

// Shares ownership of the chart and shows its properties. With a null chart the fields stay as
// they are, and ok then closes without writing anything. Any mode other than universal is shown as
// existential.
void dlgLSC::SetLSC(const std::shared_ptr<repLSC>& lsc)
{
    m_lsc = lsc;
    if (!lsc)
        return;
    m_txtName->setText(lsc->Name());
    m_rtbDesc->setPlainText(lsc->Description());
    m_txtID->setText(lsc->ID());
    (lsc->Mode() == repLSC::kUniversal ? m_optUniversal : m_optExistential)->setChecked(true);
    (lsc->IsStrict() ? m_optStrict : m_optTolerant)->setChecked(true);
}

void dlgLSC::toggleTranslation()
{
    // Flipped first, because applyHeight reads it.
    m_translationShown = !m_translationShown;
    applyHeight();
    if (m_translationShown) {
        m_cmdTranslate->setText(QStringLiteral("Hide Translation >>"));
        // The text is made anew each time the part is opened, from the chart itself, so edits
        // still waiting in the fields don't show in it.
        m_rtbTranslation->setPlainText(
            m_lsc ? utlEnglishTranslator().TranslateToEnglish(*m_lsc).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                  : QString());
    } else {
        m_cmdTranslate->setText(QStringLiteral("Translate to Natural Language >>"));
    }
}

// Runs both checks before the first setter, so a chart is either written whole or not touched.
void dlgLSC::ok()
{
    // Without an accepted name the dialog stays open for another try.
    if (!NameGiven(*m_txtName, QStringLiteral("LSC")))
        return;
    if (m_lsc) {
        // A change of kind refused now leaves the chart as it is, its other
        // properties too; the dialog stays open.
        const int mode = m_optUniversal->isChecked() ? repLSC::kUniversal : repLSC::kExistential;
        if (SpecificationUses::Refused(SpecificationUses::KindChangeRefusal(*m_lsc, mode)))
            return;
        m_lsc->SetName(m_txtName->text());
        m_lsc->SetDescription(m_rtbDesc->toPlainText());
        m_lsc->SetID(m_txtID->text());
        m_lsc->ChangeKind(mode);
        m_lsc->SetTraceKind(repLSC::kTraceExact);
        m_lsc->SetIsStrict(m_optStrict->isChecked());
    }
    // The outcome is read through Canceled, so it is set here and not left to the result code of
    // QDialog.
    m_canceled = false;
    hide();
}

// Overrides the QDialog slot, which Qt also calls for Escape. The fields are dropped, as only ok
// copies them into the chart.
void dlgLSC::reject()
{
    // Cancel and the close box alike.
    m_canceled = true;
    hide();
}

// The dialog lives only for this call. The answer tells how it was closed, not whether anything
// changed: OK without an edit also gives true.
bool dlgLSC::Edit(const std::shared_ptr<repLSC>& lsc, QWidget* parent)
{
    dlgLSC dialog(parent);
    dialog.SetLSC(lsc);
    DialogRunner::Exec(dialog);
    return !dialog.Canceled();
}

} // namespace korrin
