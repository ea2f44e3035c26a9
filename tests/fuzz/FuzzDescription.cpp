// The application description, as the program reads it when a GUI
// application is opened.
#include "FuzzSupport.h"

#include "application/repApplication.h"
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
    if (loaded.ok())
        Singletons::Get<repRepository>().Application()->LoadFromXML(loaded.document);
    return 0;
}
