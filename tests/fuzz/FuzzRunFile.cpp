// The run file, opened as the Run Manager window's Open does, against the
// tests' full application. What is accepted and saved must read back to
// the same saved text. And the input taken as a run's name (as UTF-8 and
// as UTF-16): a name the run file can hold reads back unchanged, and one it
// cannot hold is named so that it is never written.
#include "FuzzSupport.h"

#include "core/Singletons.h"
#include "runs/clsRun.h"
#include "runs/mgrRunManager.h"

#include <cstdio>
#include <cstdlib>

namespace {

QString openAndSave(const QString& path)
{
    using namespace korrin;
    fuzz::LoadDescription();
    const xml::LoadResult loaded = clsRun::OpenFile(path);
    if (!loaded.ok())
        return QString();
    mgrRunManager& manager = Singletons::Get<mgrRunManager>();
    if (!manager.LoadRunFromXML(loaded.document))
        return QString();
    return manager.Run().FileText();
}

void nameReadsBack(const QString& name)
{
    using namespace korrin;
    clsRun run;
    run.SetName(name);
    if (!run.Unwritable().isEmpty())
        return;
    const xml::LoadResult loaded = xml::LoadText(run.FileText());
    clsRun back;
    const QString error = loaded.ok() ? back.LoadXML(loaded.document) : loaded.error;
    if (!error.isEmpty() || back.Name() != name) {
        std::fprintf(stderr, "a run's name that is written does not read back: %s\n%s\n", qPrintable(run.FileText()),
                     qPrintable(error));
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    korrin::fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    korrin::fuzz::RoundTrip(data, size, openAndSave, "run file");
    if (size <= 4096) {
        nameReadsBack(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
        nameReadsBack(QString::fromUtf16(reinterpret_cast<const char16_t*>(data), qsizetype(size / 2)));
    }
    return 0;
}
