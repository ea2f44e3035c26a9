// Adding a specification file to the tests' hand-written specification, as
// File > Add Specification does. The merged specification must save and
// read back to the same saved text.
#include "FuzzSupport.h"

#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/utlAddSpecHandler.h"

#include <QDomDocument>

#include <cstdio>
#include <cstdlib>

namespace {

QString savedText(const korrin::repSpecification& specification)
{
    QDomDocument doc;
    doc.appendChild(specification.SaveXML(doc));
    return korrin::xml::DocumentText(doc);
}

// Call it inside an InputScope: the specification returned is the repository's own, so a second
// call in the same scope would load into the same object.
std::shared_ptr<korrin::repSpecification> openSpecification(const QString& path)
{
    using namespace korrin;
    fuzz::LoadDescription();
    // InputScope resets the chart hooks on entry and on exit, so they are installed again before
    // each load.
    repSpecification::InstallChartHooks();
    const auto specification = Singletons::Get<repRepository>().Specification();
    if (!specification->LoadFromFile(path, Singletons::Get<repRepository>()))
        return nullptr;
    return specification;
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
    // Lives outside the block because the text must outlast the first scope, whose end releases
    // the managers.
    QString first;
    {
        fuzz::InputScope scope;
        const auto specification = openSpecification(QStringLiteral(KORRIN_FUZZ_SPECIFICATION));
        if (!specification) {
            std::fprintf(stderr, "cannot open the specification the merges go into\n");
            std::abort();
        }
        // The handler is given just the repository, and `specification` is the object that
        // repository holds, so the save below shows the merge. A refused addition is a normal
        // outcome and ends the input.
        if (!utlAddSpecHandler(Singletons::Get<repRepository>()).AddSpecification(fuzz::WriteInput(data, size)))
            return 0;
        first = savedText(*specification);
    }
    fuzz::InputScope scope;
    // Here a refusal is a failure, since the program itself wrote this text.
    const auto again = openSpecification(fuzz::WriteText(first, QStringLiteral("saved.xml")));
    if (!again) {
        std::fprintf(stderr, "the merged specification is refused:\n%s\n", qPrintable(first));
        std::abort();
    }
    fuzz::ExpectSame(first, savedText(*again), "merged specification");
    return 0;
}
