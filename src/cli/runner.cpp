#include "cli/runner.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "cli/script.hpp"
#include "dump_sink.hpp"
#include "frame_writer.hpp"
#include "load/atomic_write.hpp"
#include "load/file_error.hpp"
#include "load/file_reader.hpp"
#include "load/number_text.hpp"
#include "load/signals_file.hpp"
#include "load/snapshot.hpp"
#include "load/world_loader.hpp"
#include "output_guard.hpp"
#include "output_stream.hpp"
#include "progress_bar.hpp"
#include "results/run_summary.hpp"
#include "series_sink.hpp"
#include "sim/simulation.hpp"
#include "sim/spawner.hpp"

namespace velmora::cli {

namespace {

// The lights' controllers that the options put in place of the folder's.
void SetLights(CWorld& world, const CliOptions& options) {
    if (!options.signalsFile.empty()) {
        LoadSignals(world, options.signalsFile, options.signalsFile);
    } else if (options.controller) {
        SignalSettings settings;
        settings.kind = *options.controller;
        ApplySignals(world, std::vector<SignalSettings>(world.m_junctions.size(), settings));
    }
}

// A snapshot brings its own seed, lights and the cars it has still to spawn;
// loading a folder draws no number.
void LoadStartingWorld(CSimulation& simulation, const CliOptions& options) {
    if (options.loadState.empty()) {
        simulation.Load([&options](CWorld& world) {
            world.SetSeed(options.seed);
            LoadWorldAt(world, options.directory);
            SetLights(world, options);
        });
    } else {
        velmora::RestoreSnapshot(simulation, options.loadState);
    }
}

// A world counts its steps up to CWorld::kLastStep, and a continued run
// counts on from its snapshot's step, which may lie anywhere up to there.
void CheckLastStep(const CliOptions& options, int64_t first) {
    if (options.steps > CWorld::kLastStep - first) {
        throw std::runtime_error("--steps " + std::to_string(options.steps) + ": from step " +
                                 std::to_string(first) + " the run would go past step " +
                                 std::to_string(CWorld::kLastStep) +
                                 ", the last that a world counts to");
    }
}

constexpr const char* kStandardOutput = "standard output";
constexpr const char* kStandardError = "standard error";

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
                    const CliOptions& options, int64_t spawn, int64_t firstStep, int64_t lastStep) {
    const std::size_t junctions = world.m_junctions.size();
    int64_t cars = world.m_cars.size() + spawn;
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

// Every file the run reads, so that no output replaces one of them: a
// continued run reads the world folder that its snapshot names, too.
velmora::COutputGuard InputsOf(const CliOptions& options, const CWorld& world) {
    velmora::COutputGuard guard;
    std::filesystem::path folder = options.directory;
    if (!options.loadState.empty()) {
        guard.AddInput(options.loadState);
        folder = world.m_sourceFolder;
    }
    for (const std::string& name : WorldFileNames(folder, world.m_sourceList)) {
        guard.AddInput(folder / name);
    }
    if (std::error_code error; std::filesystem::exists(folder / kSignalsFileName, error)) {
        guard.AddInput(folder / kSignalsFileName);
    }
    if (!options.signalsFile.empty()) {
        guard.AddInput(options.signalsFile);
    }
    if (!options.scriptFile.empty()) {
        guard.AddInput(options.scriptFile);
    }
    return guard;
}

// Every file that the run writes, each over no input and none over another,
// refused before the first step. The snapshot may replace the one that the
// run continues, and must be a file that can be replaced.
void CheckOutputs(const CliOptions& options, velmora::COutputGuard& guard) {
    for (const auto& [file, option] : {std::pair{options.dumpFile, "--dump"},
                                       {options.seriesFile, "--series"},
                                       {options.statsJsonFile, "--stats-json"},
                                       {options.videoFile, "--video"}}) {
        if (!file.empty() && file != "-") {
            guard.AddOutput(file, option);
        }
    }
    if (!options.saveState.empty()) {
        guard.AddOutput(options.saveState, "--save-state", options.loadState);
        velmora::CheckReplaceable(options.saveState);
    }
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
// `spawn` counts the cars that the snapshot had still to spawn, too.
void WarnAboutSpawn(const CWorld& world, const CliOptions& options, int64_t spawn, int64_t first,
                    std::ostream& err) {
    if (spawn == 0) {
        return;
    }
    const std::string prefix = "velmora-cli: warning: " +
                               (options.spawn == spawn ? "--spawn " + std::to_string(spawn)
                                                       : std::to_string(spawn) + " cars to spawn") +
                               ": ";
    if (const std::string full = velmora::SpawnCapacityWarning(world, spawn); !full.empty()) {
        err << prefix << full << "\n";
    }
    // Rounds come before the steps after a multiple of the interval.
    const int64_t firstRound =
        first + 1 + (CSpawner::kInterval - first % CSpawner::kInterval) % CSpawner::kInterval;
    const int64_t last = firstRound + velmora::StepsToSpawn(world, spawn) - 1;
    if (last > first + options.steps) {
        err << prefix << "the last of them join before step " << last
            << ", after the last step of this run (" << first + options.steps << ")\n";
    }
}

std::string PlacedNote(const CSimulation& simulation, int64_t total) {
    if (simulation.PendingSpawn() == 0) {
        return {};
    }
    return GroupedNumber(static_cast<uint64_t>(total - simulation.PendingSpawn())) + " of " +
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

std::optional<std::size_t> MeasuredJunctions(const CliOptions& options,
                                             const CSimulation& simulation) {
    if (!options.measures) {
        return {};
    }
    return simulation.World().m_junctions.size();
}

// The runner's outputs after every step: frames, the series row, the script's
// commands and the dump, in that order, and the progress bar.
class CRunOutputs : public CSimulationObserver {
  public:
    CRunOutputs(const CliOptions& options, const std::vector<ScriptCommand>& script,
                int64_t firstCommandStep, std::ostream& out, std::ostream& err, bool showProgress,
                const COutputGuard& guard, CSimulation& simulation)
        : m_options(options), m_script(script), m_out(out), m_simulation(simulation),
          m_dump(options.dumpFile, out),
          m_series(options.seriesFile, out, MeasuredJunctions(options, simulation)),
          m_progress(err, options.steps, showProgress), m_first(simulation.StepNumber()),
          m_spawn(simulation.PendingSpawn() + options.spawn) {
        m_nextCommand =
            std::find_if(script.begin(), script.end(), [firstCommandStep](const ScriptCommand& c) {
                return c.step >= firstCommandStep;
            });
        if (!options.framesDir.empty() || !options.videoFile.empty()) {
            m_frames.emplace(simulation.World(), options, guard);
        }
    }

    bool WantsSeries() const { return m_series.IsOpen(); }

    void OnStepped(const CSimulation& simulation) override {
        const int64_t step = simulation.StepNumber();
        if (m_frames) {
            m_frames->AfterStep(step);
        }
        if (m_series.IsOpen()) {
            m_series.Write(simulation.LastSample(), simulation.Monitor()->StepMeasures());
        }
        AfterCommands(step);
        m_progress.Update(step - m_first, PlacedNote(simulation, m_spawn));
    }

    // The commands of step S run before the dump of step S, so a dump shows
    // the world that step S + 1 starts from.
    void AfterCommands(int64_t step) {
        for (; m_nextCommand != m_script.end() && m_nextCommand->step == step; ++m_nextCommand) {
            ApplyCommand(m_simulation, *m_nextCommand, m_options.scriptFile, m_out,
                         m_options.logLanguage);
            velmora::CheckWritten(m_out, kStandardOutput);
        }
        if (step % m_options.dumpEvery == 0) {
            m_dump.Write(m_simulation.World(), step);
        }
    }

    void Finish() {
        m_progress.Finish();
        if (m_frames) {
            m_frames->Finish();
        }
        m_dump.Close();
        m_series.Close();
    }

  private:
    const CliOptions& m_options;
    const std::vector<ScriptCommand>& m_script;
    std::vector<ScriptCommand>::const_iterator m_nextCommand;
    std::ostream& m_out;
    CSimulation& m_simulation;
    CDumpSink m_dump;
    CSeriesSink m_series;
    CProgressBar m_progress;
    std::optional<CFrameWriter> m_frames;
    int64_t m_first;
    // The cars to spawn in this run: those of --spawn and of the snapshot.
    int64_t m_spawn;
};

} // namespace

void RunCli(const CliOptions& options, std::ostream& out, std::ostream& err, bool showProgress) {
    const std::vector<ScriptCommand> script = LoadScript(options.scriptFile);
    CSimulation simulation;
    LoadStartingWorld(simulation, options);
    const CWorld& world = simulation.World();
    // A continued run counts its steps on from the saved one.
    const int64_t first = world.StepNumber();
    CheckLastStep(options, first);
    const int64_t spawn = simulation.PendingSpawn() + options.spawn;
    WarnAboutSpawn(world, options, spawn, first, err);
    // A continued run's snapshot was saved after the commands of its step.
    const int64_t firstCommandStep = options.loadState.empty() ? first : first + 1;
    CheckBeforeRun(world, script, options, spawn, firstCommandStep, first + options.steps);
    velmora::COutputGuard guard = InputsOf(options, world);
    CheckOutputs(options, guard);
    CRunOutputs outputs(options, script, firstCommandStep, out, err, showProgress, guard,
                        simulation);
    // The monitor follows every car, so it runs only when asked for.
    simulation.SetMonitoring(options.stats || !options.statsJsonFile.empty() ||
                                 outputs.WantsSeries(),
                             true, options.measures);
    simulation.Spawn(options.spawn);
    outputs.AfterCommands(first);
    simulation.AddObserver(&outputs);
    simulation.Step(options.steps);
    simulation.RemoveObserver(&outputs);
    outputs.Finish();
    if (!options.saveState.empty()) {
        velmora::WriteFileAtomically(options.saveState, velmora::SnapshotText(simulation));
    }
    if (options.logCar) {
        PrintFinalLog(world, *options.logCar, options.logLanguage, out);
    }
    if (const CTrafficMonitor* monitor = simulation.Monitor()) {
        WriteSummaries(options,
                       Summarize(world, *monitor, options.steps, simulation.SteppingSeconds()), out,
                       err);
    }
    // The warnings, the progress bar and the summary are part of the run.
    velmora::CheckWritten(err, kStandardError);
}

} // namespace velmora::cli
