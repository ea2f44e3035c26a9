// A property's number is given once in the tool: a property deleted in the
// GUI Object dialog leaves its number to no newcomer, while the project is
// open and after its description was saved and loaded again, so that a
// chart that named the property gone never names another once the panel is
// rebuilt.
#include "ComposerProgram.h"

namespace korrin::panelcomposer::test {
namespace {

// The numbers and names in the dialog's property list: "1 Press".
QStringList listed(QDialog& d)
{
    QStringList lines;
    auto* list = Child<QListWidget>(d, QStringLiteral("lstProps"));
    for (int i = 0; i < list->count(); ++i) {
        const QStringList words = list->item(i)->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        lines << words.mid(0, 2).join(QLatin1Char(' '));
    }
    return lines;
}

// In the object's dialog, the property at that row selected, Delete and
// its question answered Yes.
void deleteRow(QDialog& d, int row, ScriptedPrompts& prompts)
{
    auto* list = Child<QListWidget>(d, QStringLiteral("lstProps"));
    list->setCurrentRow(row);
    list->item(row)->setSelected(true);
    prompts.Enqueue(MsgResult::Yes);
    Click(d, QStringLiteral("cmdDelete"));
}

TEST_F(ComposerProgramTest, ADeletedPropertysNumberIsNotGivenToTheNextPropertyBeforeOrAfterASave)
{
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    menu("OpenProject");
    expect([this](QDialog& d) {
        defineType(QStringLiteral("Button"), QStringLiteral("Enum"), [this](QDialog& t) {
            prompts->EnqueueText(QStringLiteral("Click"));
            Click(t, QStringLiteral("cmdAdd"));
        });
        Click(d, QStringLiteral("cmdAdd"));
        Click(d, QStringLiteral("cmdClose"));
    });
    menu("Types");
    const auto button = [](const char* name) {
        return property(QLatin1String(name), QStringLiteral("Button"), false, {}, {});
    };
    // btnOn: Press (1) and Glow (2).
    expect([&](QDialog& d) {
        TypeInto(d, QStringLiteral("txtName"), QStringLiteral("On"));
        TypeInto(d, QStringLiteral("txtID"), QStringLiteral("1"));
        expect(button("Press"));
        Click(d, QStringLiteral("cmdAdd"));
        expect(button("Glow"));
        Click(d, QStringLiteral("cmdAdd"));
        EXPECT_EQ(listed(d), QStringList({QStringLiteral("1 Press"), QStringLiteral("2 Glow")}));
        Click(d, QStringLiteral("OKButton"));
    });
    popupProperties(QStringLiteral("btnOn"), -1);
    // Glow deleted, Blink added: Blink takes 3.
    expect([&](QDialog& d) {
        deleteRow(d, 1, *prompts);
        expect(button("Blink"));
        Click(d, QStringLiteral("cmdAdd"));
        EXPECT_EQ(listed(d), QStringList({QStringLiteral("1 Press"), QStringLiteral("3 Blink")}));
        // Blink deleted too: the description keeps that 3 was given.
        deleteRow(d, 1, *prompts);
        Click(d, QStringLiteral("OKButton"));
    });
    popupProperties(QStringLiteral("btnOn"), -1);
    EXPECT_TRUE(dialogs->AllGiven());

    prompts->EnqueueText(path(QStringLiteral("appDimmer.xml")));
    menu("SaveXML");
    prompts->EnqueueText(path(QStringLiteral("appDimmer.xml")));
    prompts->Enqueue(MsgResult::Yes);
    menu("LoadXML");
    expect([&](QDialog& d) {
        EXPECT_EQ(listed(d), QStringList{QStringLiteral("1 Press")});
        expect(button("Dim"));
        Click(d, QStringLiteral("cmdAdd"));
        EXPECT_EQ(listed(d), QStringList({QStringLiteral("1 Press"), QStringLiteral("4 Dim")}));
        Click(d, QStringLiteral("OKButton"));
    });
    popupProperties(QStringLiteral("btnOn"), -1);
    EXPECT_TRUE(dialogs->AllGiven());
}

} // namespace
} // namespace korrin::panelcomposer::test
