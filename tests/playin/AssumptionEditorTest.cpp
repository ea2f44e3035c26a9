// The default-assumption editor: panel changes, the section dialog, lines
// deleted and cleared, Close (and the window's close box) ending the mode.
#include "PlayInTestSupport.h"

#include "application/mgrGuiMgr.h"
#include "model/repAssumption.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "playin/clsAssumptionEditor.h"
#include "playin/clsCondSectionEdit.h"
#include "playin/ui/frmAssumption.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace korrin::test {
namespace {

// Tests an editor that collects default property values as lines such as "Lamp.State=Off". Panel
// changes reach it through the ObjectChanged signal, while menu picks open a section dialog that
// is confirmed or cancelled. While the editor is open the recorder ignores events and the chart
// does not grow; closing stores the name, calls the callback and lets recording resume.
class AssumptionEditorTest : public PlayInFixture {
protected:
    void SetUp() override
    {
        PlayInFixture::SetUp();
        // A second property on the same lamp shows that lines are matched by object and property
        // together, not by object alone.
        level = std::make_shared<repProperty>();
        level->SetID(2);
        level->SetName(QStringLiteral("Level"));
        lamp->AddProperty(level);
        assumption = std::make_shared<repAssumption>();
        assumption->SetName(QStringLiteral("Defaults"));
    }
    // Sends the signal a panel change would send. The editor takes it while it is open, the
    // recorder once it is closed.
    static void Change(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                       const QString& value)
    {
        emit Singletons::Get<mgrGuiMgr>().ObjectChanged(obj, prop, value);
    }
    std::shared_ptr<repProperty> level;
    std::shared_ptr<repAssumption> assumption;
    // Gets the assumption's name whenever the callback runs, so a second entry would reveal that
    // the mode ended twice.
    QStringList ended;
};

TEST_F(AssumptionEditorTest, SectionsFromThePanelAndTheDialog)
{
    clsAssumptionEditor editor(assumption, [this](const repAssumption& a) { ended << a.Name(); });
    EXPECT_TRUE(Env().InitConfMode());
    EXPECT_TRUE(Recorder().IgnoreEvent());

    Change(lamp, state, QStringLiteral("On"));
    Change(lamp, level, QStringLiteral("1"));
    Change(lamp, state, QStringLiteral("Off")); // replaces the first
    // Three changes leave two lines: the second State change overwrites the first and keeps its
    // place.
    EXPECT_EQ(editor.Lines(), (QStringList{"Lamp.State=Off", "Lamp.Level=1"}));
    EXPECT_EQ(lsc->Elements(), 2); // nothing recorded

    // A menu pick confirmed in the dialog is appended; a cancelled one adds
    // nothing; other kinds are ignored.
    editor.ObjectPropertySet(lamp, state, IPropertyMenuClient::kValue, QString(), nullptr, nullptr, 0);
    ASSERT_NE(editor.SectionEdit(), nullptr);
    editor.SectionEdit()->ValueText = QStringLiteral("Dim");
    ASSERT_TRUE(editor.SectionOk());
    editor.ObjectPropertySet(lamp, level, IPropertyMenuClient::kValue, QString(), nullptr, nullptr, 0);
    editor.SectionCancel();
    editor.ObjectPropertySet(lamp, nullptr, IPropertyMenuClient::kSynchronized, QString(), nullptr, nullptr, 0);
    EXPECT_EQ(editor.SectionEdit(), nullptr);
    EXPECT_EQ(editor.Lines(), (QStringList{"Lamp.State=Off", "Lamp.Level=1", "Lamp.State=Dim"}));

    // Editing a line puts it back in its place.
    ASSERT_TRUE(editor.EditLine(1));
    editor.SectionEdit()->ValueText = QStringLiteral("2");
    ASSERT_TRUE(editor.SectionOk());
    EXPECT_EQ(editor.Lines(), (QStringList{"Lamp.State=Off", "Lamp.Level=2", "Lamp.State=Dim"}));
    EXPECT_FALSE(editor.EditLine(5));

    // Lines deleted in any order go exactly; the rest keep their order.
    Change(lamp, std::make_shared<repProperty>(), QStringLiteral("x"));
    // Of four lines, 0 and 2 go and the former 1 and 3 remain. The numbers refer to the list as it
    // was before the first removal.
    editor.DeleteLines({2, 0});
    EXPECT_EQ(editor.Lines().first(), QStringLiteral("Lamp.Level=2"));
    EXPECT_EQ(editor.Lines().size(), 2);

    editor.ClearAll();
    EXPECT_TRUE(editor.Lines().isEmpty());
    editor.Close(QStringLiteral("Morning"));
    EXPECT_EQ(assumption->Name(), QStringLiteral("Morning"));
    EXPECT_EQ(assumption->Expression()->Sections(), 0);
    EXPECT_EQ(ended, QStringList{"Morning"});
    EXPECT_FALSE(Env().InitConfMode());
    // Play-in records again; the editor hears nothing more.
    Change(lamp, state, QStringLiteral("On"));
    // The chart's two starting elements plus the change just recorded.
    EXPECT_EQ(lsc->Elements(), 3);
    EXPECT_TRUE(editor.Lines().isEmpty());
    // A second Close must not run the callback again.
    editor.Close(QStringLiteral("Again"));
    EXPECT_EQ(ended.size(), 1);
}

TEST_F(AssumptionEditorTest, TheCloseBoxDoesWhatCloseDoes)
{
    // The window owns the editor and deletes itself after closing, so the test neither keeps the
    // editor nor deletes the window.
    auto* window = new frmAssumption(std::make_unique<clsAssumptionEditor>(
        assumption, [this](const repAssumption& a) { ended << a.Name(); }));
    window->show();
    Change(lamp, state, QStringLiteral("On"));
    EXPECT_EQ(window->Lines()->count(), 1);
    window->NameBox()->setText(QStringLiteral("Evening"));
    window->close(); // the frame's close box
    // Runs the window's posted deletion now, so the checks below also cover what its destruction
    // does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ended, QStringList{"Evening"});
    EXPECT_EQ(assumption->Name(), QStringLiteral("Evening"));
    EXPECT_FALSE(Env().InitConfMode());
    Change(lamp, state, QStringLiteral("Off"));
    EXPECT_EQ(lsc->Elements(), 3);
}

} // namespace
} // namespace korrin::test
