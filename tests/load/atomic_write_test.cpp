/*
 * Checks that WriteFileAtomically either puts the new bytes in place whole or throws a FileError
 * and leaves the target and its folder as they were. WriteError turns either outcome into text
 * that a test can compare, ReadText reads back what the file holds, and Leftovers lists what a
 * write left beside it. The refusal test runs once for each row of kSpecials, whose function makes
 * or names the path to be refused. Two more tests break a write part way, one with a full file
 * system and one with a file size limit.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

#include "full_disk.hpp"
#include "load/atomic_write.hpp"
#include "load/file_error.hpp"
#include "test_world.hpp"

namespace velmora {
namespace {

// A file that cannot be opened gives an empty string too, so comparing with "" does not show that
// the file exists.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string WriteError(const std::filesystem::path& path, std::string_view bytes) {
    try {
        WriteFileAtomically(path, bytes);
    } catch (const FileError& error) {
        return error.what();
    }
    return "written";
}

// The files in `folder` other than `except`: a failed write leaves none.
std::vector<std::string> Leftovers(const std::filesystem::path& folder, const std::string& except) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // CFullDisk::Fill leaves "filler" on its disk, so that name is no trace of the write.
        if (name != except && name != "filler") {
            names.push_back(name);
        }
    }
    return names;
}

TEST(AtomicWrite, ReplacesAFileKeepingItsPermissionsAndFollowsALink) {
    TempDir dir;
    const auto file = dir.Path() / "notes.txt";
    WriteFile(file, "old");
    // Under the common umask of 022 a new file gets 0644, so finding 0640 afterwards shows that
    // the mode was carried over.
    std::filesystem::permissions(file, std::filesystem::perms(0640));
    WriteFileAtomically(file, "new text");
    EXPECT_EQ(ReadText(file), "new text");
    EXPECT_EQ(std::filesystem::status(file).permissions(), std::filesystem::perms(0640));

    const auto link = dir.Path() / "link.txt";
    std::filesystem::create_symlink(file, link);
    WriteFileAtomically(link, "through the link");
    // is_symlink looks at the link itself: a rename onto the link's own name would have put a
    // regular file there.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadText(file), "through the link");

    WriteFileAtomically(dir.Path() / "fresh.txt", "");
    EXPECT_EQ(ReadText(dir.Path() / "fresh.txt"), "");
    // With no name excepted, notes.txt, link.txt and fresh.txt make three. This also shows that
    // the empty file was really created.
    EXPECT_EQ(Leftovers(dir.Path(), "").size(), 3u);
}

// What must never be replaced by a regular file, and what it is called.
struct Special {
    const char* name;
    std::function<std::filesystem::path(const std::filesystem::path& dir)> make;
    const char* kind;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failed case instead
// of the bytes of the struct.
void PrintTo(const Special& special, std::ostream* out) {
    *out << special.name;
}

class AtomicWriteRefusalTest : public ::testing::TestWithParam<Special> {};

TEST_P(AtomicWriteRefusalTest, RefusesWhatIsNoRegularFileAndLeavesIt) {
    TempDir dir;
    const std::filesystem::path path = GetParam().make(dir.Path());
    // status() follows links, so for the link to a device both readings give the type of the
    // device.
    const auto before = std::filesystem::status(path).type();
    EXPECT_EQ(WriteError(path, "text"),
              path.string() + ": cannot be replaced: it is " + GetParam().kind);
    EXPECT_EQ(std::filesystem::status(path).type(), before);
    EXPECT_THROW(CheckReplaceable(path), FileError);
    // /dev/null lies outside the temporary folder, and /dev is full of entries that have nothing
    // to do with the write.
    if (path.parent_path() == dir.Path()) {
        EXPECT_EQ(Leftovers(dir.Path(), path.filename().string()), std::vector<std::string>());
    }
}

const Special kSpecials[] = {
    {"CharacterDevice", [](auto&) { return std::filesystem::path("/dev/null"); },
     "a character device"},
    {"NamedPipe",
     [](const std::filesystem::path& dir) {
         const auto path = dir / "pipe";
         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
         return path;
     },
     "a named pipe"},
    {"Folder",
     [](const std::filesystem::path& dir) {
         std::filesystem::create_directory(dir / "folder");
         return dir / "folder";
     },
     "a folder"},
    {"Socket",
     [](const std::filesystem::path& dir) {
         const auto path = dir / "socket";
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         // The zeroed address and the copy of at most one byte less than the array keep the path
         // NUL-terminated. A longer path would be cut and the socket bound under another name.
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         path.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
         // bind() creates the socket file, and it stays in the folder after the descriptor is
         // closed.
         EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
         ::close(fd);
         return path;
     },
     "a socket"},
    {"LinkToADevice",
     [](const std::filesystem::path& dir) {
         std::filesystem::create_symlink("/dev/zero", dir / "zero");
         return dir / "zero";
     },
     "a character device"},
};

INSTANTIATE_TEST_SUITE_P(Specials, AtomicWriteRefusalTest, ::testing::ValuesIn(kSpecials),
                         [](const auto& info) { return std::string(info.param.name); });

// On a file system that fills up part way through the new file, the old one
// stays as it was and nothing else is left behind.
TEST(AtomicWrite, OnAFullDiskKeepsTheOldFile) {
    CFullDisk disk;
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a small file system needs root";
    }
    const auto file = disk.Path() / "city.velmora";
    WriteFile(file, "the old snapshot");
    // The new file needs 64 KiB and finds about 8 KiB free, so some of it can be written before
    // the disk is full.
    disk.Fill(8 * 1024);
    const std::string big(64 * 1024, 'n');
    EXPECT_EQ(WriteError(file, big),
              file.string() + ": cannot be written: No space left on device");
    EXPECT_EQ(ReadText(file), "the old snapshot");
    EXPECT_EQ(Leftovers(disk.Path(), "city.velmora"), std::vector<std::string>());
}

// A file size limit fails the writes in the same way for anyone: the
// kernel refuses the write past it.
TEST(AtomicWrite, AWriteRefusedPartWayKeepsTheOldFile) {
    TempDir dir;
    const auto file = dir.Path() / "city.velmora";
    WriteFile(file, "the old snapshot");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Going past the limit raises SIGXFSZ, which ends the process by default. It has to be ignored
    // before the limit is lowered, so that the write returns an error instead.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Lowering the soft limit alone lets the process raise it again without privileges. The old
    // limit is back before the checks below, so their output is not held to 4096 bytes.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string error = WriteError(file, std::string(64 * 1024, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(error, file.string() + ": cannot be written: File too large");
    EXPECT_EQ(ReadText(file), "the old snapshot");
    EXPECT_EQ(Leftovers(dir.Path(), "city.velmora"), std::vector<std::string>());
}

TEST(AtomicWrite, NamesWhyAFileCannotBeMade) {
    TempDir dir;
    EXPECT_EQ(WriteError(dir.Path() / "no" / "such.txt", "x"),
              (dir.Path() / "no" / "such.txt").string() +
                  ": cannot be written: cannot create a file beside it: No such file or directory");
    // No link is involved here: "dangling" is a free name in an existing folder, so the write
    // creates the file.
    EXPECT_EQ(WriteError(dir.Path() / "dangling", "x"), "written");
    std::filesystem::create_symlink(dir.Path() / "nowhere" / "x", dir.Path() / "broken");
    EXPECT_EQ(WriteError(dir.Path() / "broken", "x"),
              (dir.Path() / "broken").string() +
                  ": cannot be written: it is a link that leads to no file");
}

} // namespace
} // namespace velmora
