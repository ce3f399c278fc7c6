#pragma once

#include <QString>
#include <string_view>

namespace velmora {

// Writes `bytes` in the place of the file at `path` the way every save of the
// program does (velmora::WriteFileAtomically): beside it first, every write
// checked, synced, then renamed over it; only a regular file is replaced.
// False when it cannot be done, with the reason in `error` (the old file is
// then as it was).
bool SaveFile(const QString& path, std::string_view bytes, QString& error);

} // namespace velmora
