// The command line of korrin-smv, run in-process on files, and the scripts
// in TOOLS/ beside it, run as the drivers start them: in their folder, with
// the file names the drivers use, leaving their answer under its final name
// only once it is whole.
#include "ChartModels.h"
#include "SmvTestSupport.h"
#include "SmvTool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

namespace korrin::smvcheck::test {
namespace {

// Checks the checker at two levels: RunTool called in-process with its streams captured, and child
// processes started through QProcess for the shell scripts and the built program. Each test writes
// its inputs into a temporary folder, runs one of these, then compares exit code and text exactly
// or by a telling fragment. ToolsFolder carries the scripts' tests: its constructor copies the
// scripts, Write supplies the inputs, Start runs one script, and Read fetches the answer file left
// behind. Child processes find the program and scripts relative to the test executable's folder,
// so that layout must be kept.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

ToolRun tool(const std::vector<std::string>& args)
{
    std::ostringstream out, err;
    const int code = RunTool(args, out, err);
    return ToolRun{code, out.str(), err.str()};
}

// The bytes go out without text translation, so the \r\n in some models and scripts reaches the
// parser as written. The file is closed on return, before a caller hands the path on. A subfolder
// in the name must already exist.
std::string write(const QTemporaryDir& dir, const QString& name, const std::string& text)
{
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.data(), static_cast<qint64>(text.size()));
    return dir.filePath(name).toStdString();
}

// A file that cannot be opened reads as "<missing>", while an empty one reads as "", so a test can
// assert absence with a plain comparison.
std::string read(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll().toStdString();
}

// x climbs 0, 1, 2 and then stays, so AG (x < 2) fails on reaching 2. The blank lines and \r\n
// around SPEC are part of the test.
const char* const kModel =
    "MODULE main\nVAR x : 0 .. 2; p : process Up(x);\nASSIGN init(x) := 0;\n"
    "MODULE Up(x)\nASSIGN next(x) := case x < 2 : x + 1; 1 : x; esac;\n"
    "\r\nSPEC\r\n\r\nAG( x < 2 )\r\n";

TEST(SmvTool, ChecksRendersAndReportsThroughItsExitCode)
{
    QTemporaryDir dir;
    const std::string model = write(dir, "m.smv", kModel);
    // One name is not in the model and one line is empty; the check below must still succeed and
    // write nothing to the error stream.
    const std::string order = write(dir, "m.ord", "x\nunknown\n\n");
    const ToolRun check = tool({"--order", order, model});
    EXPECT_EQ(check.code, kExitOk) << check.err;
    // rfind with position 0 tests for a prefix. A false specification still exits with kExitOk:
    // the code tells whether the check ran, the text gives the verdict.
    EXPECT_EQ(check.out.rfind("-- specification AG (x < 2) is false\n", 0), 0u) << check.out;
    EXPECT_TRUE(check.err.empty());

    const ToolRun strict = tool({"--strict", model});
    EXPECT_EQ(strict.code, kExitOk);
    // The rendering turns AG over a plain state condition into an invariant of that condition.
    EXPECT_NE(strict.out.find("\nINVARSPEC (x < 2)\n"), std::string::npos) << strict.out;

    // A circular definition is refused by the rendering as by the check.
    const std::string circular
        = write(dir, "circular.smv", "MODULE main\nVAR x : boolean;\nDEFINE a := b;\nb := a;\nINVARSPEC x\n");
    const ToolRun refused = tool({"--strict", circular});
    EXPECT_EQ(refused.code, kExitInputError);
    EXPECT_NE(refused.err.find(":3:8: cannot be rendered for strict checkers: the definition of a depends on itself"),
              std::string::npos) << refused.err;
    EXPECT_TRUE(refused.out.empty());

    // A model error: file, line and column, and nothing on the output.
    const std::string bad = write(dir, "bad.smv", "MODULE main\nVAR x : boolean;\nASSIGN next(x) := y;\n");
    const ToolRun error = tool({bad});
    EXPECT_EQ(error.code, kExitInputError);
    // Column 19 is the y in "ASSIGN next(x) := y;". The whole text is compared, so nothing else
    // may be reported.
    EXPECT_EQ(error.err, "korrin-smv: " + bad + ":3:19: undeclared identifier y\n");
    EXPECT_TRUE(error.out.empty());

    // A model too large for the node budget it is given.
    const std::string big = write(dir, "big.smv", MakeChartModel(ChartModelSize{6, 4, 6}).text);
    const ToolRun tooLarge = tool({"--max-nodes", "1000", big});
    EXPECT_EQ(tooLarge.code, kExitTooLarge);
    EXPECT_NE(tooLarge.err.find("too large for memory"), std::string::npos) << tooLarge.err;
    EXPECT_TRUE(tooLarge.out.empty());

    const ToolRun missing = tool({dir.filePath("none.smv").toStdString()});
    EXPECT_EQ(missing.code, kExitInputError);
    EXPECT_NE(missing.err.find("none.smv: cannot be read"), std::string::npos) << missing.err;

    // No model, two models, an unknown option, an option without its value, and a node budget of
    // 12. That last one is well formed but too small to accept, whereas 1000 was accepted above.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {}, {"a.smv", "b.smv"}, {"--bogus", model}, {"--order"}, {"--max-nodes", "12", model}}) {
        const ToolRun usage = tool(args);
        EXPECT_EQ(usage.code, kExitUsage);
        EXPECT_NE(usage.err.find("usage: korrin-smv"), std::string::npos);
    }
    EXPECT_EQ(tool({"--help"}).code, kExitOk);
}

TEST(SmvTool, AScriptErrorNamesTheScript)
{
    QTemporaryDir dir;
    const std::string model = write(dir, "m.smv", "MODULE main\nVAR x : boolean;\nASSIGN init(x) := 0;\n");
    const std::string script = write(dir, "simulate.pf", "simulate 1;\nLet X := simu[ 1];\nLet X := assign(X, x,  2);\n");
    const ToolRun r = tool({"--simulate", script, model});
    EXPECT_EQ(r.code, kExitInputError);
    // Column 24 is the 2 in the script's third line, counting both spaces before it. The position
    // belongs to the script, though the domain comes from the model.
    EXPECT_EQ(r.err, "korrin-smv: " + script + ":3:24: the value 2 of x is outside its domain boolean\n");
}

// The scripts run in a folder of their own, as in a checker folder, with
// the program's korrin-smv found on the path.
class ToolsFolder {
public:
    // The scripts come from a folder per checker but land side by side under their bare names.
    // QFile::copy does not overwrite, so two scripts of the same name would fail here.
    ToolsFolder()
    {
        const QDir bin(QCoreApplication::applicationDirPath());
        for (const char* script : {"SMV/RunSMVPC.sh", "SMV/sim.sh", "NuSMV/RunNuSMVPC.sh", "TLV/RunTLVPC.sh"}) {
            const QString name = QString(script).section(QLatin1Char('/'), 1);
            EXPECT_TRUE(QFile::copy(bin.filePath(QStringLiteral("TOOLS/") + script), dir_.filePath(name))) << script;
        }
    }

    std::string Path(const QString& name) const { return dir_.filePath(name).toStdString(); }
    void Write(const QString& name, const std::string& text) const { write(dir_, name, text); }
    std::string Read(const QString& name) const { return read(dir_.filePath(name)); }

    int Start(const QString& script) const
    {
        QProcess p;
        // The script is named without a path, so sh finds it, and the script its input files, only
        // through this working directory.
        p.setWorkingDirectory(dir_.path());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Put in front, so the program just built wins over one installed elsewhere on the path.
        env.insert("PATH", QCoreApplication::applicationDirPath() + ":" + env.value("PATH"));
        p.setProcessEnvironment(env);
        p.start("sh", {script});
        EXPECT_TRUE(p.waitForFinished(120000));
        return p.exitCode();
    }

private:
    QTemporaryDir dir_;
};

TEST(SmvTools, EachScriptLeavesItsAnswerUnderTheDriversName)
{
    ToolsFolder tools;
    const ChartModel cm = MakeChartModel(ChartModelSize{2, 3, 4});
    tools.Write("SmvFile.smv", cm.text);
    tools.Write("GoodOrder.ord", "active_C2\nloc_Obj2_C1\n");
    EXPECT_EQ(tools.Start("RunSMVPC.sh"), 0);
    const std::string answer = tools.Read("Run.txt");
    EXPECT_EQ(answer.rfind("-- specification (active_C1 = 1 | active_C2 = 1) is false\n", 0), 0u) << answer;
    EXPECT_NE(answer.find("-- ### end of the execution sequence ###\n"), std::string::npos);
    // The partial name must be gone once the answer stands under its final one.
    EXPECT_EQ(tools.Read("Run.txt.part"), "<missing>");

    // The NuSMV folder's script reads the same model.
    EXPECT_EQ(tools.Start("RunNuSMVPC.sh"), 0);
    EXPECT_EQ(tools.Read("Run.txt"), answer);

    // The simulation of a one-step trace.
    tools.Write("SmvFile.smv.sim",
                "MODULE main\nDEFINE next_go_s := x = 0 & next(x) = 1;\nVAR x : 0 .. 1;\nASSIGN init(x) := 0;\n");
    tools.Write("simulate.pf",
                "To trace;\r\nSettime;\r\nChktime;\r\nsimulate 1;\r\nLet X := simu[ 1];\r\nLet X := assign(X,  x,  1);\r\n"
                "step(X);\r\nLet I := 1;\r\nLet i := 0;\r\nlog \"Trace.xml\";\r\nPrint(\"<MCRun> \\n\");\r\nWhile (I)\r\n"
                "  Let I:= I - 1;\r\n  Let i:= i + 1;\r\nLet Cond := value(next_go_s & simu[i] & next(simu[i+1]));\r\n"
                "  If (Cond)\r\n     Print\"<Name>go_s</Name> \\n\";\r\n  End\r\nEnd\r\nPrint(\"</MCRun> \\n\");\r\nEnd\r\n"
                "Run trace;\r\nquit;\r\n");
    EXPECT_EQ(tools.Start("sim.sh"), 0);
    EXPECT_EQ(tools.Read("Run.xml"), "<MCRun> \n<Name>go_s</Name> \n</MCRun> \n");

    // The TLV proof script.
    tools.Write("ProofFile.pf", "To execute;\r\nInvariance(x = 0);\r\nLet l := ce[0];\r\nPrint(\"<MCRun> \\n\");\r\n"
                                "Print(\"</MCRun> \\n\");\r\nEnd\r\nRun execute;\r\nquit;\r\n");
    // x is fixed only at the start and may become 1 later, so x = 0 is not an invariant.
    tools.Write("SmvFile.smv", "MODULE main\nVAR x : 0 .. 1;\nASSIGN init(x) := 0;\n");
    EXPECT_EQ(tools.Start("RunTLVPC.sh"), 0);
    EXPECT_EQ(tools.Read("Run.txt"), "<MCRun> \n</MCRun> \n");
}

TEST(SmvTools, AFailureLeavesAnAnswerWithoutVerdictAndTheErrorText)
{
    ToolsFolder tools;
    tools.Write("SmvFile.smv", "MODULE main\nVAR x : boolean;\nASSIGN next(x) := y;\nSPEC AG x = 0\n");
    tools.Write("GoodOrder.ord", "x\n");
    // The script exits with 0 even though the check failed; the failure shows only in the text of
    // Run.txt.
    EXPECT_EQ(tools.Start("RunSMVPC.sh"), 0);
    const std::string answer = tools.Read("Run.txt");
    // Verdict lines begin with "-- specification", so the word must not appear anywhere in a
    // failed answer.
    EXPECT_EQ(answer.find("specification"), std::string::npos) << answer;
    EXPECT_NE(answer.find("SmvFile.smv:3:19: undeclared identifier y"), std::string::npos) << answer;

    // Without the order file the drivers copy, the same.
    QFile::remove(QString::fromStdString(tools.Path("GoodOrder.ord")));
    EXPECT_EQ(tools.Start("RunSMVPC.sh"), 0);
    EXPECT_NE(tools.Read("Run.txt").find("GoodOrder.ord: cannot be read"), std::string::npos);
}

// The program itself, started as the drivers start it, on hostile models:
// each is refused with a message and its exit code, never ended by a signal.
TEST(SmvTool, TheProgramRefusesHostileModelsWithAMessage)
{
    struct Hostile {
        const char* label;
        std::string text;
        int code;
        const char* message;
    };
    std::string iff = "MODULE main\nVAR a : boolean;\nINVARSPEC a";
    for (int k = 0; k < 20000; ++k)
        iff += " <-> a";
    iff += "\n";
    // Only 200 variables, well below the limit of 4000, but 16 bits each: this one must be stopped
    // by memory, not by the count.
    std::string wide = "MODULE main\nVAR\n";
    for (int k = 0; k < 200; ++k)
        wide += "v" + std::to_string(k) + " : 0 .. 65535;\n";
    std::string properties = "MODULE main\nVAR x : boolean;\n";
    for (int k = 0; k < 1'000'000; ++k)
        properties += "INVARSPEC x\n";
    std::string variables = "MODULE main\nVAR\n";
    for (int k = 0; k < 1'000'000; ++k)
        variables += "x" + std::to_string(k) + " : boolean;\n";
    const Hostile models[] = {
        {"a chain of 20,000 <->", iff, kExitInputError, ":3:"},
        {"200 variables of 0 .. 65535", wide, kExitTooLarge, "need more than 128 MB"},
        {"a million INVARSPEC lines", properties, kExitTooLarge, "need more than 128 MB"},
        {"a million variable lines", variables, kExitTooLarge, "the model has more than 4000 variables"},
    };
    QTemporaryDir dir;
    const QString program = QDir(QCoreApplication::applicationDirPath()).filePath("korrin-smv");
    for (const Hostile& h : models) {
        // Each round overwrites the same file; opening it for writing truncates it, so nothing of
        // a longer earlier model remains.
        const std::string path = write(dir, "hostile.smv", h.text);
        QProcess p;
        // Started directly, without a shell, which would turn death by a signal into an ordinary
        // exit code and hide it from exitStatus.
        p.start(program, {QString::fromStdString(path)});
        ASSERT_TRUE(p.waitForFinished(300000)) << h.label;
        const std::string err = p.readAllStandardError().toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << h.label;
        EXPECT_EQ(p.exitCode(), h.code) << h.label << ": " << err;
        EXPECT_NE(err.find(h.message), std::string::npos) << h.label << ": " << err;
        EXPECT_TRUE(p.readAllStandardOutput().isEmpty()) << h.label;
    }
}

// scripts/check-models-strict with a stand-in for NuSMV on the PATH that
// answers as NuSMV does: every SPEC before any INVARSPEC, each property true
// when it names "holds". The verdicts are matched property by property.
TEST(SmvTools, TheStrictComparisonMatchesVerdictsByProperty)
{
    QTemporaryDir dir;
    const std::string model = write(dir, "order.smv",
                                    "MODULE main\nVAR x : 0 .. 3;\nASSIGN init(x) := 0;\n"
                                    "next(x) := case x < 3 : x + 1; TRUE : x; esac;\n"
                                    "DEFINE holds := x <= 3; fails := x < 3;\n"
                                    "INVARSPEC fails\nSPEC AG holds\nINVARSPEC holds\n");
    QDir(dir.path()).mkdir("fake");
    const std::string fake = write(dir, "fake/NuSMV",
                                   "#!/bin/sh\n"
                                   "verdict='{ print p \" \" substr($0, index($0, \"(\")) \" is \" "
                                   "(index($0, \"holds\") ? \"true\" : \"false\") }'\n"
                                   "awk -v p='-- specification' \"/^SPEC /$verdict\" \"$1\"\n"
                                   "awk -v p='-- invariant' \"/^INVARSPEC /$verdict\" \"$1\"\n");
    // A freshly written file is not executable, and the path lookup would pass over it.
    QFile::setPermissions(QString::fromStdString(fake), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("PATH", dir.filePath("fake") + ":" + env.value("PATH"));
    env.insert("KORRIN_BUILD_DIR", QDir(QCoreApplication::applicationDirPath()).filePath(".."));
    p.setProcessEnvironment(env);
    p.start("bash", {QStringLiteral(KORRIN_SOURCE_DIR "/scripts/check-models-strict"), QString::fromStdString(model)});
    ASSERT_TRUE(p.waitForFinished(120000));
    const std::string out = p.readAllStandardOutput().toStdString() + p.readAllStandardError().toStdString();
    EXPECT_EQ(p.exitCode(), 0) << out;
    EXPECT_NE(out.find("false true true"), std::string::npos) << out;
    EXPECT_NE(out.find("agree"), std::string::npos) << out;
    EXPECT_EQ(out.find("DIFFER"), std::string::npos) << out;
}

} // namespace
} // namespace korrin::smvcheck::test
