#pragma once

#include <filesystem>
#include <string_view>

namespace velmora {

// Puts `bytes` in the place of the file at `path` so that nothing is ever
// lost: writes them into a new file beside it, checks every write, syncs the
// new file to the disk and only then renames it over the old one. Any failure
// (a full disk, a folder that cannot be written) raises a FileError naming
// `path` and why; the old file is then as it was and the new one is gone.
//
// Only a regular file is replaced, or a new one created: a folder, device,
// named pipe or socket at `path` is refused with what it is (renaming over a
// device would put a file in its place). A link is followed, and the file it
// leads to replaced; replacing keeps that file's permissions.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

// Raises the FileError that WriteFileAtomically raises for what stands at
// `path` if it is no regular file, so that a long run can refuse its output
// before it starts.
void CheckReplaceable(const std::filesystem::path& path);

} // namespace velmora
