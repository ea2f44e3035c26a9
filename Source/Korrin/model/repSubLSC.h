// A construct of a chart's element order: a loop (or a plain subchart), an
// if-then, the else of an if-then, or the prechart. It occupies two entries
// of the order, its start (this object) and its end marker (ChartEnd),
// with its contents between them.
//
// Participants: the instances the construct spans (capacity 30), compared
// by their ID text; every participant is also one of each enclosing
// construct. An else keeps none of its own: Participants() and
// Participant(i) answer with its if-then's, while the element interface's
// Instances()/Instance(i) read the else's own, empty, list.
//
// The construct owns its end marker. RootLSC, OwnerSubLSC, PrevBrotherLSC
// and the participants are non-owning links. Create constructs with New(),
// which ties the end marker to its construct.
#pragma once

#include "ChartLink.h"
#include "ConstructRefs.h"
#include "CopyMemory.h"
#include "ILSCElement.h"
#include "IgrpElem.h"
#include "WeakLink.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class ChartSpares;

class repSubChartEnd;

class repSubLSC : public ILSCElement, public IgrpElem, public std::enable_shared_from_this<repSubLSC> {
    // Names the constructor that makes no end marker; only the construct's
    // own functions can name it.
    struct WithoutEnd {
        explicit WithoutEnd() = default;
    };

public:
    // How far a walk up the enclosing constructs goes at most: constructs
    // nest three deep when recorded, so the walk stops long after that.
    static constexpr int kMaxOwnerHops = 64;
    // Whether `element` stands inside this construct: its enclosing
    // constructs (for an end marker, those of the construct it ends)
    // include it.
    bool Encloses(const ILSCElement& element) const;

    static constexpr int kMaxParticipants = 30;

    // A construct whose end marker names it as its OwnerSubLSC.
    static std::shared_ptr<repSubLSC> New();
    repSubLSC();
    // Without end marker, its participants' list taking its room from
    // `blocks` (a chart's copy; the heap when null).
    repSubLSC(WithoutEnd, CopyMemory::Blocks* blocks = nullptr);
    ~repSubLSC() override;
    // A construct's clone is made without an end marker (Clone), since the
    // chart's clone usually gives it the clone of the original's end; a
    // construct left without one afterwards gets a fresh end as New() makes.
    void GiveEndIfNone();

    int Kind() const override { return m_Kind; }
    void SetKind(int kind) { m_Kind = kind; }
    repLSC* RootLSC() const;
    void SetRootLSC(repLSC* chart);
    std::shared_ptr<repSubLSC> OwnerSubLSC() const override { return m_OwnerSubLSC.lock(); }
    // The same without a share: nullptr once the owner is gone.
    repSubLSC* OwnerSubLSCPtr() const { return m_OwnerSubLSC.get(); }
    void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>& owner) override { m_OwnerSubLSC = owner; }
    std::shared_ptr<repSubLSC> PrevBrotherLSC() const { return m_PrevBrotherLSC.lock(); }
    void SetPrevBrotherLSC(const std::shared_ptr<repSubLSC>& v) { m_PrevBrotherLSC = v; }
    QString Name() const { return m_Name; }
    void SetName(const QString& v) { m_Name = v; }
    QString Description() const { return m_Description; }
    void SetDescription(const QString& v) { m_Description = v; }
    int ID() const override { return m_ID; }
    void SetID(int v) { m_ID = v; }
    int DisplayOrder() const override { return m_DisplayOrder; }
    void SetDisplayOrder(int v) override { m_DisplayOrder = v; }
    int Position() const override { return m_Position; }
    void SetPosition(int v) override { m_Position = v; }
    QString LoopTimes() const { return m_LoopTimes; }
    // The same as the construct keeps it, read in place.
    const QString& LoopTimesText() const { return m_LoopTimes; }
    void SetLoopTimes(const QString& v) { m_LoopTimes = v; }
    // Only a loop can be a plain subchart; the setter is ignored otherwise.
    bool IsSubchart() const { return m_IsSubchart; }
    void SetIsSubchart(bool v);

    // Run-time state of play-out; never saved or copied.
    int MaxIterations() const { return m_MaxIterations; }
    void SetMaxIterations(int v) { m_MaxIterations = v; }
    int ActualIterations() const { return m_ActualIterations; }
    void SetActualIterations(int v) { m_ActualIterations = v; }
    int CurIteration() const { return m_CurIteration; }
    void SetCurIteration(int v) { m_CurIteration = v; }
    bool AskAtEnd() const { return m_AskAtEnd; }
    void SetAskAtEnd(bool v) { m_AskAtEnd = v; }
    bool IsActive() const { return m_IsActive; }
    void SetIsActive(bool v) { m_IsActive = v; }
    int Highlighted() const { return m_Highlighted; }
    void SetHighlighted(int v) { m_Highlighted = v; }
    int ExecMode() const override { return m_ExecMode; }
    void SetExecMode(int v) override { m_ExecMode = v; }

    std::shared_ptr<repSubChartEnd> ChartEnd() const { return m_ChartEnd; }
    // The end marker the construct owns, read in place.
    repSubChartEnd* ChartEndPtr() const { return m_ChartEnd.get(); }
    void SetChartEnd(const std::shared_ptr<repSubChartEnd>& v) { m_ChartEnd = v; }
    // The if-then's: the else's end marker when it has an else; a loop's, an
    // else's or a prechart's own end marker; nullptr for other kinds.
    std::shared_ptr<repSubChartEnd> GetConstructEnd() const;

    // The entries of the instance list, as the file wrote them, that name
    // no instance of the chart, in file order; empty when each names one,
    // and for a construct not read from a file. The specification's check
    // refuses them or drops them (DropUnresolvedInstance).
    const QStringList& UnresolvedInstances() const { return m_unresolvedInstances; }
    void DropUnresolvedInstance(const QString& text) { m_unresolvedInstances.removeAll(text); }
    // The construct references read that named no construct of the chart
    // (see ConstructRefs.h); nullptr when each named one. The
    // specification's check refuses them or mends them.
    UnresolvedConstructRefs* UnresolvedConstructs() const { return m_unresolvedConstructs.get(); }

    // Participants (an else answers with its if-then's).
    int Participants() const
    {
        return m_Kind == LSCKind::Else ? elseParticipants() : static_cast<int>(m_participants.size());
    }
    std::shared_ptr<repInstance> Participant(int index) const;
    // The same participant without taking a share of it (null when out of
    // range or gone), for readers on a hot path.
    const repInstance* ParticipantAt(int index) const
    {
        if (m_Kind == LSCKind::Else)
            return elseParticipantAt(index);
        if (index < 1 || index > static_cast<int>(m_participants.size()))
            return nullptr;
        return m_participants[static_cast<std::size_t>(index - 1)].get();
    }
    bool InstanceParticipates(const repInstance& instance) const override;
    // Adds to this construct and every enclosing one (an else adds to its
    // if-then). Refused with a warning past 30 participants.
    void AddInstance(const std::shared_ptr<repInstance>& instance);
    // Removes this construct's own participant with the instance's ID.
    void DeleteInstance(const repInstance& instance);
    // The instances of a message, condition or assignment become
    // participants.
    void AddElemInstances(const ILSCElement& element);
    // Drops participants that no element of the construct uses, with their
    // locations of the construct, then prunes the enclosing construct.
    void DeleteUselessInstances();

    // Reads a SubLSC element with its end marker for the chart `lsc`: the
    // enclosing construct, the if-then of an else and the participants are
    // found in `lsc` by ID (an ID that names nothing there is skipped).
    // Returns an error text, empty on success; on error the construct is
    // unchanged.
    QString LoadXML(const QDomElement& element, repLSC& lsc);
    // A new SubLSC element (not attached) holding its end marker's element.
    QDomElement SaveXML(QDomDocument& doc) const;

    int SubLSCLevel() const;
    // Moves the end marker down while the construct is being recorded, and
    // asks the enclosing construct to do the same.
    void EnlargeSubLSC(int rows);

    // ILSCElement.
    int VerticalSpace() const override;
    void AddElemLocations() override;
    void RemoveElemLocations() override;
    bool IsVariableOwner() const override { return false; }
    int Instances() const override { return static_cast<int>(m_participants.size()); }
    std::shared_ptr<repInstance> Instance(int index) const override;
    std::shared_ptr<ILSCElement> Clone(repLSC& target) const override;

    // IgrpElem: kind 3 for every construct; Delete only.
    int GrpKind() const override;
    bool SupportMenuOption(int option) const override;

private:
    // Sets a closed copy of a chart back to a fresh copy (ChartSpares.h).
    friend class ChartSpares;
    // Participants and ParticipantAt of an else: its if-then's, its own
    // (none) without one.
    int elseParticipants() const;
    const repInstance* elseParticipantAt(int index) const;
    void addIfThenLocations();
    void removeLocationsOf(repInstance& instance, bool withElse) const;

    int m_Kind = 0;
    ChartLink m_RootLSC;
    WeakLink<repSubLSC> m_OwnerSubLSC;
    WeakLink<repSubLSC> m_PrevBrotherLSC;
    std::vector<WeakLink<repInstance>, CopyMemory::Allocator<WeakLink<repInstance>>> m_participants;
    QStringList m_unresolvedInstances;
    std::shared_ptr<UnresolvedConstructRefs> m_unresolvedConstructs;
    int m_ID = 0;
    QString m_Name;
    QString m_Description;
    int m_Position = 0;
    std::shared_ptr<repSubChartEnd> m_ChartEnd;
    QString m_LoopTimes;
    int m_DisplayOrder = 0;
    bool m_IsSubchart = false;
    int m_MaxIterations = 0;
    int m_CurIteration = 0;
    int m_ActualIterations = 0;
    bool m_AskAtEnd = false;
    bool m_IsActive = false;
    int m_Highlighted = 0;
    int m_ExecMode = 0;
};

} // namespace korrin
