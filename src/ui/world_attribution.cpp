/*
 * Reads the first line of the attribution file in the world's source folder, trimmed; with no
 * folder or no readable file the text is empty.
 */
#include "ui/world_attribution.hpp"

#include <QFile>

#include "import/world_texts.hpp"
#include "sim/world.hpp"

namespace velmora {

QString WorldAttribution(const CWorld& world) {
    if (world.m_sourceFolder.empty()) {
        return {};
    }
    QFile file(QString::fromStdString((world.m_sourceFolder / osm::kAttributionFile).string()));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readLine()).trimmed();
}

} // namespace velmora
