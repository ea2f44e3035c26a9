/*
 * Turns string keys into icons through constant tables built on first use. Pictures bundled with
 * the program all pass through one helper, which registers the Qt resource before it first builds
 * a path into it. Toolbar keys are looked up first among the standard commands, which ask the
 * desktop theme, then among the program's own pictures. A key found in no table gives a null icon.
 */
#include "KorrinIcons.h"

#include <QHash>
#include <QStyle>

// The resource lives in a static library: it is registered on first use.
static void registerKorrinIcons()
{
    // Stays outside the namespace because the macro declares the resource's initialiser where it
    // is used; inside korrin::icons the name would not match and the link would fail.
    Q_INIT_RESOURCE(korrin);
}

namespace korrin::icons {

namespace {

QIcon bundled(const QString& name)
{
    // The comma expression runs the registration once, when the static is initialised on the first
    // call; later calls skip it.
    static const bool registered = (registerKorrinIcons(), true);
    (void)registered;
    return QIcon(QStringLiteral(":/icons/%1.png").arg(name));
}

} // namespace

QIcon Program()
{
    QIcon icon = bundled(QStringLiteral("korrin"));
    // These paths bypass the helper, so they rely on the call above having registered the
    // resource. Each addFile adds a size to the same icon, from which Qt picks the fitting one.
    icon.addFile(QStringLiteral(":/icons/korrin-32.png"));
    icon.addFile(QStringLiteral(":/icons/korrin-64.png"));
    return icon;
}

QIcon Node(const QString& imageKey)
{
    static const QHash<QString, QString> files{
        {QStringLiteral("ConnectionRule"), QStringLiteral("node-connection-rule")},
        {QStringLiteral("ScenarioRecording"), QStringLiteral("node-scenario-recording")},
        {QStringLiteral("GUIObject"), QStringLiteral("node-gui-object")},
        {QStringLiteral("InternalObject"), QStringLiteral("node-internal-object")},
        {QStringLiteral("HLSC"), QStringLiteral("node-hlsc")},
        {QStringLiteral("InternalOperation"), QStringLiteral("node-internal-operation")},
        {QStringLiteral("LSC"), QStringLiteral("node-lsc")},
        {QStringLiteral("UseCase"), QStringLiteral("node-use-case")},
        {QStringLiteral("Application"), QStringLiteral("node-application")},
        {QStringLiteral("Specification"), QStringLiteral("node-specification")},
        {QStringLiteral("ImplementedFuncs"), QStringLiteral("node-function-libraries")},
        {QStringLiteral("ImpFunc"), QStringLiteral("node-function")},
        {QStringLiteral("AppType"), QStringLiteral("node-type")},
        {QStringLiteral("JumpStart"), QStringLiteral("node-jump-start")},
        {QStringLiteral("Class"), QStringLiteral("node-class")},
        {QStringLiteral("Assumption"), QStringLiteral("node-assumption")},
    };
    const auto it = files.constFind(imageKey);
    // "LSC" leads to ":/icons/node-lsc.png". The test for the end keeps an unknown key from being
    // dereferenced.
    return it == files.constEnd() ? QIcon() : bundled(*it);
}

QIcon Tool(const QString& imageKey, const QStyle* style)
{
    struct Standard {
        // A bare pointer, so it must name a string that lives as long as the static table, as the
        // literals below do.
        const char* theme;
        QStyle::StandardPixmap fallback;
    };
    static const QHash<QString, Standard> standard{
        {QStringLiteral("New"), {"document-new", QStyle::SP_FileIcon}},
        {QStringLiteral("Open"), {"document-open", QStyle::SP_DialogOpenButton}},
        {QStringLiteral("Save"), {"document-save", QStyle::SP_DialogSaveButton}},
        {QStringLiteral("Properties"), {"document-properties", QStyle::SP_FileDialogDetailedView}},
        {QStringLiteral("Delete"), {"edit-delete", QStyle::SP_TrashIcon}},
        {QStringLiteral("Play"), {"media-playback-start", QStyle::SP_MediaPlay}},
        {QStringLiteral("Stop"), {"media-playback-stop", QStyle::SP_MediaStop}},
        {QStringLiteral("Step"), {"media-seek-forward", QStyle::SP_MediaSeekForward}},
        {QStringLiteral("SuperStep"), {"media-skip-forward", QStyle::SP_MediaSkipForward}},
    };
    if (const auto it = standard.constFind(imageKey); it != standard.constEnd()) {
        // The table keeps the style's enum value instead of an icon because the style is passed on
        // each call. "Save" tries the theme's "document-save" first, then SP_DialogSaveButton;
        // with a null style the fallback is empty.
        const QIcon fallback = style ? style->standardIcon(it->fallback) : QIcon();
        return QIcon::fromTheme(QLatin1String(it->theme), fallback);
    }
    static const QHash<QString, QString> own{
        {QStringLiteral("Record"), QStringLiteral("tool-record")},
        {QStringLiteral("Cold"), QStringLiteral("tool-cold")},
        {QStringLiteral("Hot"), QStringLiteral("tool-hot")},
        {QStringLiteral("SymbolicMode"), QStringLiteral("tool-symbolic")},
        {QStringLiteral("PreChart"), QStringLiteral("tool-prechart")},
        {QStringLiteral("MainChart"), QStringLiteral("tool-main-chart")},
        {QStringLiteral("Forbidden"), QStringLiteral("tool-forbidden")},
        {QStringLiteral("Assertion"), QStringLiteral("tool-assertion")},
        {QStringLiteral("IfThen"), QStringLiteral("tool-if-then")},
        {QStringLiteral("Subchart"), QStringLiteral("tool-subchart")},
        {QStringLiteral("Loop"), QStringLiteral("tool-loop")},
        {QStringLiteral("Assignment"), QStringLiteral("tool-assignment")},
        {QStringLiteral("Note"), QStringLiteral("tool-note")},
        {QStringLiteral("ShowCursor"), QStringLiteral("tool-cursor")},
        {QStringLiteral("ShowLocations"), QStringLiteral("tool-locations")},
        {QStringLiteral("ShowCharts"), QStringLiteral("tool-charts")},
    };
    // Reached only for keys absent from the standard table, so a key added to both would never get
    // its bundled picture.
    if (const auto it = own.constFind(imageKey); it != own.constEnd()) {
        // The record button follows the theme too where it has one.
        if (imageKey == QLatin1String("Record"))
            return QIcon::fromTheme(QStringLiteral("media-record"), bundled(*it));
        return bundled(*it);
    }
    return {};
}

} // namespace korrin::icons
