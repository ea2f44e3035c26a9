// A checker's run file, loaded as the SMV drivers load it. A file that is
// accepted saves a text that is accepted again and saves the same text; a
// refused one leaves a failed run without events.
#include "FuzzSupport.h"

#include "modelcheck/clsMCRun.h"
#include "modelcheck/utlCMUUtils.h"

#include <cstdio>
#include <cstdlib>

namespace {

QString openAndSave(const QString& path)
{
    using namespace korrin;
    const std::shared_ptr<clsMCRun> run = utlCMUUtils::CreateRunFromFile(path, false, nullptr);
    if (!run) {
        std::fprintf(stderr, "no run for a run file\n");
        std::abort();
    }
    if (run->Fail()) {
        if (run->MCEvents() != 0) {
            std::fprintf(stderr, "a refused run file left %d events\n", run->MCEvents());
            std::abort();
        }
        return QString();
    }
    QDomDocument doc;
    doc.appendChild(run->SaveXML(doc));
    return xml::DocumentText(doc);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    korrin::fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    korrin::fuzz::RoundTrip(data, size, openAndSave, "MCRun file");
    return 0;
}
