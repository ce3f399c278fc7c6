#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "load/world_loader.hpp"
#include "results/dump.hpp"
#include "test_world.hpp"

namespace velmora::cli {

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RunResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built velmora-cli on the test world, from a scratch folder.
class CliRunTest : public ::testing::Test {
  protected:
    void SetUp() override { WriteTestWorld(World()); }

    std::filesystem::path World() const { return m_world.Path(); }
    std::filesystem::path Scratch(const std::string& name) const { return m_scratch.Path() / name; }

    // Runs velmora-cli with `args`, standard output to "out.txt" unless
    // `output` redirects it elsewhere.
    RunResult Run(const std::string& args, const std::string& output = "> out.txt") const {
        return RunShell(Cli() + " " + args + " " + output + " 2> err.txt");
    }
    // Runs a shell command line in the scratch folder; Cli() stands for the
    // runner in it.
    RunResult RunShell(const std::string& line) const {
        const std::string command = "cd '" + m_scratch.Path().string() + "' && " + line;
        const int raw = std::system(command.c_str());
        RunResult result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = ReadText(Scratch("out.txt"));
        result.err = ReadText(Scratch("err.txt"));
        return result;
    }
    // A run that hangs fails after a minute instead of blocking the suite.
    static std::string Cli() { return "timeout -s KILL 60 '" VELMORA_CLI "'"; }
    std::string WorldArg() const { return "--dir '" + World().string() + "'"; }

    TempDir m_world;
    TempDir m_scratch;
};

// The same world run in this process, to hold the runner's output against.
class CReferenceRun {
  public:
    explicit CReferenceRun(const std::filesystem::path& directory) {
        LoadWorld(m_world, directory);
    }
    CWorld& World() { return m_world; }
    std::string Dump(int64_t step) {
        std::string line;
        AppendDumpLine(line, m_world, step);
        return line;
    }

  private:
    CWorld m_world;
};

// The lines of a text, each with its "\n".
inline std::vector<std::string> TerminatedLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line + "\n");
    }
    return lines;
}

} // namespace velmora::cli
