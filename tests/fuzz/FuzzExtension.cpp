// The application-extension file, against the tests' full application.
// What is accepted and saved must read back to the same saved text.
#include "FuzzSupport.h"

#include "application/utlExtensionHandler.h"
#include "core/Singletons.h"
#include "model/repRepository.h"

#include <QDomDocument>

namespace {

QString savedText()
{
    QDomDocument doc;
    doc.appendChild(korrin::utlExtensionHandler(*korrin::Singletons::Get<korrin::repRepository>().Application()).SaveXML(doc));
    return korrin::xml::DocumentText(doc);
}

// Opens the file as File > Open Extension does; the saved text when it was
// accepted, a null text otherwise.
QString openAndSave(const QString& path)
{
    using namespace korrin;
    fuzz::LoadDescription();
    const xml::LoadResult loaded = xml::LoadFile(path);
    utlExtensionHandler extension(*Singletons::Get<repRepository>().Application());
    if (!loaded.ok() || !extension.LoadFromXML(loaded.document).isEmpty())
        return QString();
    return savedText();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    korrin::fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    korrin::fuzz::RoundTrip(data, size, openAndSave, "extension");
    return 0;
}
