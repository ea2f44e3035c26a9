// The base of a panel form built by hand (not a PanelForm): the host held in
// the plug-in object's PanelShared, the reports of the user's actions on it,
// and the count of reports running, so that the owner defers deleting the
// form while one runs (Busy, Detach).
//
// Nothing is reported while there is no host or after Detach. A report may
// lead the host to call back into the panel, even to unload it.
#pragma once

#include "ContractTypes.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

class QColor;

namespace korrin::panel {

class PanelShared;

class HandForm : public QWidget {
public:
    using Integer = korrin::contract::Integer;

    ~HandForm() override;
    HandForm(const HandForm&) = delete;
    HandForm& operator=(const HandForm&) = delete;

    // True while a report to the host or a mouse handler runs.
    bool Busy() const { return m_busy > 0; }
    // Forgets the host: from now on nothing is reported.
    void Detach() { m_shared = nullptr; }

protected:
    // A top-level window kept above other windows, with a title and a close
    // button. `shared` must outlive the form or be detached first.
    explicit HandForm(PanelShared& shared);

    // Counts a report or mouse handler running while it lives.
    class ReportScope {
    public:
        explicit ReportScope(HandForm& form)
            : m_form(form)
        {
            ++m_form.m_busy;
        }
        ~ReportScope() { --m_form.m_busy; }
        ReportScope(const ReportScope&) = delete;
        ReportScope& operator=(const ReportScope&) = delete;

    private:
        HandForm& m_form;
    };

    bool InInfoMode() const;
    void ReportChanged(Integer ObjID, Integer PropID, const QString& value);
    void ReportClicked(Integer ObjID);
    void ReportRightClicked(Integer ObjID);
    // A click of a key: ObjectClicked in info mode, else property 1 changed
    // to "Click".
    void ReportClick(Integer ObjID);
    // A mouse-up on a control: ObjectRightClicked for the right button,
    // ObjectClicked for any other.
    void ReportMouseUp(Integer ObjID, Qt::MouseButton button);

    // A rectangle in twips as pixels. Edges are converted, not the width, so
    // controls that touch in twips touch on the screen too.
    static QRect TwipsRect(int left, int top, int width, int height);
    // A property text as a whole number of 16 bits; throws PanelError for any
    // other text.
    static Integer WholeNumber16(const QString& text);
    // A position in twips as a 16-bit number; throws PanelError outside that
    // range.
    static Integer Position16(int twips);
    // The screen position in twips of `place`, a point in twips of the
    // client area (the window system's frame and caption lie outside it).
    // Throws PanelError, the outputs untouched, outside the 16-bit range.
    void ScreenTwips(const QPoint& place, Integer& left, Integer& top) const;
    // Paints a control's face and ground in `colour`.
    static void PaintBack(QWidget* control, const QColor& colour);

private:
    PanelShared* m_shared;
    int m_busy = 0;
};

} // namespace korrin::panel
