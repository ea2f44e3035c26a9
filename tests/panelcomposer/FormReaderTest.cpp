// The form reader: controls of a Qt Designer form with their classes, names,
// rectangles relative to their parents (in pixels and twips) and control
// arrays, and the forms it refuses.
#include "ComposerTestSupport.h"

namespace korrin::panelcomposer::test {
namespace {

TEST(FormReader, ReadsEveryControlWithItsParentRectangleAndArray)
{
    // Read reports a refusal twice over, as a null form and as text in error, so the assertion
    // below can print the reason before anything dereferences form.
    QString error;
    const auto form = DesignForm::Read(FixtureProjectFolder() + QStringLiteral("/Dimmer.ui"), error);
    ASSERT_NE(form, nullptr) << error.toStdString();
    EXPECT_EQ(form->FormName(), "Dimmer");
    EXPECT_EQ(form->FormClass(), "QWidget");
    EXPECT_EQ(form->FormSize(), QSize(260, 190));

    // Flattening the controls into one list of strings lets a single comparison catch a missing,
    // extra, reordered or misread control.
    QStringList seen;
    // The three-string arg call fills %1 to %3 in one pass and leaves %4 for the number, so a
    // digit in a name cannot be taken for a place marker. A Parent of -1 means the control sits
    // directly on the form.
    for (const auto& c : form->Controls())
        seen << QStringLiteral("%1 %2 %3 %4").arg(c->ClassName, c->ObjectName, c->Caption()).arg(c->Parent);
    EXPECT_EQ(seen, QStringList({"QPushButton btnOn btnOn -1", "QPushButton btnOff btnOff -1",
                                 "QLabel lblLevel lblLevel -1", "QSlider sldLevel sldLevel -1",
                                 "QPushButton btnPreset_0 btnPreset(0) -1", "QPushButton btnPreset_1 btnPreset(1) -1",
                                 "QPushButton btnPreset_2 btnPreset(2) -1"}));

    // An array element is looked up by its array name and index, not by its object name
    // btnPreset_1.
    const auto preset = form->GetControlByNameAndIndex(QStringLiteral("btnPreset"), 1);
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ(preset->Rect, QRect(95, 136, 70, 32));
    // A pixel counts as 15 twips: 95 * 15 = 1425, and likewise 136 gives 2040, 70 gives 1050 and
    // 32 gives 480.
    EXPECT_EQ(preset->TwipsLeft(), 1425);
    EXPECT_EQ(preset->TwipsTop(), 2040);
    EXPECT_EQ(preset->TwipsWidth(), 1050);
    EXPECT_EQ(preset->TwipsHeight(), 480);
    // Index -1 stands for a control outside any array, so an element's object name finds nothing
    // with it, and btnOn is found with -1 but not with 0.
    EXPECT_EQ(form->GetControlByNameAndIndex(QStringLiteral("btnPreset_1"), -1), nullptr);
    EXPECT_NE(form->GetControlByNameAndIndex(QStringLiteral("btnOn"), -1), nullptr);
    EXPECT_EQ(form->GetControlByNameAndIndex(QStringLiteral("btnOn"), 0), nullptr);
}

TEST(FormReader, NestedAndLaidOutControlsKeepTheirParents)
{
    // A group box's children are relative to it; a widget in a layout has no
    // rectangle of its own; only both array properties make an element.
    const QString ui = UiText(
        QStringLiteral("<widget class=\"QGroupBox\" name=\"grp\"><property name=\"geometry\"><rect><x>20</x><y>30</y>"
                       "<width>200</width><height>100</height></rect></property>")
        + WidgetText(QStringLiteral("QCheckBox"), QStringLiteral("chk"), 5, 6, 50, 20)
        + QStringLiteral("<layout class=\"QVBoxLayout\" name=\"lay\"><item>"
                         "<widget class=\"QLabel\" name=\"lbl\"><property name=\"engName\" stdset=\"0\">"
                         "<string>Only</string></property></widget></item></layout></widget>"));
    const auto form = FormOf(ui);
    ASSERT_NE(form, nullptr);
    // The group box, check box and label make three entries; the layout makes none. The size must
    // hold before entries 1 and 2 are read.
    ASSERT_EQ(form->Controls().size(), 3u);
    const auto& chk = *form->Controls()[1];
    // Parent is a position in Controls(), so 0 is the group box.
    EXPECT_EQ(chk.Parent, 0);
    EXPECT_EQ(chk.Rect, QRect(5, 6, 50, 20));
    // 5 * 15 = 75: the group box's own x of 20 is not added in.
    EXPECT_EQ(chk.TwipsLeft(), 75);
    const auto& lbl = *form->Controls()[2];
    // The layout between them is skipped, leaving the group box as the label's parent.
    EXPECT_EQ(lbl.Parent, 0);
    EXPECT_FALSE(lbl.HasGeometry);
    EXPECT_TRUE(lbl.Rect.isEmpty());
    // With engName but no engIndex, the name "Only" is ignored and the caption falls back to the
    // object name.
    EXPECT_EQ(lbl.Caption(), "lbl");
    EXPECT_EQ(lbl.Index, -1);
}

TEST(FormReader, RefusesWhatIsNoFormOrCannotBeBound)
{
    const struct {
        QString text;
        const char* reason;
    } cases[] = {
        {QStringLiteral("<Application/>"), "not a Qt Designer form"},
        {QStringLiteral("<ui version=\"4.0\"/>"), "holds no widget"},
        {UiText(QStringLiteral("<widget class=\"QLabel\" name=\"a\"><property name=\"geometry\"><rect><x>1</x>"
                               "<y>x</y><width>5</width><height>5</height></rect></property></widget>")),
         "\"a\" has a geometry"},
        {UiText(WidgetText(QStringLiteral("QLabel"), QStringLiteral("b"), 0, 0, -5, 5)), "\"b\" has a geometry"},
        {UiText(WidgetText(QStringLiteral("QLabel"), QStringLiteral("c"), 200000, 0, 5, 5)), "\"c\" has a geometry"},
        {UiText(WidgetText(QStringLiteral("QLabel"), QStringLiteral("d"), 0, 0, 5, 5, QStringLiteral("arr"), -1)),
         "\"d\" has the engIndex \"-1\""},
        {UiText(WidgetText(QStringLiteral("QLabel"), QStringLiteral("e"), 0, 0, 5, 5, QStringLiteral("arr"), 40000)),
         "\"e\" has the engIndex \"40000\""},
    };
    for (const auto& c : cases) {
        // A fresh string for each case keeps an earlier refusal's text from satisfying this one.
        QString error;
        EXPECT_EQ(DesignForm::FromDocument(Document(c.text), error), nullptr) << c.reason;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << error.toStdString();
    }

    QString error;
    EXPECT_EQ(DesignForm::Read(DataFile(QStringLiteral("no-such-form.ui")), error), nullptr);
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace korrin::panelcomposer::test
