#pragma once

#include <QObject>

namespace velmora {

class CActionRegistry;
class CVelmoraView;

// Zoom In, Zoom Out, Actual Size and Fit City, on the map view.
class CZoomCommands : public QObject {
    Q_OBJECT

  public:
    CZoomCommands(CVelmoraView& view, CActionRegistry& actions);
};

} // namespace velmora
