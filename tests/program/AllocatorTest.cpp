// The program allocates through its own allocator, in its own code and in
// the libraries it loads: the allocator replaces malloc for the whole
// process only while the link keeps it ahead of the C library.
#include <gtest/gtest.h>

#include <QString>

#include <cstdlib>
#include <memory>

#ifdef KORRIN_USE_MIMALLOC
#include <mimalloc.h>

TEST(AllocatorTest, EveryWayOfAllocatingGoesThroughTheProgramsAllocator)
{
    void* raw = std::malloc(48);
    auto object = std::make_unique<int>(7);
    auto shared = std::make_shared<QString>(QStringLiteral("copy"));
    // Qt allocates a text's characters inside its own library.
    const QString text(200, QLatin1Char('x'));
    struct Row {
        const char* what;
        const void* where;
    };
    const Row rows[] = {
        {"malloc", raw},
        {"new", object.get()},
        {"make_shared", shared.get()},
        {"a text's characters", text.constData()},
    };
    for (const Row& row : rows)
        EXPECT_TRUE(mi_is_in_heap_region(row.where)) << row.what;
    std::free(raw);
}
#else
TEST(AllocatorTest, EveryWayOfAllocatingGoesThroughTheProgramsAllocator)
{
    GTEST_SKIP() << "built with the system allocator";
}
#endif
