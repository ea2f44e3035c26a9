// The function-library dialog, driven through its list and button.
#include "EditorTestSupport.h"

#include "XmlUtil.h"
#include "application/repFuncLib.h"
#include "application/repImpFunc.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/dlgImpFunc.h"

#include <QLabel>
#include <QListWidget>
#include <QTextEdit>

namespace korrin::test {
namespace {

// Builds function libraries from XML text, loads them against the application model and hands them
// to the dialog. The tests then read the dialog's controls by name and compare them with the
// values written into the XML.
class ImpFuncDialogTest : public EditorTest {
protected:
    // The functions below name "Number" as their return and parameter type, so the type is put
    // into the model before a library is loaded.
    void SetUp() override { AddType("Number", type_kind::kString, 1); }

    // The argument is placed as it stands between the library's name and its source files; an
    // empty string gives a library with no function section at all.
    static std::shared_ptr<repFuncLib> Library(const QString& functions)
    {
        const xml::LoadResult r = xml::LoadText(
            QStringLiteral("<Function_Library><LibName>NumberKit</LibName>%1"
                           "<Source_Files><PathName>NumberKit.dll</PathName><ModuleName>clsFuncs</ModuleName>"
                           "</Source_Files></Function_Library>")
                .arg(functions));
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        auto library = std::make_shared<repFuncLib>();
        // LoadFromXML returns an error text, so an empty result means that the library was loaded.
        EXPECT_TRUE(library->LoadFromXML(r.document, App()).isEmpty());
        return library;
    }
    // The two-argument arg() fills %2 and %3 in one pass, so a percent sequence inside the name or
    // the parameters is not replaced in turn.
    static QString Function(int id, const QString& name, const QString& params)
    {
        return QStringLiteral("<Implemented_Function><ID>%1</ID><Name>%2</Name><Description>About %2</Description>"
                              "<ReturnType>Number</ReturnType><Params>%3</Params></Implemented_Function>")
            .arg(id)
            .arg(name, params);
    }
    static QString Param(const QString& name)
    {
        return QStringLiteral("<Param><ParamName>%1</ParamName><ParamType>Number</ParamType></Param>").arg(name);
    }
};

TEST_F(ImpFuncDialogTest, ListsFunctionsAndShowsTheChosenOne)
{
    // The IDs 3 and 7 differ from the list rows 0 and 1, so a dialog that showed the row in place
    // of the ID would fail the checks.
    const auto library = Library(QStringLiteral("<Implemented_Functions>%1%2</Implemented_Functions>")
                                     .arg(Function(3, "Add", Param("x") + Param("y")), Function(7, "Pi", QString())));
    dlgImpFunc dialog;
    dialog.SetFuncLib(library);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Functions Library");
    auto* list = Child<QListWidget>(dialog, "lstFunc");
    EXPECT_EQ(list->toolTip(), "Click a function to view its information");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), "Pi");
    // The first function is chosen as soon as the window is shown, so its details can be read
    // without a click.
    EXPECT_EQ(list->currentRow(), 0);

    auto* name = Child<QLabel>(dialog, "lblFnc");
    auto* signature = Child<QLabel>(dialog, "lblParams");
    EXPECT_EQ(name->text(), "Add");
    EXPECT_TRUE(name->font().bold());
    EXPECT_EQ(signature->text(), "(x:Number, y:Number) returns Number");
    EXPECT_GT(signature->x(), name->geometry().right());
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtID")->text(), "3");
    EXPECT_FALSE(Child<QLineEdit>(dialog, "txtID")->isEnabled());
    EXPECT_EQ(Child<QTextEdit>(dialog, "rtbDesc")->toPlainText(), "About Add");

    // Item rectangles are given in viewport coordinates, so the click goes to the viewport and not
    // to the list widget itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(name->text(), "Pi");
    EXPECT_EQ(signature->text(), "() returns Number");
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtID")->text(), "7");

    Click(dialog, "cmdOK");
    EXPECT_FALSE(dialog.isVisible());
    // Closing makes the dialog let go of the library; the test's own pointer still holds it.
    EXPECT_EQ(dialog.FuncLib(), nullptr);
    EXPECT_TRUE(prompts->Records().empty());
}

TEST_F(ImpFuncDialogTest, LibraryWithoutFunctionsShowsEmptyFields)
{
    const auto library = Library(QString());
    // The checks sit inside the handler and would be skipped without notice if no dialog ran, so
    // the flag is tested at the end.
    bool ran = false;
    DialogRunner::HandlerScope scope([&](QDialog& d) {
        ran = true;
        EXPECT_EQ(Child<QListWidget>(d, "lstFunc")->count(), 0);
        EXPECT_TRUE(Child<QLabel>(d, "lblFnc")->text().isEmpty());
        EXPECT_TRUE(Child<QLabel>(d, "lblParams")->text().isEmpty());
        EXPECT_TRUE(Child<QLineEdit>(d, "txtID")->text().isEmpty());
        Click(d, "cmdOK");
    });
    dlgImpFunc::Show(library);
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace korrin::test
