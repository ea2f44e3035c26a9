// The specification file, against the tests' full application. What is
// accepted and saved must read back to the same saved text.
#include "FuzzSupport.h"

#include "model/repRepository.h"
#include "model/repSpecification.h"

#include <QDomDocument>

namespace {

QString savedText(const korrin::repSpecification& specification)
{
    QDomDocument doc;
    doc.appendChild(specification.SaveXML(doc));
    return korrin::xml::DocumentText(doc);
}

// Opens the file as File > Open Specification does; the saved text when
// it was accepted, a null text otherwise.
QString openAndSave(const QString& path)
{
    using namespace korrin;
    fuzz::LoadDescription();
    repSpecification::InstallChartHooks();
    const auto specification = Singletons::Get<repRepository>().Specification();
    if (!specification->LoadFromFile(path, Singletons::Get<repRepository>()))
        return QString();
    return savedText(*specification);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    korrin::fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    korrin::fuzz::RoundTrip(data, size, openAndSave, "specification");
    return 0;
}
