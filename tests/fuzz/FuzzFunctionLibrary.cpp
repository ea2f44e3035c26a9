// The function-library descriptor, read against the tests' full
// application. Only the descriptor is read: no component is loaded.
#include "FuzzSupport.h"

#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "model/repRepository.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    korrin::fuzz::Init(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace korrin;
    fuzz::InputScope scope;
    const xml::LoadResult loaded = fuzz::LoadInput(data, size);
    if (!loaded.ok())
        return 0;
    fuzz::LoadDescription();
    auto library = std::make_shared<repFuncLib>();
    library->LoadFromXML(loaded.document, *Singletons::Get<repRepository>().Application());
    return 0;
}
