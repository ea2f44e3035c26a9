// The main window's menu bar and toolbar as data: every menu item and
// toolbar button with its caption, shortcut and starting state, in the
// order shown, and the access keys of the captions.
#include "clsMainCommands.h"

#include <QHash>
#include <QSet>

namespace korrin {

namespace {

// Builds a plain entry: parent is the control name of the menu it belongs to, or "" for a title on
// the menu bar itself. Only the four strings are set here, so the state flags keep the defaults of
// MenuEntry and the helpers below change just the ones they stand for. The strings are read as
// Latin-1, so a caption outside that range needs another conversion.
MenuEntry item(const char* parent, const char* control, const char* caption, const char* shortcut = "")
{
    MenuEntry e;
    e.parent = QLatin1String(parent);
    e.control = QLatin1String(control);
    e.caption = QLatin1String(caption);
    e.shortcut = QLatin1String(shortcut);
    return e;
}

// An entry that opens a further menu. Its control name is what the entries inside it give as
// parent: "New" is made as mnuEditNew under mnuEdit, and "Use Case" then names mnuEditNew as its
// parent.
MenuEntry menu(const char* parent, const char* control, const char* caption)
{
    MenuEntry e = item(parent, control, caption);
    e.submenu = true;
    return e;
}

// An entry with a check mark, checked being its state at start. It takes no shortcut, so the
// shortcut stays empty.
MenuEntry check(const char* parent, const char* control, const char* caption, bool checked)
{
    MenuEntry e = item(parent, control, caption);
    e.checkable = true;
    e.checked = checked;
    return e;
}

// Takes a finished entry by value and returns the changed copy, so it can wrap what any other
// helper made. Around menu(), as for "Condition", the submenu flag is kept and the entry is both a
// submenu and disabled.
MenuEntry disabled(MenuEntry e)
{
    e.enabled = false;
    return e;
}

// Wraps an entry as disabled() does. AccessKeys passes over hidden entries, so they use up no
// letter of their menu.
MenuEntry hidden(MenuEntry e)
{
    e.visible = false;
    return e;
}

// A dividing line is an entry with neither control name nor caption. AccessKeys tells it from a
// command by the empty control name.
MenuEntry separator(const char* parent)
{
    return item(parent, "", "");
}

} // namespace

// The list is built at the first call and then lives to the end of the program, so references and
// pointers to its entries stay valid. Its order carries meaning: entries of one menu stand in the
// order shown, and each submenu comes before the entries that name it as parent.
const std::vector<MenuEntry>& clsMainCommands::MenuLayout()
{
    // Parents are linked by name only and nothing here checks them, so a control that is renamed
    // must be renamed in its children too. Shortcut letters and marked letters are separate
    // things: "Save Workspace" has Ctrl+S but no mark, and gets its access key from
    // AssignAccessKeys.
    static const std::vector<MenuEntry> layout{
        menu("", "mnuFile", "&File"),
        item("mnuFile", "mnuFileOpenUserApp", "Open GUI Application..."),
        item("mnuFile", "mnuFileOpenAppExt", "Open Application Extension..."),
        item("mnuFile", "mnuFileOpenUserSpec", "Open Specification..."),
        item("mnuFile", "mnuFileAddSpec", "Add Specification..."),
        separator("mnuFile"),
        item("mnuFile", "mnuFileOpenWorkspace", "Open Workspace...", "Ctrl+O"),
        separator("mnuFile"),
        item("mnuFile", "mnuFileSaveSpec", "&Save Specification"),
        item("mnuFile", "mnuFileSaveSpecAs", "Save Specification &As..."),
        separator("mnuFile"),
        item("mnuFile", "mnuFileSaveAppExt", "Save Application Extension"),
        item("mnuFile", "mnuFileSaveAppExtAs", "Save Application Extension As..."),
        separator("mnuFile"),
        item("mnuFile", "mnuFileSaveWorkspace", "Save Workspace", "Ctrl+S"),
        item("mnuFile", "mnuFileSaveWorkspaceAs", "Save Workspace As..."),
        separator("mnuFile"),
        // These act on the active chart window: none is open at start.
        disabled(item("mnuFile", "mnuFileProperties", "Propert&ies")),
        separator("mnuFile"),
        disabled(item("mnuFile", "mnuFilePageSetup", "Page Set&up...")),
        disabled(item("mnuFile", "mnuFilePrintPreview", "Print Pre&view")),
        disabled(item("mnuFile", "mnuFilePrint", "&Print...")),
        separator("mnuFile"),
        hidden(item("mnuFile", "mnuFileMRU1", "")),
        hidden(item("mnuFile", "mnuFileMRU2", "")),
        hidden(item("mnuFile", "mnuFileMRU3", "")),
        hidden(item("mnuFile", "mnuFileBarMRU", "-")),
        item("mnuFile", "mnuFileExit", "E&xit", "Ctrl+Q"),

        menu("", "mnuEdit", "&Edit"),
        menu("mnuEdit", "mnuEditNew", "New"),
        item("mnuEditNew", "mnuNewMessageMode", "Enter Message Mode"),
        separator("mnuEditNew"),
        item("mnuEditNew", "mnuNewIntObject", "Internal Object"),
        item("mnuEditNew", "mnuNewConnectionRule", "Connection Rule"),
        separator("mnuEditNew"),
        item("mnuEditNew", "mnuNewUseCase", "Use Case"),
        item("mnuEditNew", "mnuNewScenarioRec", "Scenario Recording"),
        // These act on the focused text field: none has the focus at start.
        disabled(item("mnuEdit", "mnuEditCut", "Cu&t", "Ctrl+X")),
        disabled(item("mnuEdit", "mnuEditCopy", "&Copy", "Ctrl+C")),
        disabled(item("mnuEdit", "mnuEditPaste", "&Paste", "Ctrl+V")),

        menu("", "mnuView", "&View"),
        check("mnuView", "mnuViewUserApp", "&User Application", false),
        check("mnuView", "mnuViewIntObj", "&Internal Objects Map", false),
        item("mnuView", "mnuViewSymTab", "Symbol Table"),
        item("mnuView", "mnuViewStatistics", "Statistics"),
        separator("mnuView"),
        check("mnuView", "mnuViewBrowser", "&Browser", true),
        check("mnuView", "mnuViewToolbar", "&Toolbar", true),
        check("mnuView", "mnuViewStatusBar", "Status &Bar", true),
        check("mnuView", "mnuViewCursor", "&Cursor", false),
        check("mnuView", "mnuViewLocations", "&Locations", false),
        check("mnuView", "mnuViewCharts", "Executed Charts", true),
        separator("mnuView"),
        item("mnuView", "mnuViewProperties", "Properties"),
        separator("mnuView"),
        item("mnuView", "mnuViewRefresh", "&Refresh", "F5"),

        menu("", "mnuTools", "&Tools"),
        item("mnuTools", "mnuToolsEventLog", "Event Log ..."),
        item("mnuTools", "mnuToolsTraceChart", "Trace Chart ..."),
        item("mnuTools", "mnuToolsRunMgr", "Run Manager ..."),
        item("mnuTools", "mnuToolsExternalMgr", "External Manager ..."),
        menu("mnuTools", "mnuToolsModelCheck", "Model Check"),
        item("mnuToolsModelCheck", "mnuToolsSatCurConf", "Satisfy LSC from CURRENT Configuration"),
        item("mnuToolsModelCheck", "mnuToolsSatAnyConf", "Satisfy LSC from ANY Configuration"),
        item("mnuToolsModelCheck", "mnuToolsDetectInconsistencies", "Detect Inconsistencies"),
        separator("mnuTools"),
        item("mnuTools", "mnuToolsTranslate", "Translate LSC"),
        item("mnuTools", "mnuToolsWordSpec", "Create Word Specification"),
        separator("mnuTools"),
        item("mnuTools", "mnuToolsOptions", "&Options..."),
        item("mnuTools", "mnuToolsExecConf", "Execution Configuration..."),

        menu("", "mnuWindow", "&Window"),
        item("mnuWindow", "mnuWindowCloseAll", "Close All Windows"),
        separator("mnuWindow"),
        item("mnuWindow", "mnuWindowCascade", "&Cascade"),
        item("mnuWindow", "mnuWindowTileHorizontal", "Tile &Horizontal"),
        item("mnuWindow", "mnuWindowTileVertical", "Tile &Vertical"),

        menu("", "mnuSpec", "Specification"),
        item("mnuSpec", "mnuSpecPlayIn", "Play In"),
        item("mnuSpec", "mnuSpecPlayOut", "Play Out"),
        separator("mnuSpec"),
        disabled(item("mnuSpec", "mnuSpecPreChart", "PreChart")),
        disabled(item("mnuSpec", "mnuSpecMainChart", "Main Chart")),
        disabled(item("mnuSpec", "mnuSpecForbidden", "Forbidden Messages")),
        separator("mnuSpec"),
        disabled(menu("mnuSpec", "mnuSpecCond", "Condition")),
        item("mnuSpecCond", "mnuSpecCondAssertion", "Assertion"),
        item("mnuSpecCond", "mnuSpecCondIfThen", "If Then Else"),
        item("mnuSpecCond", "mnuSpecCondCase", "Case"),
        disabled(item("mnuSpec", "mnuSpecSubchart", "Subchart")),
        disabled(item("mnuSpec", "mnuSpecLoop", "Loop")),
        disabled(item("mnuSpec", "mnuSpecAssignment", "Assignment")),
        disabled(item("mnuSpec", "mnuSpecNote", "Note")),
        separator("mnuSpec"),
        check("mnuSpec", "mnuSpecCold", "Cold", true),
        check("mnuSpec", "mnuSpecHot", "Hot", false),
        separator("mnuSpec"),
        check("mnuSpec", "mnuSpecSymbolicMode", "Symbolic Mode", false),

        menu("", "mnuHelp", "&Help"),
        item("mnuHelp", "mnuHelpSearchForHelpOn", "&Search For Help On..."),
        item("mnuHelp", "mnuHelpUserGuide", "Korrin User Guide...", "F1"),
        item("mnuHelp", "mnuHelpOnline", "Korrin Online..."),
        separator("mnuHelp"),
        item("mnuHelp", "mnuHelpAbout", "&About Korrin..."),
    };
    return layout;
}

// Like MenuLayout, built once and handed out by reference. The first and third strings of a row
// agree except for PlayIn with "Record" and PlayOut with "Play", so neither can be derived from
// the other.
const std::vector<ToolbarEntry>& clsMainCommands::ToolbarLayout()
{
    static const std::vector<ToolbarEntry> layout{
        {"New", "New (not available yet)", "New"},
        {"Open", "Open Workspace", "Open"},
        {"Save", "Save Workspace", "Save"},
        {"Properties", "Properties", "Properties"},
        {"Delete", "Delete the item selected in the explorer", "Delete"},
        {"PlayIn", "Play In", "Record"},
        {"PlayOut", "Play Out", "Play"},
        {"Stop", "Stop", "Stop"},
        {"Step", "Step Mode", "Step"},
        {"SuperStep", "Super-Step Mode", "SuperStep"},
        {"Cold", "Cold", "Cold"},
        {"Hot", "Hot", "Hot"},
        {"SymbolicMode", "Toggle Symbolic Mode", "SymbolicMode"},
        {"PreChart", "Insert/Move to Prechart", "PreChart"},
        {"MainChart", "Move to Main Chart", "MainChart"},
        {"Forbidden", "Insert forbidden elements", "Forbidden"},
        {"Assertion", "Insert Assertion", "Assertion"},
        {"Subchart", "Insert subchart", "Subchart"},
        {"IfThen", "Insert If-Then-Else Sub LSC", "IfThen"},
        {"Loop", "Insert Loop Sub LSC", "Loop"},
        {"Assignment", "Insert an assignment", "Assignment"},
        {"Note", "Insert Note", "Note"},
        {"ShowCursor", "Show/Hide Cursor", "ShowCursor"},
        {"ShowLocations", "Show/Hide Locations", "ShowLocations"},
        {"ShowCharts", "Show/hide charts during play-out", "ShowCharts"},
    };
    return layout;
}

namespace {

// Finds the letter after the first single '&' and returns it in lower case, so that keys compare
// without regard to case: "E&xit" gives 'x', "Save Specification &As..." gives 'a'. A caption
// without a mark gives a null QChar.
QChar markedKey(const QString& caption)
{
    // Stopping one short of the end keeps at(i + 1) in range; an '&' as the last character marks
    // nothing, and an empty caption skips the loop.
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toLower();
        // A doubled '&' stands for the character itself. Both are stepped over, since otherwise
        // the second one would count as a mark on the letter after it: "A && &B" gives 'b'.
        ++i;
    }
    return {};
}

} // namespace

// Chooses the keys for the captions of one menu, no letter twice. The result runs parallel to
// captions, with a null QChar where no letter was left. Marked letters are settled first, so a
// caption without a mark can't take a letter that a later caption marks.
QList<QChar> clsMainCommands::AssignAccessKeys(const QStringList& captions)
{
    // All keys start as null, which the second part reads as "still without a key".
    QList<QChar> keys(captions.size());
    QSet<QChar> used;
    // A key the caption marks stays, unless an earlier caption marks it too.
    for (int i = 0; i < captions.size(); ++i)
        if (const QChar k = markedKey(captions.at(i)); !k.isNull() && !used.contains(k)) {
            // Where two captions mark the same letter, the earlier one keeps it and the later one
            // joins the unmarked captions below.
            keys[i] = k;
            used.insert(k);
        }
    // The others in turn, the caption with the fewest free letters first,
    // each taking a free word start where it has one.
    const auto freeLetters = [&used](const QString& marked) {
        // Lists the distinct letters and digits of a caption that are still free, word starts
        // before the rest. The set of used keys is captured by reference, so each call sees the
        // keys given out so far.
        QList<QChar> starts;
        QList<QChar> others;
        // Marks are dropped first, so a caption that lost its marked letter is treated like one
        // that never had a mark.
        const QString c = QString(marked).remove(QLatin1Char('&'));
        for (int i = 0; i < c.size(); ++i) {
            const QChar k = c.at(i).toLower();
            // Repeated letters are left out because the size of the list decides whose turn it is.
            // With nothing used, "Tile" counts four letters and "Loop" three.
            if (!k.isLetterOrNumber() || used.contains(k) || starts.contains(k) || others.contains(k))
                continue;
            (i == 0 || !c.at(i - 1).isLetterOrNumber() ? starts : others) << k;
        }
        return starts + others;
    };
    // Indexes into captions, not letters, so a chosen key lands in the right place after entries
    // are taken out.
    QList<int> open;
    for (int i = 0; i < captions.size(); ++i)
        if (keys.at(i).isNull())
            open << i;
    // Serving the tightest caption first saves letters for those with little choice. With "Ab" and
    // "A" both unmarked, "A" has one free letter and goes first, taking 'a', and "Ab" then takes
    // 'b'; in plain order "Ab" would take 'a' and leave "A" with nothing. The counts are taken
    // anew in each round because every key given out can shrink them.
    while (!open.isEmpty()) {
        // The comparison is strict, so on a tie the caption that comes first in the menu wins and
        // the result doesn't vary between runs.
        int best = 0;
        for (int i = 1; i < open.size(); ++i)
            if (freeLetters(captions.at(open.at(i))).size() < freeLetters(captions.at(open.at(best))).size())
                best = i;
        // The caption leaves the list before its letters are looked at, so the loop ends even when
        // some caption has none left; that caption keeps its null key.
        const int index = open.takeAt(best);
        const QList<QChar> letters = freeLetters(captions.at(index));
        if (letters.isEmpty())
            continue;
        keys[index] = letters.first();
        used.insert(letters.first());
    }
    return keys;
}

// Maps control names to access keys for the whole menu layout, worked out once at the first call.
// Letters need to differ only within one menu, so each menu is assigned by itself. On the menu bar
// f, e, v, t, w and h are marked, and the unmarked "Specification" gets 's', its free word start.
const QHash<QString, QChar>& clsMainCommands::AccessKeys()
{
    static const QHash<QString, QChar> keys = [] {
        QHash<QString, QChar> chosen;
        // The pointers lead into the static list of MenuLayout, which outlives this calculation.
        QHash<QString, QList<const MenuEntry*>> byMenu;
        // Dividing lines, hidden entries and entries without a real caption get no key. Disabled
        // entries do take part, so their letters stay reserved while they can't be chosen.
        for (const MenuEntry& e : MenuLayout())
            if (!e.control.isEmpty() && e.visible && !e.caption.isEmpty() && e.caption != QLatin1String("-"))
                byMenu[e.parent] << &e;
        // The hash gives the menus in no fixed order, which doesn't matter since no menu depends
        // on another's letters. The const view keeps the loop from detaching the hash.
        for (const QList<const MenuEntry*>& entries : std::as_const(byMenu)) {
            QStringList captions;
            for (const MenuEntry* e : entries)
                captions << e->caption;
            // Captions were collected in the order of entries, so index i means the same entry in
            // both lists. A control whose menu ran out of letters is absent from the result.
            const QList<QChar> assigned = AssignAccessKeys(captions);
            for (int i = 0; i < entries.size(); ++i)
                if (!assigned.at(i).isNull())
                    chosen.insert(entries.at(i)->control, assigned.at(i));
        }
        return chosen;
    }();
    return keys;
}

// Puts the mark before the given key, at a word start where there is one: "Save Workspace" with
// 'w' becomes "Save &Workspace". The key must be in lower case, as AssignAccessKeys delivers it,
// because it is compared with lowered letters.
QString clsMainCommands::WithAccessKey(const QString& marked, QChar key)
{
    // Nothing to do without a key or when the caption marks this very letter; the text then keeps
    // its own mark where it is.
    if (key.isNull() || markedKey(marked) == key)
        return marked;
    const QString caption = QString(marked).remove(QLatin1Char('&'));
    int at = -1;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption.at(i).toLower() != key)
            continue;
        // A word start ends the search at once. Until one turns up, the first other occurrence is
        // remembered as a fallback: "Open Workspace..." with 'e' has no such start and becomes
        // "Op&en Workspace...".
        if (i == 0 || !caption.at(i - 1).isLetterOrNumber()) {
            at = i;
            break;
        }
        if (at < 0)
            at = i;
    }
    // The key doesn't occur in the caption, so the text goes back with its old marks.
    if (at < 0)
        return marked;
    QString result = caption;
    result.insert(at, QLatin1Char('&'));
    return result;
}

} // namespace korrin
