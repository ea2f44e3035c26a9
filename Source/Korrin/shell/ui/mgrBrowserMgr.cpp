#include "mgrBrowserMgr.h"
#include "shell/ui/ExplorerNames.h"

#include "ExplorerTreeEvents.h"

#include "PromptService.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repFuncLib.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repType.h"
#include "application/ui/dlgAppObject.h"
#include "application/ui/dlgImpFunc.h"
#include "application/ui/dlgType.h"
#include "model/repRepository.h"
#include "model/repLSC.h"
#include "model/repSpecification.h"
#include "model/repUseCase.h"
#include "model/utlAddSpecHandler.h"
#include "application/utlConfigHandler.h"
#include "application/repConfiguration.h"
#include "diagram/mgrObjectMapMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "core/IChartSeam.h"
#include "MainModule.h"
#include "frmMain.h"
#include "core/ui/KorrinIcons.h"
#include "clsMainCommands.h"

#include <QMenu>

namespace korrin {

namespace {


const QString kApplication = QStringLiteral("Application");
const QString kClasses = QStringLiteral("Classes");
const QString kGuiObjects = QStringLiteral("GUI Objects");
const QString kIntObjects = QStringLiteral("Internal Objects");
const QString kTypes = QStringLiteral("Types");
const QString kFuncLibs = QStringLiteral("Function Libraries");
const QString kSpecification = QStringLiteral("Specification");

const QString kTagClass = QStringLiteral("Class");
const QString kTagGuiObject = QStringLiteral("GUI Object");
const QString kTagIntObject = QStringLiteral("Internal Object");
const QString kTagFuncLib = QStringLiteral("Func Lib");
const QString kTagType = QStringLiteral("Type");
const QString kTagHLSC = QStringLiteral("HLSC");

std::shared_ptr<repApplication> application()
{
    return Singletons::Get<repRepository>().Application();
}

void notifyMap()
{
    Singletons::Get<mgrObjectMapMgr>().NotifyMapUpdated();
}

} // namespace

mgrBrowserMgr::mgrBrowserMgr() = default;

mgrBrowserMgr::~mgrBrowserMgr()
{
    if (m_hooksInstalled) {
        utlAddSpecHandler::ResetHooks();
        utlConfigHandler::SetJumpStartFinished(nullptr);
    }
    // The tree may outlive the explorer: its events stop reaching it.
    delete m_events.data();
    qDeleteAll(m_menus);
}

const QList<QString>& mgrBrowserMgr::ImageKeys()
{
    static const QList<QString> keys = {
        QStringLiteral("ConnectionRule"), QStringLiteral("ScenarioRecording"), QStringLiteral("GUIObject"),
        QStringLiteral("InternalObject"), QStringLiteral("HLSC"),              QStringLiteral("InternalOperation"),
        QStringLiteral("LSC"),            QStringLiteral("UseCase"),           QStringLiteral("Application"),
        QStringLiteral("Specification"),  QStringLiteral("ImplementedFuncs"),  QStringLiteral("ImpFunc"),
        QStringLiteral("AppType"),        QStringLiteral("JumpStart"),         QStringLiteral("Class"),
        QStringLiteral("Assumption")};
    return keys;
}

QIcon mgrBrowserMgr::Image(int index) const
{
    if (m_images.isEmpty())
        for (const QString& key : ImageKeys())
            m_images.append(icons::Node(key));
    return index >= 1 && index <= m_images.size() ? m_images.at(index - 1) : QIcon();
}

void mgrBrowserMgr::InitBrowser(QTreeWidget* tree)
{
    m_tree = tree;
    m_nodes.clear();
    m_selectedKey.clear();
    if (!m_tree)
        return;
    m_tree->clear();
    m_tree->setColumnCount(1);
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setSortingEnabled(false);

    addFixed(QString(), kApplication, imgApplication, false);
    addFixed(kApplication, kClasses, imgClass, true);
    addFixed(kApplication, kGuiObjects, imgGUIObject, true);
    addFixed(kApplication, kIntObjects, imgInternalObject, true);
    addFixed(kApplication, kTypes, imgAppType, true);
    addFixed(kApplication, kFuncLibs, imgImplementedFuncs, true);
    addFixed(QString(), kSpecification, imgSpecification, false);
    addFixed(kSpecification, explorer::kUseCases, imgUseCase, true);
    addFixed(kSpecification, explorer::kJumpStarts, imgJumpStart, true);
    addFixed(kSpecification, explorer::kAssumptions, imgAssumption, true);
    addFixed(kSpecification, explorer::kScenarioRecs, imgScenarioRecording, true);

    m_counter = 1;
    m_selectedKey = kApplication;
    for (const QString& root : {kApplication, kSpecification}) {
        QTreeWidgetItem* node = Node(root);
        node->setExpanded(true);
        QFont font = node->font(0);
        font.setBold(true);
        node->setFont(0, font);
    }

    buildMenus();
    // The merge of a second specification and the jump-start window reach
    // the explorer through their hooks.
    utlAddSpecHandler::SetExplorerHooks(
        {[this] { return static_cast<int>(m_counter); },
         [this](const repSpecification& spec) { ClearSpecificationSection(spec); },
         [this](const repSpecification& spec) { LoadSpecification(spec); }});
    utlConfigHandler::SetJumpStartFinished(
        [this](const repConfiguration& configuration) { EndViewInitConfProperties(configuration); });
    m_hooksInstalled = true;
    if (!m_events || m_events->parent() != m_tree) {
        delete m_events.data();
        m_events = new ExplorerTreeEvents(m_tree, this);
    }
}

void mgrBrowserMgr::addFixed(const QString& parentKey, const QString& key, int image, bool tagged)
{
    AddNode(parentKey, key, key, image, tagged ? key : QString());
}

QTreeWidgetItem* mgrBrowserMgr::Node(const QString& key) const
{
    // The nodes went with the tree when it was destroyed.
    return m_tree ? m_nodes.value(key, nullptr) : nullptr;
}

QString mgrBrowserMgr::KeyOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kKeyRole).toString() : QString();
}

QString mgrBrowserMgr::TagOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kTagRole).toString() : QString();
}

int mgrBrowserMgr::ImageOf(const QTreeWidgetItem* node)
{
    return node ? node->data(0, kImageRole).toInt() : 0;
}

QTreeWidgetItem* mgrBrowserMgr::AddNode(const QString& parentKey, const QString& key, const QString& text, int image,
                                        const QString& tag)
{
    if (!m_tree)
        return nullptr;
    if (m_nodes.contains(key)) {
        explorer::warn(QStringLiteral("The explorer already shows an element with the ID %1; \"%2\" is not shown.")
                 .arg(key, text));
        return nullptr;
    }
    QTreeWidgetItem* parent = nullptr;
    if (!parentKey.isEmpty()) {
        parent = Node(parentKey);
        if (!parent) {
            explorer::warn(QStringLiteral("The explorer has no node %1 to hold \"%2\".").arg(parentKey, text));
            return nullptr;
        }
    }
    auto* node = new QTreeWidgetItem(QStringList{text});
    node->setData(0, kKeyRole, key);
    node->setData(0, kImageRole, image);
    node->setData(0, kTagRole, tag);
    node->setIcon(0, Image(image));
    if (parent)
        parent->addChild(node);
    else
        m_tree->addTopLevelItem(node);
    m_nodes.insert(key, node);
    return node;
}

void mgrBrowserMgr::RemoveNode(const QString& key)
{
    QTreeWidgetItem* node = Node(key);
    if (!node)
        return;
    // Forget the node and every node under it.
    QList<QTreeWidgetItem*> pending{node};
    while (!pending.isEmpty()) {
        QTreeWidgetItem* item = pending.takeLast();
        m_nodes.remove(KeyOf(item));
        for (int i = 0; i < item->childCount(); ++i)
            pending.append(item->child(i));
    }
    delete node;
}

bool mgrBrowserMgr::MoveNode(const QString& key, const QString& newParentKey)
{
    QTreeWidgetItem* node = Node(key);
    QTreeWidgetItem* parent = Node(newParentKey);
    if (!node || !parent || !node->parent())
        return false;
    for (QTreeWidgetItem* up = parent; up; up = up->parent())
        if (up == node)
            return false; // never under itself
    const bool expanded = node->isExpanded();
    node->parent()->removeChild(node);
    parent->addChild(node);
    node->setExpanded(expanded);
    return true;
}

void mgrBrowserMgr::setExpanded(const QString& key, bool expanded)
{
    if (QTreeWidgetItem* node = Node(key))
        node->setExpanded(expanded);
}

QTreeWidgetItem* mgrBrowserMgr::SelectedNode() const
{
    return Node(m_selectedKey);
}

void mgrBrowserMgr::TreeNodeClick(QTreeWidgetItem* node)
{
    if (node)
        m_selectedKey = KeyOf(node);
}

void mgrBrowserMgr::setSelected(QTreeWidgetItem* node)
{
    if (node)
        m_selectedKey = KeyOf(node);
}

void mgrBrowserMgr::selectAfterRemoval(const QString& removedKey)
{
    // Called before the node goes: the explorer moves to its parent, or to
    // the application root.
    QTreeWidgetItem* node = Node(removedKey);
    QTreeWidgetItem* parent = node ? node->parent() : nullptr;
    m_selectedKey = parent ? KeyOf(parent) : kApplication;
}

void mgrBrowserMgr::bumpCounter()
{
    if (m_counter < 32767)
        ++m_counter;
}

void mgrBrowserMgr::raiseCounterTo(int n)
{
    if (n > m_counter)
        m_counter = static_cast<qint16>(qMin(n, 32767));
}

namespace {
void refuseNumber()
{
    explorer::warn(QStringLiteral("No number is free for a new element: element numbers end at %1.")
             .arg(mgrBrowserMgr::kMaxNodeNumber));
}
} // namespace

int mgrBrowserMgr::raiseCounter()
{
    if (m_counter + 1 > kMaxNodeNumber) {
        refuseNumber();
        return -1;
    }
    return ++m_counter;
}

int mgrBrowserMgr::raiseChartCounter()
{
    // Play-out numbers its live copies of charts from 701 on.
    const int last = repSpecification::kFirstRunTimeChart - 1;
    if (m_counter + 1 > last) {
        explorer::warn(QStringLiteral("The LSC cannot be added: LSC numbers above %1 are kept for the copies that "
                                      "play-out makes, and the next number would be %2.")
                           .arg(last)
                           .arg(m_counter + 1));
        return -1;
    }
    return raiseCounter();
}

int mgrBrowserMgr::currentNumber()
{
    if (m_counter > kMaxNodeNumber || m_counter < 0) {
        refuseNumber();
        return -1;
    }
    return m_counter;
}

// --- application section ---------------------------------------------------

void mgrBrowserMgr::LoadApplication(const repApplication& app)
{
    auto addCounted = [this](const QString& parent, const QString& key, const QString& text, int image,
                             const QString& tag) {
        if (QTreeWidgetItem* node = AddNode(parent, key, text, image, tag)) {
            setSelected(node);
            bumpCounter();
        }
    };
    for (int i = 1; i <= app.Classes(); ++i)
        if (const auto cls = app.Class(i))
            addCounted(kClasses, cls->ID(), cls->strName(), imgClass, kTagClass);
    for (int i = 1; i <= app.GUIObjects(); ++i)
        if (const auto obj = app.GUIObject(i))
            addCounted(kGuiObjects, obj->ID(), obj->strName(), imgGUIObject, kTagGuiObject);
    for (int i = 1; i <= app.IntObjects(); ++i)
        if (const auto obj = app.IntObject(i))
            addCounted(kIntObjects, obj->ID(), obj->strName(), imgInternalObject, kTagIntObject);
    for (int i = 1; i <= app.IntObjects(); ++i) {
        const auto obj = app.IntObject(i);
        if (!obj || !Node(obj->ID()))
            continue;
        setSelected(Node(obj->ID()));
        if (const auto owner = obj->OwnerObject())
            MoveNode(obj->ID(), owner->ID());
    }
    for (int i = 1; i <= app.FuncLibs(); ++i)
        if (const auto lib = app.FuncLib(i))
            addCounted(kFuncLibs, lib->ID(), lib->Name(), imgImplementedFuncs, kTagFuncLib);
    for (int i = 1; i <= app.AppTypes(); ++i)
        if (const auto type = app.AppType(i))
            addCounted(kTypes, type->ID(), type->Name(), imgAppType, kTagType);
    for (const QString& folder : {kIntObjects, kGuiObjects, kClasses, kFuncLibs, kTypes})
        setExpanded(folder, true);
}

void mgrBrowserMgr::ClearApplicationSection(const repApplication& app)
{
    for (int i = 1; i <= app.Classes(); ++i)
        if (const auto cls = app.Class(i))
            RemoveNode(cls->ID());
    for (int i = 1; i <= app.GUIObjects(); ++i)
        if (const auto obj = app.GUIObject(i))
            RemoveNode(obj->ID());
    for (int i = 1; i <= app.IntObjects(); ++i)
        if (const auto obj = app.IntObject(i); obj && !obj->OwnerObject())
            RemoveNode(obj->ID());
    for (int i = 1; i <= app.FuncLibs(); ++i)
        if (const auto lib = app.FuncLib(i))
            RemoveNode(lib->ID());
    for (int i = 1; i <= app.AppTypes(); ++i)
        if (const auto type = app.AppType(i))
            RemoveNode(type->ID());
    for (const QString& folder : {kIntObjects, kGuiObjects, kClasses, kFuncLibs, kTypes})
        setExpanded(folder, false);
    if (!SelectedNode())
        m_selectedKey = kApplication;
}

// --- menu codes --------------------------------------------------------------

qint16 mgrBrowserMgr::MenuKey() const
{
    return MenuKeyOf(m_selectedKey);
}

qint16 mgrBrowserMgr::MenuKeyOf(const QString& key)
{
    // The fixed keys first: "Classes" and the like are not IDs anyway, but
    // the order keeps a fixed key from ever being read as one.
    if (key == kIntObjects)
        return 3;
    if (key == kClasses)
        return 16;
    if (key == explorer::kUseCases)
        return 5;
    if (key == explorer::kJumpStarts)
        return 7;
    if (key == explorer::kAssumptions)
        return 17;
    if (key == explorer::kScenarioRecs)
        return 6;
    if (key == kApplication || key == kSpecification || key == kGuiObjects)
        return 1;
    if (key == kFuncLibs)
        return 19;
    if (key == kTypes)
        return 20;
    switch (repRepository::ElemType(key)) {
    case elem_type::kClass: return 15;
    case elem_type::kInternalObject: return 2;
    case elem_type::kGuiObject: return 8;
    case elem_type::kUseCase: return 4;
    case elem_type::kJumpStart: return 10;
    case elem_type::kAssumption: return 18;
    case elem_type::kHlscNode: return 12;
    case elem_type::kChart: return 11;
    case elem_type::kScenarioRecord: return 9;
    case elem_type::kType: return 13;
    case elem_type::kFunctionLibrary: return 14;
    default: return 0;
    }
}

// --- application commands --------------------------------------------------

std::shared_ptr<repInternalObject> mgrBrowserMgr::selectedIntObject() const
{
    if (repRepository::ElemType(m_selectedKey) != elem_type::kInternalObject)
        return nullptr;
    return application()->GetIntObjectByID(m_selectedKey);
}

void mgrBrowserMgr::newInternalObject()
{
    record("newInternalObject");
    if (!m_tree)
        return;
    const auto app = application();
    const std::shared_ptr<repInternalObject> owner = selectedIntObject();
    if (owner && owner->OwnerObject()) {
        explorer::warn(explorer::about(QStringLiteral("Sub objects may be added only to high level objects!"),
                                       QStringLiteral("Object"),
                                       owner->strName() + QStringLiteral(" (a sub-object of ")
                                           + owner->OwnerObject()->strName() + QLatin1Char(')')));
        return;
    }
    // Full lists are refused before the user fills the dialog.
    if (app->IntObjects() >= repApplication::kMaxIntObjects) {
        explorer::warn(QStringLiteral("The application holds %1 internal objects, the most it can hold.")
                 .arg(repApplication::kMaxIntObjects));
        return;
    }
    if (owner && owner->IntObjects() >= 10) {
        explorer::warn(explorer::about(QStringLiteral("An object may contain at most 10 sub-objects."),
                                       QStringLiteral("Object"), owner->strName()));
        return;
    }
    auto object = std::make_shared<repInternalObject>();
    if (!object->InitSelf(*app))
        return;
    if (!dlgAppObject::Edit(object))
        return;
    if (!app->AddIntObject(object))
        return;
    if (owner && !owner->AddIntObject(object, true)) {
        app->DeleteIntObj(*object);
        return;
    }
    QTreeWidgetItem* node =
        AddNode(owner ? owner->ID() : kIntObjects, object->ID(), object->strName(), imgInternalObject, kTagIntObject);
    if (node) {
        setSelected(node);
        if (node->parent())
            node->parent()->setExpanded(true);
    }
    notifyMap();
}

void mgrBrowserMgr::newInstancesFromClass()
{
    record("newInstancesFromClass");
    if (!m_tree)
        return;
    const auto app = application();
    const std::shared_ptr<repClass> cls = app->GetClassByID(m_selectedKey);
    if (!cls)
        return;
    const std::optional<QString> answer = Prompts::Get().InputBox(
        QStringLiteral("How many objects should be created?"), QStringLiteral("Create Class Instances"),
        QStringLiteral("1"));
    if (!answer)
        return;
    bool ok = false;
    const int count = answer->trimmed().toInt(&ok);
    if (!ok || count < -32768 || count > 32767) {
        explorer::warn(QStringLiteral("Please enter a whole number of objects."));
        return;
    }
    for (int i = 1; i <= count; ++i) {
        auto object = std::make_shared<repInternalObject>();
        if (!object->InitSelf(*app))
            return;
        object->SetstrName(cls->strName() + QString::number(i));
        object->SetClass(cls);
        object->RefreshPropertyValues();
        if (!app->AddIntObject(object))
            return; // the model is full: it warned
        if (QTreeWidgetItem* node =
                AddNode(kIntObjects, object->ID(), object->strName(), imgInternalObject, kTagIntObject))
            setSelected(node);
        notifyMap();
    }
}

void mgrBrowserMgr::NewClassFromObject()
{
    record("NewClassFromObject");
    if (!m_tree)
        return;
    if (const std::shared_ptr<IAppObject> object = application()->GetAppObjectByID(m_selectedKey))
        newClass(object);
}

void mgrBrowserMgr::newClass(const std::shared_ptr<IAppObject>& object)
{
    if (!object)
        record("newClass");
    if (!m_tree)
        return;
    const auto app = application();
    auto cls = std::make_shared<repClass>();
    if (!cls->InitSelf(*app, object.get()))
        return;
    if (!dlgAppObject::Edit(cls))
        return;
    if (!app->AddClass(cls))
        return;
    if (QTreeWidgetItem* node = AddNode(kClasses, cls->ID(), cls->strName(), imgClass, kTagClass))
        setSelected(node);
    setExpanded(kClasses, true);
}

void mgrBrowserMgr::NewType()
{
    record("NewType");
    if (!m_tree)
        return;
    const auto app = application();
    const int n = app->GetNewTypeID();
    if (n < 0)
        return;
    auto type = std::make_shared<repType>();
    type->SetID(repRepository::RepIndex(elem_type::kType, n));
    type->SetName(QStringLiteral("Type") + QString::number(n));
    type->SetIsOriginal(false);
    type->SetKind(1);
    type->SetLength(256);
    if (!app->AddAppType(type))
        return;
    QTreeWidgetItem* node = AddNode(kTypes, type->ID(), type->Name(), imgAppType, kTagType);
    setExpanded(kTypes, true);
    if (!node)
        return;
    setSelected(node);
    // Cancel of the new type's dialog creates nothing.
    if (!dlgType::Edit(type)) {
        app->DeleteType(*type);
        selectAfterRemoval(type->ID());
        RemoveNode(type->ID());
        return;
    }
    node->setText(0, type->Name());
}

void mgrBrowserMgr::NewFuncLib()
{
    record("NewFuncLib");
    if (!m_tree)
        return;
    const QString path = Prompts::Get().OpenFileName(QStringLiteral("Open Function Library"),
                                                     QStringLiteral("XML Files (*.xml)|*.xml"), QString());
    if (path.isEmpty())
        return;
    auto library = std::make_shared<repFuncLib>();
    bool success = false;
    library->LoadLibFromFile(path, success);
    if (!success) {
        library->Clean();
        return;
    }
    const auto app = application();
    if (!app->AddFuncLib(library)) {
        library->Clean();
        return;
    }
    AddNode(kFuncLibs, library->ID(), library->Name(), imgImplementedFuncs, kTagFuncLib);
    setExpanded(kFuncLibs, true);
}

void mgrBrowserMgr::UnloadFuncLib()
{
    record("UnloadFuncLib");
    if (!m_tree)
        return;
    const auto app = application();
    const std::shared_ptr<repFuncLib> library = app->GetFuncLibByID(m_selectedKey);
    if (!library)
        return;
    if (!explorer::confirm(explorer::about(QStringLiteral("Are you sure you want to unload this function library?"), QStringLiteral("Function library"), library->Name())))
        return;
    const QString key = m_selectedKey;
    app->DeleteFuncLib(*library);
    selectAfterRemoval(key);
    RemoveNode(key);
}

void mgrBrowserMgr::DeleteIntObject()
{
    record("DeleteIntObject");
    if (!m_tree)
        return;
    const std::shared_ptr<repInternalObject> object = selectedIntObject();
    if (!object)
        return;
    if (!explorer::confirm(explorer::about(QStringLiteral("Are you sure you want to delete this object?"), QStringLiteral("Object"), object->strName())))
        return;
    if (!application()->DeleteIntObj(*object))
        return;
    const QString key = object->ID();
    selectAfterRemoval(key);
    RemoveNode(key);
    notifyMap();
}

void mgrBrowserMgr::DeleteType()
{
    record("DeleteType");
    if (!m_tree)
        return;
    const auto app = application();
    if (repRepository::ElemType(m_selectedKey) != elem_type::kType)
        return;
    const std::shared_ptr<repType> type = app->GetAppTypeByID(m_selectedKey);
    if (!type || type->ID() != m_selectedKey)
        return;
    if (type->IsOriginal()) {
        explorer::warn(explorer::about(QStringLiteral("Types from the GUI application cannot be deleted!"),
                                       QStringLiteral("Type"), type->Name()));
        return;
    }
    // Deleting a type still in use would leave its users naming a type the
    // model no longer holds.
    if (const QStringList users = app->TypeUsers(*type); !users.isEmpty()) {
        QString text = QStringLiteral("Type %1 is used by the following:").arg(type->Name()) + explorer::kLineBreak;
        for (const QString& user : users)
            text += user + explorer::kLineBreak;
        text += explorer::kLineBreak + QStringLiteral("Type cannot be deleted!");
        explorer::warn(text);
        return;
    }
    if (!explorer::confirm(explorer::about(QStringLiteral("Make sure that this type is not used anywhere!")
                                               + explorer::kLineBreak
                                               + QStringLiteral("Are you sure you want to delete this type?"),
                                           QStringLiteral("Type"), type->Name())))
        return;
    const QString key = type->ID();
    app->DeleteType(*type);
    selectAfterRemoval(key);
    RemoveNode(key);
}

void mgrBrowserMgr::DeleteClass()
{
    record("DeleteClass");
    if (!m_tree)
        return;
    const auto app = application();
    const std::shared_ptr<repClass> cls = app->GetClassByID(m_selectedKey);
    if (!cls)
        return;
    if (!explorer::confirm(explorer::about(QStringLiteral("Are you sure you want to delete this class?"), QStringLiteral("Class"), cls->strName())))
        return;
    QStringList users;
    auto belongs = [&cls](const IAppObject& object) {
        const std::shared_ptr<repClass> own = object.Class();
        return own && own->ID() == cls->ID();
    };
    for (int i = 1; i <= app->IntObjects(); ++i)
        if (const auto obj = app->IntObject(i); obj && belongs(*obj))
            users << obj->strName();
    for (int i = 1; i <= app->GUIObjects(); ++i)
        if (const auto obj = app->GUIObject(i); obj && belongs(*obj))
            users << obj->strName();
    if (!users.isEmpty()) {
        QString text = QStringLiteral("Class is associated with the following objects:") + explorer::kLineBreak;
        for (const QString& name : users)
            text += name + explorer::kLineBreak;
        text += explorer::kLineBreak + QStringLiteral("Class cannot be deleted!");
        explorer::warn(text);
        return;
    }
    const QString key = cls->ID();
    app->DeleteClass(*cls);
    selectAfterRemoval(key);
    RemoveNode(key);
}

void mgrBrowserMgr::ViewObjectProperties()
{
    record("ViewObjectProperties");
    if (!m_tree)
        return;
    editAppObject(application()->GetAppObjectByID(m_selectedKey));
}

void mgrBrowserMgr::ViewClassProperties()
{
    record("ViewClassProperties");
    if (!m_tree)
        return;
    editAppObject(application()->GetClassByID(m_selectedKey));
}

void mgrBrowserMgr::editAppObject(const std::shared_ptr<IAppObject>& object)
{
    if (!object)
        return;
    dlgAppObject::Edit(object);
    if (QTreeWidgetItem* node = Node(object->ID()))
        node->setText(0, object->strName());
}

void mgrBrowserMgr::ViewTypeProperties()
{
    record("ViewTypeProperties");
    if (!m_tree)
        return;
    if (repRepository::ElemType(m_selectedKey) != elem_type::kType)
        return;
    const std::shared_ptr<repType> type = application()->GetAppTypeByID(m_selectedKey);
    if (!type || type->ID() != m_selectedKey)
        return;
    dlgType::Edit(type);
    if (QTreeWidgetItem* node = Node(type->ID()))
        node->setText(0, type->Name());
}

void mgrBrowserMgr::ViewImpFuncProperties()
{
    record("ViewImpFuncProperties");
    if (!m_tree)
        return;
    if (const std::shared_ptr<repFuncLib> library = application()->GetFuncLibByID(m_selectedKey))
        dlgImpFunc::Show(library);
}

// --- node-only specification commands ----------------------------------------

void mgrBrowserMgr::newScenarioRec()
{
    record("newScenarioRec");
    if (!m_tree)
        return;
    const int n = currentNumber();
    if (n < 0)
        return;
    if (!AddNode(explorer::kScenarioRecs, repRepository::RepIndex(elem_type::kScenarioRecord, n),
                 QStringLiteral("ScenarioRec") + QString::number(n), imgScenarioRecording, explorer::kTagScenarioRec))
        return;
    bumpCounter();
    setExpanded(explorer::kScenarioRecs, true);
}

void mgrBrowserMgr::NewHLSC()
{
    record("NewHLSC");
    if (!m_tree)
        return;
    QTreeWidgetItem* useCase = SelectedNode();
    if (!useCase || repRepository::ElemType(m_selectedKey) != elem_type::kUseCase)
        return;
    const int n = currentNumber();
    if (n < 0)
        return;
    if (!AddNode(m_selectedKey, repRepository::RepIndex(elem_type::kHlscNode, n),
                 QStringLiteral("HLSC") + QString::number(n), imgHLSC, kTagHLSC))
        return;
    useCase->setExpanded(true);
    bumpCounter();
}

void mgrBrowserMgr::ViewNodeProperties()
{
    record("ViewNodeProperties");
    if (!m_tree)
        return;
    const QString tag = TagOf(SelectedNode());
    if (tag == kTagIntObject)
        ViewObjectProperties();
    else if (tag == explorer::kTagUseCase)
        ViewUseCaseProperties();
    else if (tag == explorer::kTagLSC)
        ViewLSCProperties();
}

// --- tree events ----------------------------------------------------------------

bool mgrBrowserMgr::DropNode(const QString& draggedKey, QTreeWidgetItem* target)
{
    if (!target || !Node(draggedKey))
        return false;
    const QString targetKey = KeyOf(target);
    const int draggedKind = repRepository::ElemType(draggedKey);
    const int targetKind = repRepository::ElemType(targetKey);
    const auto app = application();

    if (draggedKind == elem_type::kChart && targetKind == elem_type::kUseCase) {
        const std::shared_ptr<repSpecification> spec = Singletons::Get<repRepository>().Specification();
        const std::shared_ptr<repLSC> lsc = spec->GetLSCByID(draggedKey);
        QTreeWidgetItem* dragged = Node(draggedKey);
        const std::shared_ptr<repUseCase> from = spec->GetUseCaseByID(KeyOf(dragged->parent()));
        const std::shared_ptr<repUseCase> to = spec->GetUseCaseByID(targetKey);
        if (!lsc || !from || !to)
            return false;
        if (from != to && to->LSCs() >= repUseCase::kMaxLSCs) {
            explorer::warn(QStringLiteral("The use case holds %1 LSCs, the most it can hold.").arg(repUseCase::kMaxLSCs));
            return false;
        }
        from->DeleteLSC(*lsc, false);
        to->AddLSC(lsc);
        MoveNode(draggedKey, targetKey);
        return true;
    }
    if (draggedKind == elem_type::kInternalObject
        && (targetKind == elem_type::kInternalObject || targetKey == kIntObjects)) {
        const std::shared_ptr<repInternalObject> object = app->GetIntObjectByID(draggedKey);
        if (!object)
            return false;
        if (targetKind == elem_type::kInternalObject) {
            const std::shared_ptr<repInternalObject> newOwner = app->GetIntObjectByID(targetKey);
            if (!newOwner)
                return false;
            // An object never becomes its own owner, directly or through one
            // of its sub-objects.
            for (auto up = newOwner; up; up = up->OwnerObject())
                if (up->ID() == object->ID())
                    return false;
            const std::shared_ptr<repInternalObject> oldOwner = object->OwnerObject();
            if (oldOwner)
                oldOwner->DeleteIntObj(*object);
            if (!newOwner->AddIntObject(object, true)) {
                if (oldOwner)
                    oldOwner->AddIntObject(object, false); // back where it was
                return false;
            }
            object->SetOwnerObject(newOwner);
        } else {
            if (const std::shared_ptr<repInternalObject> oldOwner = object->OwnerObject())
                oldOwner->DeleteIntObj(*object);
            object->SetOwnerObject(nullptr);
            object->SetOwnerID(QString());
        }
        MoveNode(draggedKey, targetKey);
        notifyMap();
        return true;
    }
    return false;
}

void mgrBrowserMgr::DoubleClick(QTreeWidgetItem* node)
{
    if (!node)
        return;
    const QString key = KeyOf(node);
    const std::shared_ptr<repSpecification> spec = Singletons::Get<repRepository>().Specification();
    if (const std::shared_ptr<repLSC> lsc = spec->GetLSCByID(key)) {
        openChart(lsc);
        return;
    }
    if (application()->GetAppObjectByID(key)) {
        // An instance of the object joins the current chart; nothing
        // without one.
        if (const std::shared_ptr<IChartSeam> lsc = Singletons::Get<mgrSequenceMgr>().CurrentLSC())
            lsc->AddNewInstance(key, 0);
        return;
    }
    if (spec->GetInitConfByID(key)) {
        m_selectedKey = key;
        ApplyInitConf();
    }
}

// --- pop-up menus --------------------------------------------------------------

QMenu* mgrBrowserMgr::PopupMenu(qint16 code) const
{
    return m_menus.value(code, nullptr);
}

void mgrBrowserMgr::buildMenus()
{
    if (!m_menus.isEmpty())
        return;
    struct Item {
        const char* control;
        const char* caption; // null: a separator
        void (mgrBrowserMgr::*action)();
    };
    auto menu = [this](int code, const char* control, const char* caption, std::initializer_list<Item> items) {
        auto* m = new QMenu(QLatin1String(caption));
        m->setObjectName(QLatin1String(control));
        for (const Item& item : items) {
            if (!item.caption) {
                m->addSeparator();
                continue;
            }
            QAction* action = m->addAction(QLatin1String(item.caption));
            action->setObjectName(QLatin1String(item.control));
            if (item.action) {
                auto run = item.action;
                QObject::connect(action, &QAction::triggered, m, [this, run] {
                    (this->*run)();
                    // What the command changed shows in the title.
                    if (frmMain* window = MainModule::MainWindow())
                        window->RefreshCaption();
                });
            }
        }
        // Every item gets an access key of its own within the menu.
        QList<QAction*> actions;
        QStringList captions;
        for (QAction* a : m->actions())
            if (!a->isSeparator()) {
                actions << a;
                captions << a->text();
            }
        const QList<QChar> keys = clsMainCommands::AssignAccessKeys(captions);
        for (int i = 0; i < actions.size(); ++i)
            actions.at(i)->setText(clsMainCommands::WithAccessKey(captions.at(i), keys.at(i)));
        m_menus.insert(code, m);
    };
    using B = mgrBrowserMgr;
    menu(15, "pmnuClass", "ClassMenu",
         {{"pmnuClassInstances", "Create Instances", &B::newInstancesFromClass},
          {"pmnuClassDelete", "Delete", &B::DeleteClass},
          {nullptr, nullptr, nullptr},
          {"pmnuClassProperties", "Properties", &B::ViewClassProperties}});
    menu(8, "pmnuGUIObject", "GUIObjectMenu",
         {{"pmnuGUIObjectClass", "Create Class", &B::NewClassFromObject},
          {nullptr, nullptr, nullptr},
          {"pmnuGUIObjectProperties", "Properties", &B::ViewObjectProperties}});
    menu(2, "pmnuObject", "ObjectMenu",
         {{"pmnuObjectCreateClass", "Create Class", &B::NewClassFromObject},
          {"pmnuObjectAddSubObj", "Add Sub-Object", &B::newInternalObject},
          {"pmnuObjectDelete", "Delete", &B::DeleteIntObject},
          {nullptr, nullptr, nullptr},
          {"pmnuObjectProperties", "Properties", &B::ViewObjectProperties}});
    menu(16, "pmnuClasses", "ClassesMenu", {{"pmnuAddClass", "Add Class", nullptr}});
    {
        QAction* add = m_menus.value(16)->actions().value(0);
        QObject::connect(add, &QAction::triggered, m_menus.value(16), [this] { newClass(); });
    }
    menu(3, "pmnuIntObjects", "InternalObjectsMenu",
         {{"pmnuAddIntObject", "Add Internal Object", &B::newInternalObject}});
    menu(9, "pmnuScenarioRec", "ScenarioRecMenu", {{"pmnuScenarioRecProperties", "Properties", nullptr}});
    menu(6, "pmnuScenarioRecs", "ScenarioRecsMenu", {{"pmnuAddScenarioRec", "Add Scenario Rec", &B::newScenarioRec}});
    menu(13, "pmnuType", "TypeMenu",
         {{"pmnuTypeDelete", "Delete", &B::DeleteType},
          {nullptr, nullptr, nullptr},
          {"pmnuTypeProperties", "Properties", &B::ViewTypeProperties}});
    menu(20, "pmnuTypes", "TypesMenu", {{"pmnuTypesAdd", "Add Type", &B::NewType}});
    menu(19, "pmnuFuncLibs", "FuncLibsMenu", {{"pmnuFuncLibsLoad", "Load Function Library", &B::NewFuncLib}});
    menu(7, "pmnuJSs", "JSsMenu", {{"pmnuAddJumpStart", "Add Jump Start", &B::NewInitConf}});
    menu(10, "pmnuJumpStart", "JumpStartMenu",
         {{"pmnuJumpStartApply", "Jump Start", &B::ApplyInitConf},
          {"pmnuJumpStartDelete", "Delete", &B::DeleteInitConf},
          {nullptr, nullptr, nullptr},
          {"pmnuJumpStartProperties", "Properties", &B::ViewInitConfProperties}});
    menu(17, "pmnuAssumptions", "AssumptionsMenu",
         {{"pmnuAddAssumption", "Add Default Assumption", &B::NewAssumption}});
    menu(18, "pmnuAssumption", "AssumptionMenu",
         {{"pmnuAssumptionDelete", "Delete", &B::DeleteAssumption},
          {"pmnuAssumptionProperties", "Properties", &B::ViewAssumptionProperties}});
    menu(5, "pmnuUCs", "UCsMenu", {{"pmnuAddUseCase", "Add Use Case", &B::newUseCase}});
    menu(4, "pmnuUseCase", "UseCaseMenu",
         {{"pmnuAddLSC", "Add LSC", &B::addLSCFromMenu},
          {"pmnuAddHLSC", "Add HLSC", &B::NewHLSC},
          {nullptr, nullptr, nullptr},
          {"pmnuUseCasePasteLSC", "Paste LSC", &B::PasteLSC},
          {nullptr, nullptr, nullptr},
          {"pmnuUseCaseDelete", "Delete", &B::DeleteUseCase},
          {"pmnuUseCaseProperties", "Properties", &B::ViewUseCaseProperties}});
    menu(11, "pmnuLSC", "LSCMenu",
         {{"pmnuLSCDiagram", "Open Diagram", &B::OpenLSCDiagram},
          {nullptr, nullptr, nullptr},
          {"pmnuLSCCopy", "Copy", &B::CopyLSC},
          {"pmnuLSCDelete", "Delete", &B::DeleteLSC},
          {"pmnuLSCBelgian", "Convert To Belgian", &B::ConvertLSCToBelgian},
          {nullptr, nullptr, nullptr},
          {"pmnuLSCProperties", "Properties", &B::ViewLSCProperties}});
    menu(12, "pmnuHLSC", "HLSMenu",
         {{"pmnuHLSCDiagram", "Open Diagram", &B::OpenHLSCDiagram},
          {nullptr, nullptr, nullptr},
          {"pmnuHLSCProperties", "Properties", nullptr}});
    menu(14, "pmnuImpFunc", "ImpFuncMenu",
         {{"pmnuImpFuncUnload", "Unload Library", &B::UnloadFuncLib},
          {nullptr, nullptr, nullptr},
          {"pmnuImpFuncProperties", "Properties", &B::ViewImpFuncProperties}});
}

} // namespace korrin
