// The run file, opened as the Run Manager window's Open does, against the
// tests' full application. What is accepted and saved must read back to
// the same saved text.
#include "FuzzSupport.h"

#include "core/Singletons.h"
#include "runs/clsRun.h"
#include "runs/mgrRunManager.h"

namespace {

QString openAndSave(const QString& path)
{
    using namespace korrin;
    fuzz::LoadDescription();
    const xml::LoadResult loaded = xml::LoadFile(path);
    if (!loaded.ok())
        return QString();
    mgrRunManager& manager = Singletons::Get<mgrRunManager>();
    if (!manager.LoadRunFromXML(loaded.document))
        return QString();
    return manager.Run().FileText();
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
    return 0;
}
