/*
 * Checks the wander plug-in's coin: it gives only 0 or 1, it is fair across neighbouring seeds,
 * and the same seed gives the same result. The seed is the current UTC millisecond of the day.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "bot/wander_random.h"

namespace {

TEST(WanderRandom, CoinIsFairOverNeighbouringMilliseconds) {
    // A day's worth of seeds would take long; a million neighbouring ones
    // already show bias or a pattern between neighbours.
    int64_t ones = 0;
    int64_t same_as_previous = 0;
    int32_t previous = 0;
    for (uint32_t ms = 40000000; ms < 41000000; ++ms) {
        const int32_t coin = rovbot::WanderRandom(ms).coin();
        ASSERT_TRUE(coin == 0 || coin == 1);
        ones += coin;
        // A count near half shows that neighbouring seeds do not tend to agree; the first coin is
        // compared against 0.
        same_as_previous += coin == previous;
        previous = coin;
    }
    EXPECT_NEAR(ones, 500000, 3000);
    EXPECT_NEAR(same_as_previous, 500000, 3000);
}

TEST(WanderRandom, SameMillisecondSameChoice) {
    // 86399999 is the last millisecond of a 86400000-millisecond day.
    for (uint32_t ms : {0u, 1u, 86399999u}) {
        EXPECT_EQ(rovbot::WanderRandom(ms).coin(), rovbot::WanderRandom(ms).coin());
    }
}

TEST(WanderRandom, SeedIsTheUtcMillisecondOfTheDay) {
    using namespace std::chrono;
    const auto since_epoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    const int64_t expected = since_epoch.count() % 86400000;
    const int64_t got = rovbot::utc_millisecond_of_day();
    int64_t apart = got - expected;
    if (apart < 0) apart = -apart;
    // Readings that straddle midnight are almost a day apart; folding takes the short way round,
    // e.g. 86399990 and 5 give 86399985, which becomes 15.
    if (apart > 43200000) apart = 86400000 - apart;  // across midnight
    EXPECT_LT(apart, 1000);
    EXPECT_LT(got, 86400000);
}

}  // namespace
