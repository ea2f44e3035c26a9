// The project explorer: shows the application model and the specification
// as one tree in the explorer pane of the main window, keeps the node the
// explorer's commands act on (SelectedNode, the explorer's own reference,
// not the tree's highlighted node), hands out the node numbers from which new
// specification elements take their repository IDs, and runs the commands
// that create, delete, copy and edit the elements shown in the tree.
//
// Every node carries its key (a repository ID, or one of the fixed keys of
// the roots and folders), its image index (1..16 into ImageList) and its tag
// (a kind word). Keys are unique within the tree: adding a node whose key is
// already present is reported and refused, never replaced.
//
// A global manager: reach it with korrin::Singletons::Get<mgrBrowserMgr>().
#pragma once

#include "core/Singletons.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace korrin {

class IAppObject;
class IChartSeam;
class repApplication;
class repAssumption;
class repConfiguration;
class utlConfigHandler;
class repInternalObject;
class repLSC;
class repSpecification;
class repUseCase;
class ExplorerTreeEvents;

class mgrBrowserMgr {
public:
    static constexpr int kReleaseOrder = release_order::kBrowserMgr;

    // Item data roles (column 0) of the tree's nodes.
    static constexpr int kKeyRole = Qt::UserRole + 1;
    static constexpr int kImageRole = Qt::UserRole + 2;
    static constexpr int kTagRole = Qt::UserRole + 3;

    // Image indexes into the image list.
    enum Image {
        imgConnectionRule = 1,
        imgScenarioRecording,
        imgGUIObject,
        imgInternalObject,
        imgHLSC,
        imgInternalOperation,
        imgLSC,
        imgUseCase,
        imgApplication,
        imgSpecification,
        imgImplementedFuncs,
        imgImpFunc,
        imgAppType,
        imgJumpStart,
        imgClass,
        imgAssumption
    };

    // The highest number a new element may take from the counter.
    static constexpr int kMaxNodeNumber = 999;

    mgrBrowserMgr();
    ~mgrBrowserMgr();
    mgrBrowserMgr(const mgrBrowserMgr&) = delete;
    mgrBrowserMgr& operator=(const mgrBrowserMgr&) = delete;

    // Takes the main window's tree control and builds the fixed skeleton;
    // also attaches the tree's mouse, menu and drag handling.
    void InitBrowser(QTreeWidget* tree);
    QTreeWidget* TreeView() const { return m_tree; }

    // The sixteen images in index order (index 1 is ImageList()[0]) and
    // their keys.
    static const QList<QString>& ImageKeys();
    QIcon Image(int index) const;

    // The explorer's selected node (null when it was removed).
    QTreeWidgetItem* SelectedNode() const;
    QString SelectedKey() const { return m_selectedKey; }
    void TreeNodeClick(QTreeWidgetItem* node);

    // The node counter.
    qint16 GetLastNodeID() const { return m_counter; }
    void SetLastNodeID(qint16 n) { m_counter = n; }
    // The number the next chart added gets (AddLSCToUC), without taking
    // it; 0 when no chart can be added.
    int NextChartNumber() const;

    void LoadApplication(const repApplication& app);
    void ClearApplicationSection(const repApplication& app);
    void LoadSpecification(const repSpecification& spec);
    void ClearSpecificationSection(const repSpecification& spec);
    // The keys of the nodes that mirror the specification's objects (use
    // cases, jump starts, default assumptions, scenario records), and their
    // removal: the file commands take the keys before a specification is
    // replaced and remove the nodes once the new one was read.
    static QStringList SpecificationKeys(const repSpecification& spec);
    void RemoveSpecificationNodes(const QStringList& keys);

    // A node that shows an item of the work: under its parent's key, its
    // key the item's ID, its text the item's name.
    struct WorkNode {
        QString parentKey;
        QString key;
        QString text;
        int image;
        QString tag;
    };
    // The nodes the explorer shows of the application and the
    // specification, parents before what they hold (an internal object
    // under its owner).
    static std::vector<WorkNode> WorkNodes(const repApplication& app, const repSpecification& spec);
    // Whether a node of this key shows an item of the work (not a root, a
    // folder or a node that may be a node only: a high-level chart, a
    // scenario recording).
    static bool ShowsWorkItem(const QString& key);
    // Brings the nodes that show the work up to it: each item's name on its
    // node, a node added for an item not shown, the node of an item gone
    // removed. The tree reads the work so on every notice of a change
    // (InitBrowser); nothing changes when the nodes read as the work does.
    void ShowWork();

    // The pop-up menu code of SelectedNode.
    qint16 MenuKey() const;
    static qint16 MenuKeyOf(const QString& key);

    // View > Symbol Table: shows the symbol table window (installed with
    // SetSymbolTableWindow).
    void ShowSymbolTable();
    using SymbolTableWindow = std::function<void()>;
    static void SetSymbolTableWindow(SymbolTableWindow window);

    // Nodes by key. AddNode refuses (with a warning) a key already present
    // and a missing parent, answering null.
    QTreeWidgetItem* Node(const QString& key) const;
    QTreeWidgetItem* AddNode(const QString& parentKey, const QString& key, const QString& text, int image,
                             const QString& tag);
    // Removes the node and everything under it; nothing when it is absent.
    void RemoveNode(const QString& key);
    // Makes the node the last child of `newParentKey`'s node.
    bool MoveNode(const QString& key, const QString& newParentKey);
    static QString KeyOf(const QTreeWidgetItem* node);
    static QString TagOf(const QTreeWidgetItem* node);
    static int ImageOf(const QTreeWidgetItem* node);

    // Application elements.
    void newInternalObject();
    void newInstancesFromClass();
    void NewClassFromObject();
    void newClass(const std::shared_ptr<IAppObject>& object = nullptr);
    void NewType();
    void NewFuncLib();
    void UnloadFuncLib();
    void DeleteIntObject();
    void DeleteType();
    void DeleteClass();
    void ViewObjectProperties();
    void ViewClassProperties();
    void ViewTypeProperties();
    void ViewImpFuncProperties();

    // Specification elements that are nodes only.
    void newScenarioRec();
    void NewHLSC();

    // Specification elements.
    void newUseCase();
    void NewInitConf();
    void NewAssumption();
    std::shared_ptr<repLSC> NewLSC();
    // Numbers the chart and adds it with its node under the use case; false
    // (with a warning when the use case is full) when it was not added.
    bool AddLSCToUC(const std::shared_ptr<repUseCase>& useCase, const std::shared_ptr<repLSC>& lsc);
    // Copy puts the chart on the work state's clipboard with what it names
    // (ChartPaste::NamedItems); Paste reads it into the selected use case
    // as the loader reads a chart (ChartPaste::Paste), or refuses with one
    // warning.
    void CopyLSC();
    void PasteLSC();
    // The clipboard joins the holders of references to application items
    // (core/ItemHolders.h) as "LSC <name> on the clipboard": a delete of an
    // item its chart names goes on, and the clipboard lets go of the chart
    // with one notice. Start-up joins it; LeaveItemHolders takes it back.
    static void JoinItemHolders();
    static void LeaveItemHolders();
    void ConvertLSCToBelgian();
    void DeleteLSC();
    void DeleteUseCase();
    void DeleteInitConf();
    void DeleteAssumption();
    void ApplyInitConf();
    void ViewUseCaseProperties();
    void ViewLSCProperties();
    // Edits the chart in the chart dialog, then shows its name on its node
    // and announces it as updated (its window redraws).
    void EditLSCProperties(const std::shared_ptr<repLSC>& lsc);
    void ViewInitConfProperties();
    void StartViewInitConfProperties(const std::shared_ptr<repConfiguration>& configuration);
    void EndViewInitConfProperties(const repConfiguration& configuration);
    void ViewAssumptionProperties();
    void StartViewAssumptionProperties(const std::shared_ptr<repAssumption>& assumption);
    void EndViewAssumptionProperties(const repAssumption& assumption);
    void ViewNodeProperties();
    // The pop-up items that open a diagram.
    void OpenLSCDiagram();
    void OpenHLSCDiagram();
    // "Add LSC": NewLSC, then the new chart's window as the current chart.
    void addLSCFromMenu();

    // Writes a chart in the outside chart format to a file; answers an
    // error text, empty on success. Installed by chart export.
    using ChartExporter = std::function<QString(const repLSC& lsc, const QString& path)>;
    static void SetChartExporter(ChartExporter exporter);
    // Opens the default-assumption window on an assumption (modeless; it
    // calls EndViewAssumptionProperties when it ends). Installed by the
    // assumption editor.
    using AssumptionWindow = std::function<void(const std::shared_ptr<repAssumption>& assumption)>;
    static void SetAssumptionWindow(AssumptionWindow window);

    // Tree events, as the tree's handlers call them. A drop of the node
    // with `draggedKey` onto `target`; answers whether anything changed.
    bool DropNode(const QString& draggedKey, QTreeWidgetItem* target);
    // A double click on the tree's highlighted node.
    void DoubleClick(QTreeWidgetItem* node);
    // The pop-up menu for a menu code (null for none); its items run the
    // explorer's commands.
    QMenu* PopupMenu(qint16 code) const;

    // The command the menus ran last (for the main window's menu tests).
    QString LastCommand() const { return m_lastCommand; }

private:
    void addFixed(const QString& parentKey, const QString& key, int image, bool tagged);
    void setExpanded(const QString& key, bool expanded);
    void setSelected(QTreeWidgetItem* node);
    // The counter raised by one and its new value; refuses with a warning
    // (answering -1, the counter unchanged) when that passes 999.
    int raiseCounter();
    // raiseCounter for a chart of the specification, refused with a warning
    // (the counter unchanged) when the number would pass the last one that
    // specification charts may take.
    int raiseChartCounter();
    // The counter as it is, for elements numbered before the raise; -1 with
    // a warning when it passes 999.
    int currentNumber();
    void raiseCounterTo(int n);
    void bumpCounter();
    void selectAfterRemoval(const QString& removedKey);
    void buildMenus();
    // A pop-up menu item: runs the command and records its name.
    void record(const char* command) { m_lastCommand = QLatin1String(command); }
    // Opens the object dialog on an object or class and renames its node.
    void editAppObject(const std::shared_ptr<IAppObject>& object);
    std::shared_ptr<repInternalObject> selectedIntObject() const;
    // Shows the chart's window as the current chart.
    void openChart(const std::shared_ptr<repLSC>& lsc);
    // Closes the windows of deleted charts and lets go of them as current
    // and highlighted chart.
    void forgetCharts(const QStringList& chartIds);
    void addLSCNode(const QString& useCaseKey, const repLSC& lsc);

    QPointer<QTreeWidget> m_tree; // not owned; the main window's tree
    QHash<QString, QTreeWidgetItem*> m_nodes;
    QString m_selectedKey;
    qint16 m_counter = 1;
    QString m_lastCommand;
    mutable QList<QIcon> m_images;
    QHash<int, QMenu*> m_menus; // owned
    QPointer<ExplorerTreeEvents> m_events; // a child of the tree
    std::unique_ptr<utlConfigHandler> m_configHandler;
    bool m_hooksInstalled = false;
};

} // namespace korrin
