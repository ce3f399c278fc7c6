#include "cli/runner.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "cli/script.hpp"
#include "dump_sink.hpp"
#include "frame_writer.hpp"
#include "load/file_error.hpp"
#include "load/file_reader.hpp"
#include "load/number_text.hpp"
#include "load/snapshot.hpp"
#include "load/world_loader.hpp"
#include "output_guard.hpp"
#include "output_stream.hpp"
#include "progress_bar.hpp"
#include "results/run_summary.hpp"
#include "series_sink.hpp"
#include "sim/spawner.hpp"
#include "sim/traffic_monitor.hpp"
#include "sim/world.hpp"

namespace velmora::cli {

namespace {

void LoadStartingWorld(CWorld& world, const CliOptions& options) {
    if (options.loadState.empty()) {
        LoadWorldAt(world, options.directory);
    } else {
        velmora::RestoreSnapshot(world, options.loadState);
    }
}

// Written beside the target and renamed over it, so that a failed write never
// leaves a broken snapshot under the name.
void SaveState(const CWorld& world, const std::string& fileName) {
    const std::string text = velmora::SnapshotText(world);
    const std::filesystem::path part = fileName + ".part";
    std::ofstream out(part, std::ios::binary);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    std::error_code error;
    if (out) {
        std::filesystem::rename(part, fileName, error);
    }
    if (!out || error) {
        std::filesystem::remove(part, error);
        throw FileError(fileName, 0, "cannot be written");
    }
}

constexpr const char* kStandardOutput = "standard output";

std::vector<ScriptCommand> LoadScript(const std::string& fileName) {
    if (fileName.empty()) {
        return {};
    }
    return ParseScript(ReadFileBytes(fileName, fileName), fileName);
}

// Finds before the first step what would otherwise stop the run late or be
// dropped: a command after the last step, a car added at a junction that the
// city lacks, or a --log car that cannot exist at the end, since no run ends
// with more cars than it starts with, spawns and adds less the ones it
// removes. Commands before `firstStep` belong to the run that was saved, and
// with --save-state those after `lastStep` to the run that continues it.
void CheckBeforeRun(const CWorld& world, const std::vector<ScriptCommand>& script,
                    const CliOptions& options, int64_t firstStep, int64_t lastStep) {
    const std::size_t junctions = world.m_junctions.size();
    int64_t cars = world.m_cars.size() + options.spawn;
    for (const ScriptCommand& command : script) {
        auto fail = [&](const std::string& reason) {
            return FileError(options.scriptFile, command.line, reason);
        };
        if (command.step < firstStep) {
            continue;
        }
        // A saved run leaves its later commands to the run that continues it.
        if (command.step > lastStep && !options.saveState.empty()) {
            continue;
        }
        if (command.step > lastStep) {
            throw fail("step " + std::to_string(command.step) + " is after the last step, " +
                       std::to_string(lastStep));
        }
        if (command.action == ScriptCommand::kAdd) {
            if (static_cast<std::size_t>(command.target) >= junctions) {
                throw fail("junction " + std::to_string(command.target) + " does not exist (" +
                           CountOf(junctions, "junction") + ")");
            }
            ++cars;
        } else if (command.action == ScriptCommand::kRemove) {
            --cars;
        }
    }
    if (options.logCar && *options.logCar >= cars) {
        const std::string car = std::to_string(*options.logCar);
        throw std::runtime_error(
            "--log " + car + ": car " + car + " will not exist (the run ends with at most " +
            CountOf(static_cast<uint64_t>(std::max<int64_t>(cars, 0)), "car") + ")");
    }
}

// Every file the run reads, so that no output replaces one of them.
velmora::COutputGuard InputsOf(const CliOptions& options) {
    velmora::COutputGuard guard;
    if (!options.loadState.empty()) {
        guard.AddInput(options.loadState);
    } else {
        for (const std::string& name : WorldFileNames(options.directory)) {
            guard.AddInput(options.directory / name);
        }
    }
    if (!options.scriptFile.empty()) {
        guard.AddInput(options.scriptFile);
    }
    return guard;
}

void PrintFinalLog(const CWorld& world, int32_t car, velmora::LogLanguage language,
                   std::ostream& out) {
    if (car >= world.m_cars.size()) {
        throw std::runtime_error("--log " + std::to_string(car) + ": car " + std::to_string(car) +
                                 " does not exist (" +
                                 CountOf(static_cast<uint64_t>(world.m_cars.size()), "car") + ")");
    }
    out << world.m_cars[car].LogText(language);
    velmora::CheckWritten(out, kStandardOutput);
}

// Says before the run when the cars asked for cannot all be placed: the roads
// are too short for them, or the run (which continues after step `first`)
// ends before their last round.
void WarnAboutSpawn(const CWorld& world, const CliOptions& options, int64_t first,
                    std::ostream& err) {
    if (options.spawn == 0) {
        return;
    }
    const std::string prefix =
        "velmora-cli: warning: --spawn " + std::to_string(options.spawn) + ": ";
    if (const std::string full = velmora::SpawnCapacityWarning(world, options.spawn);
        !full.empty()) {
        err << prefix << full << "\n";
    }
    // Rounds come before the steps after a multiple of the interval.
    const int64_t firstRound =
        first + 1 + (CSpawner::kInterval - first % CSpawner::kInterval) % CSpawner::kInterval;
    const int64_t last = firstRound + velmora::StepsToSpawn(world, options.spawn) - 1;
    if (last > first + options.steps) {
        err << prefix << "the last of them join before step " << last
            << ", after the last step of this run (" << first + options.steps << ")\n";
    }
}

std::string PlacedNote(const CSpawner& spawner, int64_t total) {
    if (spawner.Done()) {
        return {};
    }
    return GroupedNumber(static_cast<uint64_t>(total - spawner.Remaining())) + " of " +
           GroupedNumber(static_cast<uint64_t>(total)) + " cars placed";
}

// The summaries after the run: prose to `err` with --stats, JSON with
// --stats-json.
void WriteSummaries(const CliOptions& options, const RunSummary& summary, std::ostream& out,
                    std::ostream& err) {
    if (options.stats) {
        WriteSummaryText(err, summary);
    }
    COutputTarget json(options.statsJsonFile, out);
    json.Write(SummaryJson(summary) + "\n");
    json.Close();
}

} // namespace

void RunCli(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress) {
    const std::vector<ScriptCommand> script = LoadScript(options.scriptFile);
    CWorld world;
    // A snapshot brings its own seed; loading a folder draws no number.
    world.SetSeed(options.seed);
    LoadStartingWorld(world, options);
    // A continued run counts its steps on from the saved one.
    const int64_t first = world.StepNumber();
    WarnAboutSpawn(world, options, first, err);
    // A continued run's snapshot was saved after the commands of its step.
    const int64_t firstCommandStep = options.loadState.empty() ? first : first + 1;
    CheckBeforeRun(world, script, options, firstCommandStep, first + options.steps);
    const velmora::COutputGuard guard = InputsOf(options);
    for (const auto& [file, option] : {std::pair{options.dumpFile, "--dump"},
                                       {options.seriesFile, "--series"},
                                       {options.statsJsonFile, "--stats-json"}}) {
        if (!file.empty() && file != "-") {
            guard.Check(file, option);
        }
    }
    CDumpSink dump(options.dumpFile, out);
    CSeriesSink series(options.seriesFile, out);
    // The monitor follows every car, so it runs only when asked for.
    std::optional<CTrafficMonitor> stats;
    if (options.stats || !options.statsJsonFile.empty() || series.IsOpen()) {
        stats.emplace(world, first);
    }
    std::optional<CFrameWriter> frames;
    if (!options.framesDir.empty() || !options.videoFile.empty()) {
        frames.emplace(world, options, guard);
    }
    CSpawner spawner(static_cast<int>(options.spawn));
    // Spawned cars join before the step that they first drive in.
    auto beforeStep = [&](int64_t step) {
        const int before = world.m_cars.size();
        spawner.BeforeStep(world, static_cast<int>(step - 1));
        for (int car = before; stats && car < world.m_cars.size(); ++car) {
            stats->CarAdded(world, car, step - 1);
        }
    };
    auto nextCommand =
        std::find_if(script.begin(), script.end(), [firstCommandStep](const ScriptCommand& c) {
            return c.step >= firstCommandStep;
        });
    // The commands of step S run before the dump of step S, so a dump shows
    // the world that step S + 1 starts from.
    auto afterStep = [&](int64_t step) {
        for (; nextCommand != script.end() && nextCommand->step == step; ++nextCommand) {
            ApplyCommand(world, *nextCommand, options.scriptFile, out, options.logLanguage);
            velmora::CheckWritten(out, kStandardOutput);
            if (stats && nextCommand->action == ScriptCommand::kAdd) {
                stats->CarAdded(world, world.m_cars.size() - 1, step);
            } else if (stats && nextCommand->action == ScriptCommand::kRemove) {
                stats->CarRemoved(nextCommand->target);
            }
        }
        if (step % options.dumpEvery == 0) {
            dump.Write(world, step);
        }
    };

    CProgressBar progress(err, options.steps, showProgress);
    std::chrono::duration<double> stepping{0};
    afterStep(first);
    for (int64_t step = first + 1; step <= first + options.steps; ++step) {
        beforeStep(step);
        // Only the steps themselves are timed: that is the simulation's speed.
        const auto start = std::chrono::steady_clock::now();
        world.Step();
        stepping += std::chrono::steady_clock::now() - start;
        if (frames) {
            frames->AfterStep(step);
        }
        if (stats) {
            const TrafficSample sample = stats->CountStep(world, step);
            if (series.IsOpen()) {
                series.Write(sample);
            }
        }
        afterStep(step);
        progress.Update(step - first, PlacedNote(spawner, options.spawn));
    }
    progress.Finish();
    if (frames) {
        frames->Finish();
    }
    dump.Close();
    series.Close();
    if (!options.saveState.empty()) {
        SaveState(world, options.saveState);
    }
    if (options.logCar) {
        PrintFinalLog(world, *options.logCar, options.logLanguage, out);
    }
    if (stats) {
        WriteSummaries(options, Summarize(world, *stats, options.steps, stepping.count()), out,
                       err);
    }
}

} // namespace velmora::cli
