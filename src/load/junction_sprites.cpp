/*
 * Ties each junction sprite file to a picture table and a kind in one fixed list, which the loader
 * walks to fill the world.
 */
#include "load/junction_sprites.hpp"

#include "load/bmp_reader.hpp"

namespace velmora {

const std::array<JunctionSpriteFile, 12>& JunctionSpriteFiles() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::array<JunctionSpriteFile, 12> files{{
        {"Junc X bg.bmp", &CWorld::m_junctionSprites, 0},
        {"Junc X tl r.bmp", &CWorld::m_redLightSprites, 0},
        {"Junc X tl g.bmp", &CWorld::m_greenLightSprites, 0},
        {"Junc X tl y.bmp", &CWorld::m_yellowLightSprites, 0},
        {"Junc T s bg.bmp", &CWorld::m_junctionSprites, 3},
        {"Junc T s tl r.bmp", &CWorld::m_redLightSprites, 3},
        {"Junc T s tl g.bmp", &CWorld::m_greenLightSprites, 3},
        {"Junc T s tl y.bmp", &CWorld::m_yellowLightSprites, 3},
        {"Junc T w bg.bmp", &CWorld::m_junctionSprites, 2},
        {"Junc T w tl r.bmp", &CWorld::m_redLightSprites, 2},
        {"Junc T w tl g.bmp", &CWorld::m_greenLightSprites, 2},
        {"Junc T w tl y.bmp", &CWorld::m_yellowLightSprites, 2},
    }};
    return files;
}

void LoadJunctionSprites(CWorld& world, const std::filesystem::path& directory) {
    // The member pointer picks the table within this world and the kind picks the slot: "Junc T w
    // tl g.bmp" goes to m_greenLightSprites[2].
    for (const JunctionSpriteFile& file : JunctionSpriteFiles()) {
        (world.*file.table)[file.kind] = LoadBitmapFile(directory, file.name);
    }
}

} // namespace velmora
