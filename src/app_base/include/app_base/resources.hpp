#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>

namespace velmora {

// Pictures built into the program, found by their resource number.
QImage LoadBitmapResource(int id);
// A cursor with its hot spot at the top-left corner.
QCursor LoadCursorResource(int id);
QIcon LoadIconResource(int id);

} // namespace velmora
