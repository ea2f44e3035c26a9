/*
 * Builds a modal box that lists versions with their notes and can report on the system. The
 * constructor lays out the controls, connects them and then loads the version table; selecting its
 * last row makes the list's signal fill the notes pane. The system button looks up a viewer in the
 * settings store, hands its path to the installed starter and falls back to a message box when
 * nothing was started. The starter is shared by every box in the process, while each box holds its
 * own version table.
 */
#include "frmAbout.h"
#include "core/ui/KorrinIcons.h"

#include "application/ui/DialogRunner.h"

#include "PromptService.h"
#include "WorkTie.h"
#include "core/SystemSettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSysInfo>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace korrin {

namespace {

const QString kAboutTitle = QStringLiteral("Korrin");
const QString kRootKey = QStringLiteral("HKEY_LOCAL_MACHINE");
const QString kViewerKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString kViewerValue = QStringLiteral("PATH");
const QString kViewerFolderKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString kViewerFolderValue = QStringLiteral("MSINFO");
const QString kViewerProgram = QStringLiteral("MSINFO32.EXE");

frmAbout::ProgramStarter& programStarter()
{
    // Built on first use and kept until the program ends; it starts out empty, which startProgram
    // takes as "cannot start anything".
    static frmAbout::ProgramStarter starter;
    return starter;
}

} // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
    , m_lblTitle(new QLabel(this))
    , m_lblVersion(new QLabel(this))
    , m_lstVersion(new QListWidget(this))
    , m_rtbNews(new QTextEdit(this))
    , m_cmdOK(new QPushButton(QStringLiteral("OK"), this))
    , m_cmdSysInfo(new QPushButton(QStringLiteral("&System Info..."), this))
{
    setWindowTitle(QStringLiteral("About ") + kAboutTitle);
    setObjectName(QStringLiteral("frmAbout"));
    // It tells of the program, not of the work.
    SetWorkTie(*this, WorkTie::Independent);

    auto* picture = new QLabel(this);
    picture->setPixmap(icons::Program().pixmap(32, 32));
    m_lblTitle->setObjectName(QStringLiteral("lblTitle"));
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));
    QFont titleFont = m_lblTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.5);
    m_lblTitle->setFont(titleFont);
    auto* lblDescription = new QLabel(QStringLiteral("Features of version:"), this);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    m_lstVersion->setObjectName(QStringLiteral("lstVersion"));
    m_lstVersion->setMaximumHeight(80);
    m_rtbNews->setObjectName(QStringLiteral("rtbNews"));
    m_rtbNews->setReadOnly(true);
    m_rtbNews->setAcceptRichText(false);
    m_rtbNews->setMinimumSize(420, 180);
    auto* grey = new QFrame(this);
    grey->setFrameShape(QFrame::HLine);
    grey->setFrameShadow(QFrame::Sunken);
    auto* lblDisclaimer = new QLabel(
        QStringLiteral("Korrin is still being built: the README beside the program lists what does not work yet. "
                       "Keep copies of the specifications and workspaces you rely on."),
        this);
    lblDisclaimer->setObjectName(QStringLiteral("lblDisclaimer"));
    lblDisclaimer->setWordWrap(true);
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    m_cmdOK->setAutoDefault(true);
    m_cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    // Without this the button would become the default while it has the focus, and Enter would
    // press it instead of OK.
    m_cmdSysInfo->setAutoDefault(false);

    auto* head = new QGridLayout;
    head->addWidget(picture, 0, 0, 2, 1, Qt::AlignTop);
    head->addWidget(m_lblTitle, 0, 1);
    head->addWidget(m_lblVersion, 1, 1);
    auto* versions = new QHBoxLayout;
    versions->addWidget(lblDescription, 0, Qt::AlignTop);
    versions->addWidget(m_lstVersion, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdSysInfo);
    auto* foot = new QHBoxLayout;
    foot->addWidget(lblDisclaimer, 1);
    foot->addLayout(buttons);
    auto* column = new QVBoxLayout(this);
    column->addLayout(head);
    column->addLayout(versions);
    column->addWidget(m_rtbNews, 1);
    column->addWidget(grey);
    column->addLayout(foot);

    // OK answers Enter (default button) and Escape (reject) alike.
    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    // Connected before the rows are added, so that the selection made at the end of the
    // constructor already shows its notes.
    connect(m_lstVersion, &QListWidget::currentRowChanged, this, &frmAbout::showVersionNotes);

    // Loading.
    m_lblVersion->setText(QStringLiteral("Version ") + ProgramVersionText());
    m_lblTitle->setText(kAboutTitle);
    fillVersionTable();
    for (const VersionEntry& v : m_versions)
        m_lstVersion->addItem(v.name);
    // Rows count from 0, so with three versions row 2 is selected. An empty table gives -1, which
    // means no selection and leaves the notes empty.
    m_lstVersion->setCurrentRow(VersionCount() - 1);
    // Comes last because the size hint depends on the texts set above; from here on the user
    // cannot resize the box.
    setFixedSize(sizeHint());
}

void frmAbout::fillVersionTable()
{
    m_versions = BuildVersionTable();
}

void frmAbout::showVersionNotes()
{
    const int row = m_lstVersion->currentRow();
    // The list reports row -1 when nothing is selected. The check also keeps Version() from
    // throwing, as it reads the table with at().
    if (row < 0 || row >= VersionCount()) {
        m_rtbNews->clear();
        return;
    }
    // A copy, so that changing the line ends leaves the table's own text as it was.
    QString text = Version(row).notes;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_rtbNews->setPlainText(text);
    m_rtbNews->update();
}

void frmAbout::ShowModal(QWidget* owner)
{
    frmAbout box(owner);
    DialogRunner::Exec(box);
}

bool frmAbout::GetKeyValue(const QString& rootKey, const QString& keyName, const QString& valueName,
                           QString& value)
{
    const std::optional<QString> text = SystemSettingsStore::ReadText(rootKey, keyName, valueName);
    // Overwrites the caller's string even on failure, so no earlier result lingers. A value that
    // exists but is empty still returns true.
    value = text.value_or(QString());
    return text.has_value();
}

void frmAbout::SetProgramStarter(ProgramStarter starter)
{
    // Replaces the starter for all boxes; passing an empty one makes startProgram return false
    // again.
    programStarter() = std::move(starter);
}

bool frmAbout::startProgram(const QString& program)
{
    // Calling an empty std::function would throw, so a missing starter counts as "not started",
    // just like an empty path.
    if (program.isEmpty() || !programStarter())
        return false;
    return programStarter()(program);
}

void frmAbout::StartSysInfo()
{
    QString value;
    bool started = false;
    // The full path has precedence. Once this value exists the folder is not tried, even if the
    // path is empty or the program fails to start.
    if (GetKeyValue(kRootKey, kViewerKey, kViewerValue, value)) {
        started = startProgram(value);
    } else if (GetKeyValue(kRootKey, kViewerFolderKey, kViewerFolderValue, value)) {
        // The folder may be written with either separator.
        const QString program = QDir(QDir::fromNativeSeparators(QString(value).replace(QLatin1Char('\\'), QLatin1Char('/'))))
                                    .filePath(kViewerProgram);
        // A folder value of C:\Tools gives C:/Tools/MSINFO32.EXE, which is passed on only if it
        // exists as a file; otherwise the message box below appears.
        if (QFileInfo(program).isFile())
            started = startProgram(program);
    }
    // Without a viewer the box tells what the program itself knows of the
    // system.
    if (!started)
        Prompts::Get().MessageBox(SystemInformation(), MsgButtons::Ok, MsgIcon::Information,
                                  QStringLiteral("System Information"));
}

QString frmAbout::SystemInformation()
{
    QStringList lines;
    lines << QStringLiteral("Operating system: %1 (%2 %3)")
                 .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion());
    lines << QStringLiteral("Processor: %1").arg(QSysInfo::currentCpuArchitecture());
    lines << QStringLiteral("Qt: %1").arg(QString::fromLatin1(qVersion()));
    QString display = QGuiApplication::platformName();
    // Without a screen the line holds just the platform name; with one it reads, for example,
    // "xcb, 1920 x 1080 pixels".
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        display += QStringLiteral(", %1 x %2 pixels").arg(screen->size().width()).arg(screen->size().height());
    lines << QStringLiteral("Display: %1").arg(display);
    // Both values go into one arg() call, which fills the places in a single pass, so a "%1" or
    // "%2" within the folder's name is left alone.
    lines << QStringLiteral("Korrin %1 in %2")
                 .arg(ProgramVersionText(), QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace korrin
