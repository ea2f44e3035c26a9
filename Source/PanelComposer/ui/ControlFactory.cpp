/*
 * Turns the class names found in a form into live widgets by means of one table of constructor
 * functions. The table is built on first use and then only read, and both Knows and Create look
 * names up in it. PropertyNames and IsButton answer questions about a class by creating a
 * temporary widget through Create and inspecting it, so they cover the same classes. Since they
 * build real widgets, a QApplication must exist before they are called.
 */
#include "PanelComposer/ui/ControlFactory.h"

#include "ctlLight.h"
#include "ctlSwitch2.h"
#include "ctlSwitch3.h"
#include "ctlTank.h"
#include "ctlTap.h"
#include "ctlThermometer.h"
#include "Phone.h"
#include "UserControl1.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QDateTimeEdit>
#include <QDial>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <functional>
#include <map>
#include <memory>

namespace korrin::panelcomposer::ControlFactory {

namespace {

using Maker = std::function<QWidget*(QWidget*)>;

// W needs a constructor that accepts a parent widget alone. Whatever that constructor chooses
// stands until the caller changes it: QSlider and QScrollBar, for example, start out vertical.
template <class W>
Maker maker()
{
    return [](QWidget* parent) { return new W(parent); };
}

// Lookup is by exact, case-sensitive name. A widget class added here becomes available to all four
// public functions at once.
const std::map<QString, Maker>& makers()
{
    static const std::map<QString, Maker> table = [] {
        std::map<QString, Maker> m{
            {QStringLiteral("QWidget"), maker<QWidget>()},
            {QStringLiteral("QFrame"), maker<QFrame>()},
            {QStringLiteral("QGroupBox"), maker<QGroupBox>()},
            {QStringLiteral("QLabel"), maker<QLabel>()},
            {QStringLiteral("QPushButton"), maker<QPushButton>()},
            {QStringLiteral("QToolButton"), maker<QToolButton>()},
            {QStringLiteral("QRadioButton"), maker<QRadioButton>()},
            {QStringLiteral("QCheckBox"), maker<QCheckBox>()},
            {QStringLiteral("QCommandLinkButton"), maker<QCommandLinkButton>()},
            {QStringLiteral("QLineEdit"), maker<QLineEdit>()},
            {QStringLiteral("QTextEdit"), maker<QTextEdit>()},
            {QStringLiteral("QPlainTextEdit"), maker<QPlainTextEdit>()},
            {QStringLiteral("QSpinBox"), maker<QSpinBox>()},
            {QStringLiteral("QDoubleSpinBox"), maker<QDoubleSpinBox>()},
            {QStringLiteral("QDateEdit"), maker<QDateEdit>()},
            {QStringLiteral("QTimeEdit"), maker<QTimeEdit>()},
            {QStringLiteral("QDateTimeEdit"), maker<QDateTimeEdit>()},
            {QStringLiteral("QKeySequenceEdit"), maker<QKeySequenceEdit>()},
            {QStringLiteral("QComboBox"), maker<QComboBox>()},
            {QStringLiteral("QFontComboBox"), maker<QFontComboBox>()},
            {QStringLiteral("QSlider"), maker<QSlider>()},
            {QStringLiteral("QScrollBar"), maker<QScrollBar>()},
            {QStringLiteral("QDial"), maker<QDial>()},
            {QStringLiteral("QProgressBar"), maker<QProgressBar>()},
            {QStringLiteral("QLCDNumber"), maker<QLCDNumber>()},
            {QStringLiteral("QCalendarWidget"), maker<QCalendarWidget>()},
            {QStringLiteral("QListWidget"), maker<QListWidget>()},
            {QStringLiteral("QTreeWidget"), maker<QTreeWidget>()},
            {QStringLiteral("QTableWidget"), maker<QTableWidget>()},
        };
        // The panel controls, by their class name alone and with their
        // namespace, as a form may name either.
        const struct {
            const char* ns;
            const char* name;
            Maker make;
        } controls[] = {
            {"twowaytoggle", "ctlSwitch2", maker<twowaytoggle::ctlSwitch2>()},
            {"threewaytoggle", "ctlSwitch3", maker<threewaytoggle::ctlSwitch3>()},
            {"lampglyph", "ctlLight", maker<lampglyph::ctlLight>()},
            {"entrybox", "UserControl1", maker<entrybox::UserControl1>()},
            {"faucetglyph", "ctlTap", maker<faucetglyph::ctlTap>()},
            {"vesselgauge", "ctlTank", maker<vesselgauge::ctlTank>()},
            {"heatgauge", "ctlThermometer", maker<heatgauge::ctlThermometer>()},
            {"handsetpad", "Phone", maker<handsetpad::Phone>()},
        };
        // Each control gets two keys with the same maker: ctlTank, for example, is entered as
        // "ctlTank" and as "vesselgauge::ctlTank". emplace keeps an entry that is already there,
        // so a control whose plain name equals a listed key would not replace it.
        for (const auto& c : controls) {
            m.emplace(QLatin1String(c.name), c.make);
            m.emplace(QLatin1String(c.ns) + QStringLiteral("::") + QLatin1String(c.name), c.make);
        }
        return m;
    }();
    return table;
}

} // namespace

bool Knows(const QString& className)
{
    return makers().count(className) > 0;
}

// With a null parent the new widget belongs to the caller, who must delete it; the two functions
// below hold it in a unique_ptr for that reason.
QWidget* Create(const QString& className, QWidget* parent)
{
    const auto it = makers().find(className);
    return it == makers().end() ? nullptr : it->second(parent);
}

// The instance is needed because the table holds only makers, not meta-objects. It is never shown
// and is deleted on return.
QStringList PropertyNames(const QString& className)
{
    const std::unique_ptr<QWidget> instance(Create(className, nullptr));
    if (!instance)
        return {};
    QStringList names;
    const QMetaObject* meta = instance->metaObject();
    // Counting from 0 rather than from propertyOffset brings in the inherited properties, such as
    // objectName from QObject.
    for (int i = 0; i < meta->propertyCount(); ++i)
        names << QString::fromLatin1(meta->property(i).name());
    names.sort(Qt::CaseInsensitive);
    return names;
}

// The test is by inheritance from QAbstractButton, so QCommandLinkButton counts as well, while
// QGroupBox does not even though it can be checkable. For an unknown class the instance is null,
// the cast gives null, and the answer is false.
bool IsButton(const QString& className)
{
    const std::unique_ptr<QWidget> instance(Create(className, nullptr));
    return qobject_cast<QAbstractButton*>(instance.get()) != nullptr;
}

} // namespace korrin::panelcomposer::ControlFactory
