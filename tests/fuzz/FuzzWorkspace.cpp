// The workspace file with its options, and the extension and specification
// files it names (read as their Open commands read them; no GUI application
// is loaded in a fuzz run). What is accepted and saved must read back to the
// same saved text.
#include "FuzzSupport.h"

#include "application/utlExtensionHandler.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "shell/IWorkspaceFileOpener.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

class ReadingOpener : public korrin::IWorkspaceFileOpener {
public:
    bool OpenApplication(const QString&) override { return false; }
    bool OpenExtension(const QString& path) override
    {
        const korrin::xml::LoadResult loaded = korrin::xml::LoadFile(path);
        korrin::utlExtensionHandler extension(*korrin::Singletons::Get<korrin::repRepository>().Application());
        return loaded.ok() && extension.LoadFromXML(loaded.document).isEmpty();
    }
    bool OpenSpecification(const QString& path) override
    {
        korrin::repSpecification::InstallChartHooks();
        korrin::repRepository& repository = korrin::Singletons::Get<korrin::repRepository>();
        return repository.Specification()->LoadFromFile(path, repository);
    }
};

QString fileText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Opens the workspace as File > Open Workspace does and saves it; the saved
// text when it was accepted, a null text otherwise.
QString openAndSave(const QString& path, const QString& savedName)
{
    using namespace korrin;
    fuzz::LoadDescription();
    ReadingOpener opener;
    auto& manager = Singletons::Get<mgrWorkspaceMgr>();
    if (!manager.OpenWorkspace(path, &opener))
        return QString();
    const QString saved = fuzz::WriteText(QString(), savedName);
    if (!manager.SaveWorkspaceFile(saved)) {
        std::fprintf(stderr, "the workspace could not be saved\n");
        std::abort();
    }
    return fileText(saved);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    korrin::fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    // Each pass saves the workspace to a file of its own.
    int pass = 0;
    korrin::fuzz::RoundTrip(
        data, size,
        [&pass](const QString& path) {
            return openAndSave(path, ++pass == 1 ? QStringLiteral("first.kws") : QStringLiteral("second.kws"));
        },
        "workspace", QStringLiteral("input.kws"), QStringLiteral("saved.kws"));
    return 0;
}
