// The element pop-up menu of chart diagrams and the object map: one hidden
// menu of the main window. Whoever opens it is recorded as its origin, and a
// chosen item is delivered with that origin, so only the opener acts on it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <map>

class QAction;
class QMenu;
class QPoint;
class QWidget;

namespace korrin {

class clsElementMenu : public QObject {
    Q_OBJECT
public:
    // Builds the menu (caption "GrpElemMenu") with its items as children of
    // the owner window and makes it the one menu the windows use.
    explicit clsElementMenu(QWidget* owner);
    ~clsElementMenu() override;

    // The installed menu; null when no main window made one.
    static clsElementMenu* Current();

    QMenu* Menu() const { return m_menu; }
    // An item by its name (pmnuGrpElemDelete, ...); null for an unknown name.
    QAction* Item(const QString& name) const;
    // Whether the item would be shown by the last opening.
    bool IsItemVisible(const QString& name) const;
    void SetItemVisible(const QString& name, bool visible);

    // Records the origin and shows the menu at the global point without
    // blocking.
    void Popup(QObject* origin, const QPoint& globalPos);
    // Records the origin without showing (the windows prepare the items
    // before popping up).
    void SetOrigin(QObject* origin) { m_origin = origin; }
    QObject* Origin() const { return m_origin; }

signals:
    // An item was chosen on the menu opened by `origin`.
    void ItemChosen(QObject* origin, const QString& item);

private:
    QMenu* m_menu;
    std::map<QString, QAction*> m_items;
    QPointer<QObject> m_origin;
};

} // namespace korrin
