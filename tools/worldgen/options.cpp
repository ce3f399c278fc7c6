/*
 * Describes the world generator's command line as a table of rows. Most rows are bound directly to
 * a field of the caller's options, and the check at the end rejects combinations that no single
 * row can see. The outputs may be combined freely, but at least one is required.
 */
#include "worldgen/options.hpp"

#include "cmdline/option_rows.hpp"

namespace velmora::worldgen {

namespace {

// The largest grid worth asking for: its map picture would already be far
// beyond what a BMP file can hold, and its graph is written in seconds.
constexpr int kMaxSide = 2000;

} // namespace

// New options are one row each; the parser and the help follow.
COptionTable OptionTable(GeneratorOptions& options) {
    COptionTable table("velmora-worldgen", "[OPTIONS]",
                       "Makes a Velmora world: a city of junctions on a painted map, with the\n"
                       "sprites of its cars and traffic lights.");
    table
        .Add(TextRow("--out", "DIR",
                     "write a world into DIR: World.txt, Map.bmp, Roads.txt and the 40 sprites",
                     options.worldDirectory))
        .Add(TextRow("--art", "DIR", "write the window's art into DIR: tool bar, cursors and icon",
                     options.artDirectory))
        .Add(TextRow("--icons", "DIR",
                     "write the program's icon at the desktop's sizes as "
                     "DIR/SIZExSIZE/apps/velmora.png",
                     options.iconDirectory))
        .Add(NumberRow("--columns", "C", "junction columns of the city (default: 5)",
                       options.columns, 2, kMaxSide))
        .Add(NumberRow("--rows", "R", "junction rows of the city (default: 4)", options.rows, 2,
                       kMaxSide))
        .Add(TextRow("--roads", "FILE",
                     "paint the world of the road graph FILE (a Roads.txt) instead of a grid "
                     "city: roads at any angle, plates, buildings and trees",
                     options.roadsFile))
        .Add(SeedRow(options.seed, "the buildings, parks and countryside", 1))
        .Add(FlagRow("--graph-only",
                     "paint no map, only a small plain tile of ground (for cities far too large "
                     "to paint)",
                     options.graphOnly))
        .AddCheck([](const GivenOptions& given) {
            // Options that only shape the world are not enough: --graph-only alone is refused,
            // while --icons DIR alone passes.
            if (!given.contains("--out") && !given.contains("--art") &&
                !given.contains("--icons")) {
                throw UsageError(
                    "nothing to do: give --out DIR, --art DIR, --icons DIR or several");
            }
            // Asks what was given and not what the fields hold, because columns and rows have
            // defaults: an explicit --columns 5 leaves the same value as none, yet it must be
            // refused beside --roads. The seed and --graph-only are not refused here.
            if (given.contains("--roads") &&
                (given.contains("--columns") || given.contains("--rows"))) {
                throw UsageError("--roads paints the graph it names: give no --columns or --rows");
            }
        })
        .AddNotes("Exit status: 0 success, 1 write error, 2 usage error.\n");
    // The table keeps its ties to the fields of `options`, so the caller reads the results there
    // and not from the table.
    return table;
}

} // namespace velmora::worldgen
