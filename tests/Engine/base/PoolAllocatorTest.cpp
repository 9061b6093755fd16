/*
 * Checks that the pool hands freed nodes out again and that containers using it can cross threads.
 */
#include <gtest/gtest.h>

#include <thread>

#include "base/PoolAllocator.h"
#include "base/Variant.h"

using namespace engine;

TEST(PoolAllocator, FreedNodesAreReusedForTheSameSize) {
#ifdef WW_SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers build uses the plain allocator";
#else
    PoolAllocator<std::pair<const std::string, Variant> > allocator;
    auto* first = allocator.allocate(1);
    allocator.deallocate(first, 1);
    // Same size and nothing allocated in between, so the block just freed has to come back.
    auto* second = allocator.allocate(1);
    EXPECT_EQ(first, second);
    allocator.deallocate(second, 1);
#endif
}

TEST(PoolAllocator, MapsMayBeBuiltOnOneThreadAndFreedOnAnother) {
    Variant built;
    std::thread worker([&] {
        VariantMap map;
        for (int i = 0; i < 10000; ++i) map.emplace("Key" + std::to_string(i), i);
        built = Variant(std::move(map));
    });
    // The join has to come before any read of `built`, which the worker writes without a lock.
    worker.join();
    ASSERT_EQ(built.asValueMap().size(), 10000u);
    EXPECT_EQ(built.asValueMap().at("Key9999").asInt(), 9999);
    Variant copy = built;
    copy.asValueMap()["Key0"] = "changed";  // copy on write, nodes from this thread's pool
    EXPECT_EQ(built.asValueMap().at("Key0").asInt(), 0);
    built = Variant();
    copy = Variant();
}
