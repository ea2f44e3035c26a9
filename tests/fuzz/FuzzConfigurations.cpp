// The jump starts (configurations) of a specification, read against the
// tests' full application from an InitConfigurations element.
#include "FuzzSupport.h"

#include "application/repApplication.h"
#include "application/repInitConfigurations.h"
#include "model/repRepository.h"

#include <QDomDocument>

#include <cstdio>
#include <cstdlib>

namespace {

// The saved text of the configurations read from `doc`, or a null text when
// they are refused.
QString readAndSave(const QDomDocument& doc)
{
    using namespace korrin;
    fuzz::LoadDescription();
    repInitConfigurations configurations;
    if (!configurations.LoadXML(doc.documentElement(), *Singletons::Get<repRepository>().Application()).isEmpty())
        return QString();
    QDomDocument out;
    out.appendChild(configurations.SaveXML(out));
    return xml::DocumentText(out);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    korrin::fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace korrin;
    QString first;
    {
        fuzz::InputScope scope;
        const xml::LoadResult loaded = fuzz::LoadInput(data, size);
        if (!loaded.ok())
            return 0;
        first = readAndSave(loaded.document);
    }
    if (first.isNull())
        return 0;
    fuzz::InputScope scope;
    const xml::LoadResult again = xml::LoadText(first);
    const QString second = again.ok() ? readAndSave(again.document) : QString();
    if (second.isNull()) {
        std::fprintf(stderr, "the saved configurations are refused:\n%s\n", qPrintable(first));
        std::abort();
    }
    fuzz::ExpectSame(first, second, "configurations");
    return 0;
}
