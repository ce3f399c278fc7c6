#pragma once

#include <QString>

namespace velmora {

class CSimulation;
class CWorld;

// The bundled city of an installed program: share/velmora/world under the
// install prefix, found from the executable's folder, so that a moved install
// still finds its own.
QString BundledWorldFolder();

// The folder whose World.txt the window program loads when none is named:
// `working` when it holds a World.txt, else `bundled` when that does. Throws
// std::runtime_error naming both places when neither does.
QString FindWorldFolder(const QString& working, const QString& bundled);

// Loads the world of `folder`'s World.txt. A fault names the folder too,
// unless it is the working folder ".".
void LoadWorldFolder(CWorld& world, const QString& folder);

// Loads the world of the working folder, else the bundled city; returns the
// folder it came from.
QString LoadStartWorld(CWorld& world);
// Starts `simulation` on that world.
void LoadStartSimulation(CSimulation& simulation);

} // namespace velmora
