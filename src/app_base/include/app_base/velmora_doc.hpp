#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <string>

#include "sim/simulation.hpp"

namespace velmora {

// Starts a simulation: loads its world (throwing when the world files cannot
// be used) and puts any cars asked for on the road.
using WorldLoader = std::function<void(CSimulation&)>;
// The text of the snapshot of a simulation to be saved at a file, written
// with whatever must go beside it; throws when it cannot be made.
using SnapshotMaker = std::function<std::string(const CSimulation&, const std::filesystem::path&)>;

// The one document of the program. Its content is the running simulation:
// Save writes it as a snapshot, Open restores a snapshot or loads the world
// of a world's list file. The document keeps the file's name for later saves,
// and whether that file is a snapshot, since Save writes over nothing else
// without asking; its title is the world's name.
//
// The document has unsaved changes when the simulation has taken a step, a
// car has been added or removed or the roads have been edited since it was
// last loaded, opened, restarted or saved: then closing, restarting or
// opening another world would lose something that no file holds.
class CVelmoraDoc : private CSimulationObserver {
  public:
    CVelmoraDoc();
    ~CVelmoraDoc() override;
    CVelmoraDoc(const CVelmoraDoc&) = delete;
    CVelmoraDoc& operator=(const CVelmoraDoc&) = delete;

    // Starts the simulation with `loadWorld`; throws when it cannot.
    void OnLoad(const WorldLoader& loadWorld);
    // A fresh untitled document; the world is left as it is.
    void OnNewDocument();
    // Reads `path` into a world of its own, which takes the place of the
    // document's world only once all of it has been read and checked; on
    // failure the running simulation is untouched and `error` says why.
    bool OnOpenDocument(const QString& path, QString& error);
    // Writes the running simulation to `path` as a snapshot, atomically:
    // the text that `make` gives, by default the snapshot naming the world's
    // own folder.
    bool OnSaveDocument(const QString& path, QString& error, const SnapshotMaker& make = {});
    // Whether Save may write over the document's file without asking: it
    // was opened or written as a snapshot, and still holds one.
    bool CanSaveInPlace() const;
    // Puts the world back as it was loaded: the file last opened is read
    // again, or, when none was, `loadWorld` starts the simulation as it did at
    // start-up. The new world takes the old one's place only once complete;
    // on failure the running simulation is untouched and `error` says why.
    // Then `edit`, when given, edits the world loaded (the edits made to the
    // one before, made again), before it counts as saved.
    bool OnRestart(const WorldLoader& loadWorld, QString& error,
                   const std::function<void()>& edit = {});

    // The world's name: the snapshot's name without its suffix, the world
    // folder's name, or "Untitled" for a new document and a world built in
    // memory.
    const QString& Title() const { return m_title; }
    const QString& PathName() const { return m_pathName; }

    bool IsModified() const {
        return m_stepsSinceSaved > 0 || m_carChangesSinceSaved > 0 || m_roadEditsSinceSaved > 0;
    }
    int64_t StepsSinceSaved() const { return m_stepsSinceSaved; }
    int CarChangesSinceSaved() const { return m_carChangesSinceSaved; }
    int RoadEditsSinceSaved() const { return m_roadEditsSinceSaved; }
    // The road graph was edited (or an edit undone), which the simulation
    // does not tell its observers.
    void OnRoadsEdited() { ++m_roadEditsSinceSaved; }

    const CWorld& World() const { return m_simulation.World(); }

    // The running simulation; its observers hear when another world takes
    // the place of the one shown.
    CSimulation m_simulation;

  private:
    void SetPathName(const QString& path);
    // Names the document after its world's folder.
    void TitleFromWorld();
    void MarkSaved();

    void OnStepped(const CSimulation& simulation) override;
    void OnCarAdded(const CSimulation& simulation, int car) override;
    void OnCarRemoved(const CSimulation& simulation, int car) override;
    void OnTimeMoved(const CSimulation& simulation, int64_t from) override;

    QString m_title;
    QString m_pathName;
    bool m_pathIsSnapshot = false;
    // The file whose world the simulation started from; empty for a world
    // that OnLoad started (at start-up, or a new city). Saving under another
    // name does not change it.
    QString m_startPath;
    int64_t m_stepsSinceSaved = 0;
    int m_carChangesSinceSaved = 0;
    int m_roadEditsSinceSaved = 0;
};

} // namespace velmora
