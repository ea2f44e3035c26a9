// The user's options for editing, drawing, play-out, the clock and model
// checking: 31 values that start with fixed defaults (set by
// mgrOptionsMgr) and travel only inside a workspace file as its Options
// element. Setters store any value; readers decide what they can use.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class QDomDocument;
class QDomElement;

namespace korrin {

class clsOptions {
public:
    // Every value False, 0 or empty; mgrOptionsMgr sets the defaults.
    clsOptions() = default;

    // Sets every option to its default value.
    void SetDefaults();
    // The folder (native separators, with a trailing one) of the first of
    // `programs` found on PATH; empty when none is.
    static QString CheckerFolderOnPath(const QStringList& programs);
    // The folder, below the program's, of the scripts that start the
    // program's own checker in the place of `checker` ("SMV", "NuSMV").
    static QString BundledCheckerFolder(const QString& checker);

    bool AskBeforeAddInstance() const { return m_AskBeforeAddInstance; }
    void SetAskBeforeAddInstance(bool v) { m_AskBeforeAddInstance = v; }
    qint16 MessageSlope() const { return m_MessageSlope; }
    void SetMessageSlope(qint16 v) { m_MessageSlope = v; }
    qint16 AreaColorIntensity() const { return m_AreaColorIntensity; }
    void SetAreaColorIntensity(qint16 v) { m_AreaColorIntensity = v; }
    qint16 MouseSensitivity() const { return m_MouseSensitivity; }
    void SetMouseSensitivity(qint16 v) { m_MouseSensitivity = v; }
    qint16 GUIWidthInObjMap() const { return m_GUIWidthInObjMap; }
    void SetGUIWidthInObjMap(qint16 v) { m_GUIWidthInObjMap = v; }
    bool ShowMethodParams() const { return m_ShowMethodParams; }
    void SetShowMethodParams(bool v) { m_ShowMethodParams = v; }
    bool LogEvents() const { return m_LogEvents; }
    void SetLogEvents(bool v) { m_LogEvents = v; }
    bool SortMenus() const { return m_SortMenus; }
    void SetSortMenus(bool v) { m_SortMenus = v; }
    bool OpenLastLSC() const { return m_OpenLastLSC; }
    void SetOpenLastLSC(bool v) { m_OpenLastLSC = v; }
    bool ShowLoopInfo() const { return m_ShowLoopInfo; }
    void SetShowLoopInfo(bool v) { m_ShowLoopInfo = v; }
    bool ShowMsgPrefix() const { return m_ShowMsgPrefix; }
    void SetShowMsgPrefix(bool v) { m_ShowMsgPrefix = v; }
    bool PauseAtConditions() const { return m_PauseAtConditions; }
    void SetPauseAtConditions(bool v) { m_PauseAtConditions = v; }
    bool PauseAtChartEnd() const { return m_PauseAtChartEnd; }
    void SetPauseAtChartEnd(bool v) { m_PauseAtChartEnd = v; }
    bool PauseAtAssignments() const { return m_PauseAtAssignments; }
    void SetPauseAtAssignments(bool v) { m_PauseAtAssignments = v; }
    bool ViolatePrecharts() const { return m_ViolatePrecharts; }
    void SetViolatePrecharts(bool v) { m_ViolatePrecharts = v; }
    bool ViolateColdCuts() const { return m_ViolateColdCuts; }
    void SetViolateColdCuts(bool v) { m_ViolateColdCuts = v; }
    bool ShowLSCCopyID() const { return m_ShowLSCCopyID; }
    void SetShowLSCCopyID(bool v) { m_ShowLSCCopyID = v; }
    bool MCCmuPC() const { return m_MCCmuPC; }
    void SetMCCmuPC(bool v) { m_MCCmuPC = v; }
    bool MCCmuUnix() const { return m_MCCmuUnix; }
    void SetMCCmuUnix(bool v) { m_MCCmuUnix = v; }
    bool MCTLVUnix() const { return m_MCTLVUnix; }
    void SetMCTLVUnix(bool v) { m_MCTLVUnix = v; }
    bool MCTLVPC() const { return m_MCTLVPC; }
    void SetMCTLVPC(bool v) { m_MCTLVPC = v; }
    bool MCNuSMVPC() const { return m_MCNuSMVPC; }
    void SetMCNuSMVPC(bool v) { m_MCNuSMVPC = v; }
    bool PlayOutModelCheck() const { return m_PlayOutModelCheck; }
    void SetPlayOutModelCheck(bool v) { m_PlayOutModelCheck = v; }
    qint16 TimeUnitDuration() const { return m_TimeUnitDuration; }
    void SetTimeUnitDuration(qint16 v) { m_TimeUnitDuration = v; }
    bool AutoTimeAdvance() const { return m_AutoTimeAdvance; }
    void SetAutoTimeAdvance(bool v) { m_AutoTimeAdvance = v; }
    QString CMUUnixLocation() const { return m_CMUUnixLocation; }
    void SetCMUUnixLocation(const QString& v) { m_CMUUnixLocation = v; }
    QString CMUPCLocation() const { return m_CMUPCLocation; }
    void SetCMUPCLocation(const QString& v) { m_CMUPCLocation = v; }
    QString TLVUnixLocation() const { return m_TLVUnixLocation; }
    void SetTLVUnixLocation(const QString& v) { m_TLVUnixLocation = v; }
    QString TLVPCLocation() const { return m_TLVPCLocation; }
    void SetTLVPCLocation(const QString& v) { m_TLVPCLocation = v; }
    QString NuSMVPCLocation() const { return m_NuSMVPCLocation; }
    void SetNuSMVPCLocation(const QString& v) { m_NuSMVPCLocation = v; }
    // The most a model check whose checker runs on this computer may take,
    // in seconds; 0 for no limit.
    qint16 MCTimeLimit() const { return m_MCTimeLimit; }
    void SetMCTimeLimit(qint16 v) { m_MCTimeLimit = v; }
    static constexpr qint16 kDefaultMCTimeLimit = 3600;

    // Reads an Options element. Each option comes from the first descendant
    // of its element name; a missing optional element keeps the current
    // value. Either every value is read and stored, or nothing changes:
    // a missing required element or a text that does not convert leaves the
    // object as it was, returns false and puts the reason into *error.
    // A value read that the options dialog would refuse (see
    // LeastTimeUnitDuration) is replaced by its default; each replacement
    // adds a line to *replaced naming the option.
    bool LoadXML(const QDomElement& options, QString* error = nullptr, QStringList* replaced = nullptr);

    // Creates (without attaching it) an Options element with the 31 option
    // elements in file order and no whitespace.
    QDomElement SaveXML(QDomDocument& doc) const;

    // Checks an Options element as LoadXML reads it, without storing
    // anything; false with the reason in *error when it cannot be loaded.
    bool Validate(const QDomElement& options, QString* error = nullptr) const;

    // The least time unit, in milliseconds, the options take: a duration is
    // never negative, and a clock that ticks by itself needs at least one
    // millisecond a tick (0 would never tick). The options dialog refuses
    // less at OK, and LoadXML replaces less by the default.
    static qint16 LeastTimeUnitDuration(bool autoTimeAdvance) { return autoTimeAdvance ? 1 : 0; }

private:
    struct Fields;
    friend struct Fields;

    bool m_AskBeforeAddInstance = false;
    bool m_LogEvents = false;
    bool m_SortMenus = false;
    bool m_OpenLastLSC = false;
    qint16 m_MessageSlope = 0;
    qint16 m_MouseSensitivity = 0;
    qint16 m_GUIWidthInObjMap = 0;
    bool m_ShowMethodParams = false;
    qint16 m_AreaColorIntensity = 0;
    bool m_ShowLoopInfo = false;
    bool m_ShowMsgPrefix = false;
    bool m_PauseAtConditions = false;
    bool m_PauseAtAssignments = false;
    bool m_PauseAtChartEnd = false;
    bool m_ViolatePrecharts = false;
    bool m_ViolateColdCuts = false;
    bool m_ShowLSCCopyID = false;
    bool m_MCCmuUnix = false;
    bool m_MCCmuPC = false;
    bool m_MCTLVUnix = false;
    bool m_MCTLVPC = false;
    bool m_MCNuSMVPC = false;
    bool m_PlayOutModelCheck = false;
    QString m_CMUUnixLocation;
    QString m_CMUPCLocation;
    QString m_TLVUnixLocation;
    QString m_TLVPCLocation;
    QString m_NuSMVPCLocation;
    qint16 m_TimeUnitDuration = 0;
    bool m_AutoTimeAdvance = false;
    qint16 m_MCTimeLimit = 0;
};

// A 16-bit option typed as text: a decimal number rounded to the nearest
// whole number (halves to the even neighbour) within -32768..32767; nullopt
// for anything else (empty text, letters, out of range).
std::optional<qint16> ParseOptionNumber(const QString& text);

// True when the clock should tick by itself while play-out runs: automatic
// advance is on and the time unit is a positive number of milliseconds.
bool ClockTicksAutomatically(const clsOptions& options);

} // namespace korrin
