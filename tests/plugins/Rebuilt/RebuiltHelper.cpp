// A helper library a test plug-in links, in several builds of one name:
//   KORRIN_TEST_HELPER_ANSWER "text"  what korrin_<name>_answer answers;
//   KORRIN_TEST_HELPER_NAME           rebuilt_helper or startup_helper;
//   KORRIN_TEST_HELPER_THROWS         a static initializer throws.
#include <stdexcept>

#define KORRIN_TEST_JOIN(a, b, c) a##b##c
#define KORRIN_TEST_ANSWER(name) KORRIN_TEST_JOIN(korrin_, name, _answer)

#if defined(KORRIN_TEST_HELPER_THROWS)
namespace {
int failToStart()
{
    throw std::runtime_error("the helper's start-up went wrong");
}
const int started = failToStart();
} // namespace
#endif

extern "C" __attribute__((visibility("default"))) const char* KORRIN_TEST_ANSWER(KORRIN_TEST_HELPER_NAME)()
{
    return KORRIN_TEST_HELPER_ANSWER;
}
