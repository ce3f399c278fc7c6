#include "import_world/world_folder.hpp"

#include <utility>

namespace velmora::osm {

namespace {

// Reading and fitting the streets take most of an import; painting and
// writing the folder the rest.
constexpr double kImportShare = 0.9;

} // namespace

ImportReport ImportWorld(const std::filesystem::path& file, const ImportOptions& options,
                         const std::filesystem::path& directory, const ProgressCallback& progress) {
    ProgressCallback importing;
    if (progress) {
        // The import's own "done" is not the end here: the world is still to write.
        importing = [&progress](const ImportProgress& step) {
            return step.fraction >= 1 || progress({step.fraction * kImportShare, step.stage});
        };
    }
    ImportResult result = ImportOsm(file, options, importing);
    if (progress && !progress({kImportShare, "writing the world"})) {
        throw ImportCancelled();
    }
    WriteImportedWorld(result, directory);
    if (progress) {
        progress({1, "done"});
    }
    return std::move(result.report);
}

} // namespace velmora::osm
