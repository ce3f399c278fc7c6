/*
 * Loads the world in VELMORA_WORLD_DIR and checks its road graph, its sprites and how the junction
 * pictures fit the map. One static CWorld serves the whole suite; the tests only read it, so they
 * don't depend on their order. Pixels lie row by row as 32-bit values with alpha in the top byte,
 * and the helpers at the top take them apart for the sprite and map tests.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "load/world_loader.hpp"

namespace velmora::worldgen {

// The world that the build generates and the program starts with.
namespace {

// The world is loaded once for all tests, so a test that changed it would change what later ones
// see.
class DefaultWorld : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        world = new CWorld;
        LoadWorld(*world, VELMORA_WORLD_DIR);
    }
    static void TearDownTestSuite() {
        delete world;
        world = nullptr;
    }
    static CWorld* world;
};

CWorld* DefaultWorld::world = nullptr;

bool Transparent(uint32_t pixel) {
    return (pixel >> 24) == 0;
}

// Shifts the wanted byte down and masks the rest: 0x00C08040 with shift 8 gives 0x80, or 128.
int Channel(uint32_t pixel, int shift) {
    return (pixel >> shift) & 0xFF;
}

// A sprite with both transparent and opaque pixels, and no dark rim where
// they meet: antialiasing against black would leave one.
void ExpectCleanSprite(const Picture& sprite, const std::string& name) {
    SCOPED_TRACE(name);
    // Returns from this helper only, before any pixel is read; the calling test goes on to its
    // next sprite.
    ASSERT_FALSE(sprite.empty());
    const auto at = [&](int x, int y) { return sprite.pixels[std::size_t(y) * sprite.width + x]; };
    int transparent = 0;
    int darkRim = 0;
    for (int y = 0; y < sprite.height; ++y) {
        for (int x = 0; x < sprite.width; ++x) {
            const uint32_t p = at(x, y);
            if (Transparent(p)) {
                ++transparent;
                // The colour bytes must be zero too, not just alpha.
                EXPECT_EQ(p, 0u);
                continue;
            }
            // Each bounds check comes before its at() call and keeps it inside the picture. The
            // picture's own border doesn't count as transparent: a pixel at x = 0 is judged by its
            // other neighbours.
            const bool edge = (x > 0 && Transparent(at(x - 1, y))) ||
                              (y > 0 && Transparent(at(x, y - 1))) ||
                              (x + 1 < sprite.width && Transparent(at(x + 1, y))) ||
                              (y + 1 < sprite.height && Transparent(at(x, y + 1)));
            // A pixel is dark only if its brightest channel is below 20: (19, 19, 19) counts on an
            // edge, (0, 0, 20) does not.
            const int brightest = std::max({Channel(p, 16), Channel(p, 8), Channel(p, 0)});
            darkRim += edge && brightest < 20 ? 1 : 0;
        }
    }
    EXPECT_GT(transparent, 0);
    EXPECT_LT(transparent, sprite.width * sprite.height);
    EXPECT_EQ(darkRim, 0);
}

// An entry of -1 in next means no road in that heading.
int LinkCount(const Junction& junction) {
    return static_cast<int>(std::count_if(junction.next.begin(), junction.next.end(),
                                          [](int32_t n) { return n != -1; }));
}

TEST_F(DefaultWorld, HasACountOfJunctionsThatLetsEveryLightCycle) {
    const std::size_t count = world->m_junctions.size();
    EXPECT_TRUE(count == 13 || count == 17 || count == 19) << count;
    EXPECT_EQ(world->m_cars.size(), 9);
}

TEST_F(DefaultWorld, HasOnlyJunctionsWithPicturesAndNoDeadEnds) {
    for (std::size_t j = 0; j < world->m_junctions.size(); ++j) {
        const Junction& junction = world->m_junctions[j];
        SCOPED_TRACE("junction " + std::to_string(j));
        // Kinds 1 and 4 have empty sprites, as the sprite table test below checks, so they are not
        // allowed here.
        EXPECT_TRUE(junction.kind == 0 || junction.kind == 2 || junction.kind == 3 ||
                    junction.kind == -1);
        EXPECT_GE(LinkCount(junction), 2);
    }
}

TEST_F(DefaultWorld, CarSpritesAre32By32WithTransparentSurroundings) {
    for (int slot = 0; slot < 36; ++slot) {
        const Picture& sprite = world->m_carSprites[slot];
        // The slots form four groups of nine, with places 5 and 7 of each group empty: 5, 7, 14,
        // 16, 23, 25, 32 and 34. The other 28 must hold a picture.
        if (slot % 9 == 5 || slot % 9 == 7) {
            EXPECT_TRUE(sprite.empty()) << slot;
            continue;
        }
        EXPECT_EQ(sprite.width, 32);
        EXPECT_EQ(sprite.height, 32);
        ExpectCleanSprite(sprite, "car slot " + std::to_string(slot));
    }
}

TEST_F(DefaultWorld, JunctionAndLightSpritesExistForKindsZeroTwoThree) {
    const std::array<const std::array<Picture, 5>*, 4> tables = {
        &world->m_junctionSprites, &world->m_greenLightSprites, &world->m_redLightSprites,
        &world->m_yellowLightSprites};
    for (const auto* table : tables) {
        for (int kind = 0; kind < 5; ++kind) {
            if (kind == 1 || kind == 4) {
                EXPECT_TRUE((*table)[kind].empty());
            } else {
                ExpectCleanSprite((*table)[kind], "kind " + std::to_string(kind));
            }
        }
    }
    for (int kind : {0, 2, 3}) {
        EXPECT_NE(world->m_greenLightSprites[kind].pixels, world->m_redLightSprites[kind].pixels);
        EXPECT_NE(world->m_greenLightSprites[kind].pixels,
                  world->m_yellowLightSprites[kind].pixels);
    }
}

// Junction backgrounds are drawn over the map at every junction; they must
// not show as patches.
TEST_F(DefaultWorld, JunctionBackgroundsMatchTheMapUnderThem) {
    struct Offset {
        int kind, dx, dy;
    };
    // Where the top left corner of each kind's picture lies, relative to the junction. For kind 0
    // at (300, 300), sprite pixel (10, 5) lies on map pixel (250, 250). Kind -1 has no entry, so
    // its junctions are skipped.
    const Offset offsets[] = {{0, -60, -55}, {3, -62, -46}, {2, -56, -55}};
    const Picture& map = world->m_background;
    int compared = 0;
    for (const Junction& junction : world->m_junctions) {
        for (const Offset& o : offsets) {
            if (junction.kind != o.kind) {
                continue;
            }
            const Picture& sprite = world->m_junctionSprites[o.kind];
            for (int y = 0; y < sprite.height; ++y) {
                for (int x = 0; x < sprite.width; ++x) {
                    const uint32_t p = sprite.pixels[std::size_t(y) * sprite.width + x];
                    if (Transparent(p)) {
                        continue;
                    }
                    const int mx = junction.x + o.dx + x;
                    const int my = junction.y + o.dy + y;
                    // Must come before the map is read, as the index below is only valid inside
                    // it.
                    ASSERT_TRUE(mx >= 0 && my >= 0 && mx < map.width && my < map.height);
                    const uint32_t m = map.pixels[std::size_t(my) * map.width + mx];
                    for (int shift : {0, 8, 16}) {
                        // A channel may differ by 2, so 100 against 102 passes and 103 fails. The
                        // assertion ends the test at the first bad pixel instead of reporting
                        // thousands.
                        ASSERT_LE(std::abs(Channel(p, shift) - Channel(m, shift)), 2)
                            << "at map pixel " << mx << ", " << my;
                    }
                    ++compared;
                }
            }
        }
    }
    // Without this the test would also pass if no pixel had been compared at all.
    EXPECT_GT(compared, 0);
}

TEST_F(DefaultWorld, MapHoldsEveryJunctionsPictures) {
    const Picture& map = world->m_background;
    for (const Junction& junction : world->m_junctions) {
        // The kind 0 green light stands for the light pictures at every junction. The leftmost
        // junction may lie at x = 60 and the topmost at y = 58.
        const Picture& light = world->m_greenLightSprites[0];
        EXPECT_GE(junction.x - 60, 0);
        EXPECT_GE(junction.y - 58, 0);
        EXPECT_LE(junction.x - 39 + light.width, map.width);
        EXPECT_LE(junction.y - 58 + light.height, map.height);
    }
}

} // namespace

} // namespace velmora::worldgen
