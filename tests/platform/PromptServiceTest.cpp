/*
 * Checks the prompts the program puts to its user, once with scripted answers and once with real
 * Qt dialogs. In the scripted tests a PromptScope is set up and its answers are queued before the
 * calls that use them; the prompts made through Prompts then take the answers in order and leave
 * records to compare. The QtPrompts tests open modal dialogs that block the caller, so a zero
 * timer is started first and plays the user from inside the dialog's event loop. The conversion of
 * file filters is checked by direct calls.
 */
#include "InternalError.h"
#include "PromptService.h"
#include "QtPrompts.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>

using namespace korrin;

TEST(PromptService, ScriptedAnswersFromItsQueueAndRecordsEachPrompt)
{
    test::PromptScope prompts;
    // The answers are used up in this order by the four calls below: No makes Question return
    // false, the first text goes to the input box, the cancel gives the second one no value, and
    // the last text serves as a file name. EnqueueText thus feeds input boxes and file dialogs
    // alike.
    prompts->Enqueue(MsgResult::No);
    prompts->EnqueueText("typed");
    prompts->EnqueueCancel();
    prompts->EnqueueText("/tmp/spec.xml");

    EXPECT_FALSE(Prompts::Question("Save changes?", "Korrin"));
    EXPECT_EQ(Prompts::Get().InputBox("Name:", "Add LSC", "LSC 1"), std::optional<QString>("typed"));
    EXPECT_EQ(Prompts::Get().InputBox("Name:", "Add LSC", "LSC 2"), std::nullopt);
    EXPECT_EQ(Prompts::Get().OpenFileName("Open", "XML Files (*.xml)|*.xml", ""), "/tmp/spec.xml");

    ASSERT_EQ(prompts->Records().size(), 4u);
    const PromptRecord& q = prompts->Records()[0];
    EXPECT_EQ(q.kind, PromptRecord::Kind::MessageBox);
    EXPECT_EQ(q.text, "Save changes?");
    EXPECT_EQ(q.buttons, MsgButtons::YesNo);
    EXPECT_EQ(q.icon, MsgIcon::Question);
    // The extra field depends on the kind of prompt: an input box records its default text there,
    // a file dialog its filter.
    EXPECT_EQ(prompts->Records()[1].extra, "LSC 1");
    EXPECT_EQ(prompts->Records()[3].kind, PromptRecord::Kind::OpenFile);
    EXPECT_EQ(prompts->Records()[3].extra, "XML Files (*.xml)|*.xml");
    EXPECT_EQ(prompts->PendingAnswers(), 0u);
}

TEST(PromptService, EmptyQueueTakesTheFirstButtonAndCancelsDialogs)
{
    test::PromptScope prompts;
    EXPECT_EQ(Prompts::Get().MessageBox("m", MsgButtons::OkCancel, MsgIcon::None, "t"), MsgResult::Ok);
    EXPECT_EQ(Prompts::Get().MessageBox("m", MsgButtons::YesNoCancel, MsgIcon::None, "t"), MsgResult::Yes);
    // A cancelled input box returns no value, which differs from an empty text the user confirmed;
    // a cancelled file dialog returns an empty name.
    EXPECT_EQ(Prompts::Get().InputBox("p", "t", "d"), std::nullopt);
    EXPECT_EQ(Prompts::Get().SaveFileName("t", "", ""), QString());
    // A text answer is not taken by a message box: it waits for a dialog.
    prompts->EnqueueText("x");
    EXPECT_EQ(Prompts::Get().MessageBox("m", MsgButtons::YesNo, MsgIcon::None, "t"), MsgResult::Yes);
    EXPECT_EQ(Prompts::Get().InputBox("p", "t", "d"), std::optional<QString>("x"));
}

TEST(PromptService, ScriptedChoiceOfSeveralFilesTakesAListATextOrACancel)
{
    test::PromptScope prompts;
    prompts->EnqueueFiles({"/p/a.xml", "/p/b.xml"});
    prompts->EnqueueText("/p/one.xml");
    prompts->EnqueueCancel();
    prompts->Enqueue(MsgResult::No);

    EXPECT_EQ(Prompts::Get().OpenFileNames("Load", "XML Files (*.xml)|*.xml", "/p"),
              QStringList({"/p/a.xml", "/p/b.xml"}));
    // A single queued text becomes a list of one file.
    EXPECT_EQ(Prompts::Get().OpenFileNames("Load", "", ""), QStringList{"/p/one.xml"});
    EXPECT_TRUE(Prompts::Get().OpenFileNames("Load", "", "").isEmpty());
    // A queued button is left for the message box it is meant for.
    EXPECT_TRUE(Prompts::Get().OpenFileNames("Load", "", "").isEmpty());
    // Four answers were queued and three used: the No is still waiting. The fourth call is
    // recorded all the same, hence four records below.
    EXPECT_EQ(prompts->PendingAnswers(), 1u);

    ASSERT_EQ(prompts->Records().size(), 4u);
    EXPECT_EQ(prompts->Records()[0].kind, PromptRecord::Kind::OpenFiles);
    EXPECT_EQ(prompts->Records()[0].title, "Load");
    // For file dialogs the text field holds the starting folder.
    EXPECT_EQ(prompts->Records()[0].text, "/p");
    EXPECT_EQ(prompts->Records()[0].extra, "XML Files (*.xml)|*.xml");
}

TEST(PromptService, InternalErrorShowsTheFixedTitleAndText)
{
    test::PromptScope prompts;
    ReportInternalError("AddElement", "repLSC", "Display order out of range");
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().title, "Program Internal Error");
    EXPECT_EQ(prompts->Last().text,
              "Program Error at function AddElement in file repLSC\nDisplay order out of range");
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
}

TEST(PromptService, FileFiltersConvertToQtForm)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // The input is pairs of label and patterns split by a bar, with semicolons between patterns.
    // Qt wants the patterns in brackets after the label, blanks between them and two semicolons
    // between filters. A bracket already in the label gives way to the real patterns, so (*.txt)
    // with *.txt;*.xml becomes (*.txt *.xml), and a label without one gets it added.
    const Case cases[] = {
        {"XML Files (*.xml)|*.xml", "XML Files (*.xml)"},
        {"Workspace (*.ews)|*.ews|All Files (*.*)|*.*", "Workspace (*.ews);;All Files (*.*)"},
        {"Plug-ins|*.so", "Plug-ins (*.so)"},
        {"Text and XML (*.txt)|*.txt;*.xml", "Text and XML (*.txt *.xml)"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtFileFilter(c.in), c.out) << c.in;
}

TEST(PromptService, ASaveDialogGivesATypedNameTheFiltersSuffixBeforeCheckingIt)
{
    struct Case {
        const char* filter;
        const char* suffix;
    };
    // The first pattern that names a real suffix wins: *.* is passed over, so the second row gives
    // ews, and *.txt;*.xml gives txt. Without such a pattern the suffix is empty.
    const Case cases[] = {
        {"XML Files (*.xml)|*.xml", "xml"},
        {"All Files (*.*)|*.*|Workspace (*.ews)|*.ews", "ews"},
        {"Text and XML (*.txt)|*.txt;*.xml", "txt"},
        {"All Files (*.*)|*.*", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultSuffixOf(QLatin1String(c.filter)), QLatin1String(c.suffix)) << c.filter;

    // "run1" typed where run1.xml exists: the dialog asks before replacing
    // it, and No keeps the dialog open; it is then cancelled.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString existing = temp.filePath(QStringLiteral("run1.xml"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Run/>");
    file.close();
    QtPrompts prompts;
    QString asked;
    // Queued before SaveFileName is called, because that call does not return until the dialog is
    // closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->defaultSuffix(), QStringLiteral("xml"));
        // Queued before accept() for the same reason: accept() opens the question about replacing
        // the file and waits there, so its answer must already be on the way.
        QTimer::singleShot(0, [&, dialog] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = box->text();
                box->button(QMessageBox::No)->click();
            }
            // Runs once the No has been handled and closes the save dialog, which the refusal left
            // open. With the dialog as its context the call is dropped if the dialog is already
            // gone.
            QTimer::singleShot(0, dialog, &QDialog::reject);
        });
        dialog->selectFile(temp.filePath(QStringLiteral("run1")));
        // QFileDialog makes accept() protected; through the QDialog base it can be called, and
        // being virtual it still runs the file dialog's own checks.
        static_cast<QDialog*>(dialog)->accept(); // as the Save button does
    });
    EXPECT_TRUE(prompts.SaveFileName(QStringLiteral("Save As"), QStringLiteral("Run files (*.xml)|*.xml"), temp.path())
                    .isEmpty());
    // The question names run1.xml although run1 was typed, which shows that the suffix was added
    // before the check for an existing file.
    EXPECT_TRUE(asked.contains(QStringLiteral("run1.xml"))) << asked.toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("<Run/>"));
}

TEST(PromptService, QtImplementationShowsARealMessageBox)
{
    // Answer the modal box from the event loop, as a user would.
    QtPrompts prompts;
    QString seenTitle;
    QString seenText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenTitle = box->windowTitle();
        seenText = box->text();
        // The click ends the box's event loop, and MessageBox then returns No to the waiting test.
        // Title and text are copied out beforehand, as the box is gone by the time they are
        // compared.
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(prompts.MessageBox("Close the charts?", MsgButtons::YesNo, MsgIcon::Question, "Play-Out"),
              MsgResult::No);
    EXPECT_EQ(seenTitle, "Play-Out");
    EXPECT_EQ(seenText, "Close the charts?");

    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The default text must already be in the field; it is then replaced, so the returned
        // value shows that the edited text comes back and not the default.
        EXPECT_EQ(dialog->textValue(), "LSC 1");
        dialog->setTextValue("Renamed");
        static_cast<QDialog*>(dialog)->accept(); // as the Save button does
    });
    EXPECT_EQ(prompts.InputBox("Name:", "Add LSC", "LSC 1"), std::optional<QString>("Renamed"));
}
