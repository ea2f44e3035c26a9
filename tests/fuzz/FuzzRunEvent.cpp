// The text of one run event, as a peer sends it, read against the tests'
// full application. What is accepted and written must read back to the
// same text.
#include "FuzzSupport.h"

#include "runs/clsRunEvent.h"

#include <QFile>

namespace {

QString readAndWrite(const QString& path)
{
    using namespace korrin;
    fuzz::LoadDescription();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    clsRunEvent event;
    if (!event.ReadText(file.readAll()).isEmpty())
        return QString();
    return event.Text();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    korrin::fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    korrin::fuzz::RoundTrip(data, size, readAndWrite, "run event");
    return 0;
}
