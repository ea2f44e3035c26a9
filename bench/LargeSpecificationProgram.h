// The assembled program, started as main starts it, with bench_spec's
// specification (SpecCharts.h: 400 charts of 48 elements, 10.7 MB) built
// in its repository, written to a file and opened again with File > Open
// Specification, as a user opens it. The benchmarks that measure commands
// of the program on the large specification derive their program from it,
// and start it once for all their runs with RunBenchmarks.
#pragma once

#include "SpecCharts.h"
#include "ScriptedPrompts.h"
#include "WorkingFolder.h"
#include "XmlUtil.h"

#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "shell/ui/MainModule.h"
#include "shell/ui/ProgramWiring.h"
#include "shell/ui/frmMain.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace korrin::bench {

class LargeSpecificationProgram {
public:
    static constexpr int kCharts = 400;
    static constexpr int kElements = 48;

    explicit LargeSpecificationProgram(const QString& folder)
    {
        Singletons::Release();
        MainModule::Main();
        m_window = MainModule::MainWindow();
        auto prompts = std::make_unique<ScriptedPrompts>();
        m_prompts = prompts.get();
        Prompts::Install(std::move(prompts));
        BuildSpecification(kCharts, kElements);
        QDomDocument doc;
        doc.appendChild(Singletons::Get<repRepository>().Specification()->SaveXML(doc));
        const QString path = QDir(folder).filePath(QStringLiteral("large.xml"));
        QFile file(path);
        const QByteArray bytes = xml::DocumentText(doc).toUtf8();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("The specification cannot be written");
        file.close();
        m_prompts->Enqueue(MsgResult::No); // the specification built here is not saved
        m_prompts->EnqueueText(path);
        menu("mnuFileOpenUserSpec");
        if (spec()->AllLSCs().size() != static_cast<std::size_t>(kCharts))
            qFatal("The specification did not open");
        m_prompts->Clear();
    }
    ~LargeSpecificationProgram()
    {
        if (m_window) {
            m_prompts->Clear();
            m_prompts->Enqueue(MsgResult::No);
            m_window->close();
            delete m_window.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramWiring::Disconnect();
        Singletons::Release();
    }
    LargeSpecificationProgram(const LargeSpecificationProgram&) = delete;
    LargeSpecificationProgram& operator=(const LargeSpecificationProgram&) = delete;

    static std::shared_ptr<repSpecification> spec() { return Singletons::Get<repRepository>().Specification(); }
    ScriptedPrompts& prompts() { return *m_prompts; }
    frmMain& window() { return *m_window; }
    // The main window's menu item or toolbar button named `control`,
    // triggered as a click triggers it.
    void menu(const char* control)
    {
        QAction* action = m_window->MenuAction(QLatin1String(control));
        if (!action || !action->isEnabled())
            qFatal("The menu item %s is not there", control);
        action->trigger();
    }
    // What a return to the event loop does: posted events and deletions.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    QPointer<frmMain> m_window;
    ScriptedPrompts* m_prompts = nullptr;
};

// A benchmark program's main: the offscreen platform unless another is
// set, settings and working folders of its own, one Program (a
// LargeSpecificationProgram) started for all runs and reached through
// `started` while they run.
template <class Program>
int RunBenchmarks(int argc, char** argv, Program*& started)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    QDir::setCurrent(settings.path());
    WorkingFolder::SetFolders(settings.path(), settings.path());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    {
        Program program(settings.path());
        started = &program;
        benchmark::RunSpecifiedBenchmarks();
        started = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}

} // namespace korrin::bench
