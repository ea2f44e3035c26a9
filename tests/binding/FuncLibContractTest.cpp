// Function libraries whose plug-in was built against another version of
// RoutineContract: the load fails with a warning that names the descriptor,
// the plug-in and both versions, titled as the other library-load messages;
// nothing of the plug-in is created. A plug-in that tells no version of
// RoutineContract (a GUI application named as a library tells none) is
// refused in the same words.
#include "BindingTestSupport.h"

#include "application/repFuncLib.h"

namespace korrin::test {
namespace {

class FuncLibContractTest : public BindingFixture {};

TEST_F(FuncLibContractTest, APlugInBuiltAgainstAnotherContractIsRefusedWithAWarningNamingTheVersions)
{
    struct Case {
        const char* title;
        const char* refusal;
    };
    const Case cases[] = {
        {"PreviousContract", "\" was built against RoutineContract 0.9; Korrin takes RoutineContract 1.0 only."},
        {"NextMinorContract", "\" was built against RoutineContract 1.1; Korrin takes RoutineContract 1.0 only."},
        {"UntoldContract", "\" does not tell which version of RoutineContract it was built against; Korrin takes "
                           "RoutineContract 1.0 only."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        prompts->Clear();
        const QString title = QString::fromLatin1(c.title);
        const QString plugin = QDir::cleanPath(QFileInfo(PluginFile(title)).absoluteFilePath());
        ASSERT_TRUE(QFileInfo::exists(plugin));
        const QString descriptor =
            Write(QStringLiteral("libs/%1.xml").arg(title),
                  Descriptor(QStringLiteral("Other"), plugin, QStringLiteral("clsFuncs"), {QStringLiteral("Echo")}));
        auto lib = std::make_shared<repFuncLib>();
        bool success = true;
        lib->LoadLibFromFile(descriptor, App(), success);
        EXPECT_FALSE(success);
        EXPECT_TRUE(lib->XMLFile().isEmpty());
        EXPECT_EQ(lib->Component(), nullptr);
        ASSERT_EQ(prompts->Records().size(), 1u);
        const PromptRecord& shown = prompts->Last();
        EXPECT_EQ(shown.kind, PromptRecord::Kind::MessageBox);
        EXPECT_EQ(shown.text, QStringLiteral("The function library \"%1\" could not be loaded.\r\nThe component "
                                             "library \"%2")
                                      .arg(QDir::toNativeSeparators(descriptor), plugin)
                                  + QLatin1String(c.refusal) + QStringLiteral(" Build it again against this Korrin."));
        EXPECT_EQ(shown.icon, MsgIcon::Warning);
        EXPECT_EQ(shown.buttons, MsgButtons::Ok);
        EXPECT_EQ(shown.title, QStringLiteral("Korrin"));
    }

    // A library of this Korrin loads after them without a word.
    prompts->Clear();
    auto numbers = std::make_shared<repFuncLib>();
    bool success = false;
    numbers->LoadLibFromFile(QDir(PluginDir()).filePath(QStringLiteral("NumberKit.xml")), App(), success);
    EXPECT_TRUE(success);
    EXPECT_TRUE(prompts->Records().empty());
}

} // namespace
} // namespace korrin::test
