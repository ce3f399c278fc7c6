/*
 * Mounts a 256 KiB tmpfs over a temporary folder, fills it on request and detaches it at the end.
 */
#include "full_disk.hpp"

#include <sys/mount.h>

#include <fstream>
#include <string>

namespace velmora {

CFullDisk::CFullDisk() {
    m_mounted =
        ::mount("tmpfs", m_dir.Path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") == 0;
}

// Runs before m_dir is destroyed, so the folder is no longer a mount point when its own cleanup
// starts.
CFullDisk::~CFullDisk() {
    if (m_mounted) {
        ::umount2(m_dir.Path().c_str(), MNT_DETACH);
    }
}

void CFullDisk::Fill(std::size_t leaveFree) {
    const std::filesystem::path filler = m_dir.Path() / "filler";
    {
        std::ofstream out(filler, std::ios::binary);
        const std::string block(4096, 'x');
        // Flushing each block makes a full disk end the loop at once.
        while (out.write(block.data(), static_cast<std::streamsize>(block.size())) && out.flush()) {
        }
    }
    const auto size = std::filesystem::file_size(filler);
    std::filesystem::resize_file(filler, size > leaveFree ? size - leaveFree : 0);
}

} // namespace velmora
