#include "genetics/Random.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>
#include <ostream>
#include <string>

namespace {

std::vector<int> AllValues() {
    std::vector<int> values(RandomMax + 1);
    std::iota(values.begin(), values.end(), 0);
    return values;
}

TEST(Random, ScriptedValuesComeFirstOnePerDraw) {
    const std::uint64_t before = RandomDrawCount();
    RandomScript script({5, 32767, 0});
    EXPECT_EQ(RandomNext(), 5);
    EXPECT_EQ(RandomFloat(2.0f, 3.5f), 3.5L); // 32767 reaches hi exactly
    EXPECT_EQ(RandomFloat(-1.0f, 1.0f), -1.0L);
    EXPECT_EQ(script.Remaining(), 0u);
    EXPECT_EQ(RandomDrawCount() - before, 3u);
}

TEST(Random, RandomIntTakesTheValueModuloTheSpan) {
    RandomScript script({0, 1, 2, 32767, 10, 32767});
    EXPECT_EQ(RandomInt(0, 1), 0);
    EXPECT_EQ(RandomInt(0, 1), 1);
    EXPECT_EQ(RandomInt(0, 1), 0);
    EXPECT_EQ(RandomInt(0, 1), 1);
    EXPECT_EQ(RandomInt(5, 7), 5 + 10 % 3);
    EXPECT_EQ(RandomInt(-3, 3), -3 + 32767 % 7);
}

TEST(Random, ChanceZeroNeverAndHundredAllButTheTop) {
    const std::vector<int> values = AllValues();
    int zero = 0, hundred = 0;
    {
        RandomScript script(values);
        for (std::size_t i = 0; i < values.size(); ++i)
            zero += Chance(0.0f);
    }
    {
        RandomScript script(values);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const bool success = Chance(100.0f);
            hundred += success;
            if (values[i] == RandomMax) {
                EXPECT_FALSE(success);
            }
        }
    }
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(hundred, RandomMax);
}

TEST(Random, ThresholdMatchesChanceForEveryValue) {
    // The crossing-over walk compares values with the threshold instead of calling Chance.
    const std::vector<int> values = AllValues();
    for (float percent : {0.0f, 0.04f, 0.01f, 0.5f, 1.0f, 33.3f, 99.99f, 100.0f, 150.0f, -1.0f}) {
        const int threshold = ChanceThreshold(percent);
        RandomScript script(values);
        for (int value : values)
            ASSERT_EQ(Chance(percent), value < threshold) << percent << " at " << value;
    }
    EXPECT_EQ(ChanceThreshold(0.04f), 14); // values 0..13 succeed at the default resolution
}

TEST(Random, SeededGeneratorRepeatsAndSpreadsOverTheRange) {
    RandomSeed(42);
    std::vector<int> first(1000);
    for (int& value : first)
        value = RandomNext();
    RandomSeed(42);
    for (int value : first)
        EXPECT_EQ(RandomNext(), value);

    // Equal thirds of the range, and both halves of the low bit.
    RandomSeed(7);
    int thirds[3] = {}, odd = 0;
    const int draws = 300000;
    for (int i = 0; i < draws; ++i) {
        const int value = RandomNext();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, RandomMax);
        ++thirds[value * 3 / (RandomMax + 1)];
        odd += value & 1;
    }
    for (int count : thirds)
        EXPECT_NEAR(count, draws / 3, 1500); // about 5.5 standard deviations
    EXPECT_NEAR(odd, draws / 2, 1500);
}

TEST(Random, FirstBelowDrawsAsSingleDrawsWould) {
    // Seeded runs of several lengths and thresholds, and a scripted start that runs out in the
    // middle of a run: the same index, the same number of draws and the same value after it.
    const struct {
        std::uint64_t seed;
        int threshold;
        std::int64_t count;
        std::vector<int> script;
    } cases[] = {
        {1, 14, 5000, {}},
        {2, 14, 10, {}},
        {3, 0, 100, {}},
        {4, 32768, 100, {}},
        {5, 3000, 1000, {}},
        {6, 14, 0, {}},
        {7, 14, 3000, {20000, 20000}},
        {8, 14, 3000, {20000, 3}},
        {9, 14, 1, {20000, 20000}},
    };
    for (const auto& c : cases) {
        RandomSeed(c.seed);
        std::int64_t expected = 0;
        std::uint64_t before = RandomDrawCount();
        {
            RandomScript script(c.script);
            while (expected < c.count && RandomNext() >= c.threshold)
                ++expected;
        }
        const std::uint64_t expectedDraws = RandomDrawCount() - before;
        const int expectedNext = RandomNext();

        RandomSeed(c.seed);
        before = RandomDrawCount();
        std::int64_t index;
        {
            RandomScript script(c.script);
            index = RandomFirstBelow(c.threshold, c.count);
        }
        EXPECT_EQ(index, expected) << "seed " << c.seed;
        EXPECT_EQ(RandomDrawCount() - before, expectedDraws) << "seed " << c.seed;
        EXPECT_EQ(RandomNext(), expectedNext) << "seed " << c.seed;
    }
}

// Chooses a search path for the life of the object and restores the one in use before.
class SearchPathChoice {
public:
    explicit SearchPathChoice(const std::string& path) : previous_(RandomSearchPath()) {
        EXPECT_TRUE(UseRandomSearchPath(path)) << path;
    }
    ~SearchPathChoice() { UseRandomSearchPath(previous_); }
    SearchPathChoice(const SearchPathChoice&) = delete;
    SearchPathChoice& operator=(const SearchPathChoice&) = delete;

private:
    std::string previous_;
};

// Where the generator stands after a search or after drawing one value at a time.
struct Outcome {
    std::int64_t index;
    std::uint64_t state;
    std::uint64_t draws;
    std::size_t scriptLeft;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Outcome& outcome) {
    return out << "index " << outcome.index << ", state " << outcome.state << ", draws "
               << outcome.draws << ", script left " << outcome.scriptLeft;
}

// Seeds, then skips `skip` values one at a time, then finds the first value below the
// threshold among the next `count`, by `search`.
template <class Search>
Outcome Drawn(std::uint64_t seed, std::int64_t skip, const std::vector<int>& script, int threshold,
            std::int64_t count, Search search) {
    RandomSeed(seed);
    for (std::int64_t i = 0; i < skip; ++i)
        RandomNext();
    const std::uint64_t before = RandomDrawCount();
    RandomScript scripted(script);
    const std::int64_t index = search(threshold, count);
    return {index, random_detail::generator.state, RandomDrawCount() - before,
            scripted.Remaining()};
}

std::int64_t OneAtATime(int threshold, std::int64_t count) {
    std::int64_t index = 0;
    while (index < count && RandomNext() >= threshold)
        ++index;
    return index;
}

TEST(Random, FirstBelowOnEveryPathEndsAsOneAtATime) {
    // Counts around the vector widths (4 and 8 lanes, rounds of 32 values), thresholds from
    // none to all, with and without scripted values pending: some that run out before the
    // count, one that holds a hit, one longer than a short count.
    const int thresholds[] = {0, 1, 14, 32767, 32768};
    const std::int64_t counts[] = {0, 1, 7, 8, 9, 63, 64, 65, 100000};
    const std::vector<int> scripts[] = {{}, {20000, 20000, 20000}, {20000, 5, 20000}, {32767}};
    for (const std::string& path : RandomSearchPaths()) {
        SearchPathChoice choice(path);
        for (int threshold : thresholds)
            for (std::int64_t count : counts)
                for (const std::vector<int>& script : scripts)
                    for (std::uint64_t seed = 1; seed <= 12; ++seed)
                        ASSERT_EQ(Drawn(seed, 0, script, threshold, count, RandomFirstBelow),
                                  Drawn(seed, 0, script, threshold, count, OneAtATime))
                            << path << ", threshold " << threshold << ", count " << count
                            << ", " << script.size() << " scripted, seed " << seed;
    }
}

TEST(Random, FirstBelowOnEveryPathFindsAHitAtEveryPlaceOfARound) {
    // A search started just before a known low value finds it at index 0, 1, ... 99: in every
    // lane of every vector of a round and in the tails after it.
    RandomSeed(3);
    std::int64_t hit = 0;
    while (RandomNext() >= 14)
        ++hit;
    ASSERT_GE(hit, 100);
    for (const std::string& path : RandomSearchPaths()) {
        SearchPathChoice choice(path);
        for (std::int64_t place = 0; place < 100; ++place)
            for (std::int64_t count : {place, place + 1, place + 33, std::int64_t{5000}})
                ASSERT_EQ(Drawn(3, hit - place, {}, 14, count, RandomFirstBelow),
                          Drawn(3, hit - place, {}, 14, count, OneAtATime))
                    << path << ", hit at " << place << ", count " << count;
    }
}

TEST(Random, SearchesCompareTheValuesOwnBits) {
    RandomSeed(9);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t state = random_detail::generator.state + random_detail::Weyl;
        ASSERT_EQ(static_cast<int>(random_detail::Mixed(state) >> 49), RandomNext());
    }
}

TEST(Random, SearchPathsCanBeChosenByName) {
    const std::vector<std::string> paths = RandomSearchPaths();
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.back(), "plain"); // every processor runs the plain path
    const std::string inUse = RandomSearchPath();
    EXPECT_NE(std::find(paths.begin(), paths.end(), inUse), paths.end());
    EXPECT_FALSE(UseRandomSearchPath("sse9"));
    EXPECT_EQ(RandomSearchPath(), inUse);
    {
        SearchPathChoice choice("plain");
        EXPECT_EQ(RandomSearchPath(), "plain");
    }
    EXPECT_EQ(RandomSearchPath(), inUse);
}

} // namespace
