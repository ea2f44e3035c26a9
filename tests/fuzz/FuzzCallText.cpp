// The call text: any input is parsed; and the input cut at the bytes 0xFF
// (never part of UTF-8) into a name and up to five values must come back
// unchanged from what the writer makes of them, or be refused by both the
// writer and the reader.
#include "CallText.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    using namespace korrin::contract;
    const std::string input(reinterpret_cast<const char*>(data), size);
    (void)FunctionInfo(input);

    std::vector<std::string> parts(1);
    for (const char c : input) {
        if (static_cast<unsigned char>(c) == 0xFF)
            parts.emplace_back();
        else
            parts.back() += c;
    }
    if (parts.size() > MAX_PARAMS + 1)
        return 0;
    const std::string name = parts.front();
    const std::vector<std::string> params(parts.begin() + 1, parts.end());
    const std::string text = WriteFunctionInfo(name, params);
    const std::optional<FuncInfoType> read = FunctionInfo(text);
    if (text.empty()) {
        if (read) {
            std::fprintf(stderr, "the reader accepts an empty call text\n");
            std::abort();
        }
        return 0;
    }
    bool same = read && read->FuncName == name;
    for (std::size_t i = 0; same && i < params.size(); ++i)
        same = read->Params[i + 1] == params[i];
    if (!same) {
        std::fprintf(stderr, "the call text does not read back: %s\n", text.c_str());
        std::abort();
    }
    return 0;
}
