/*
 * Turns a kind and a number into the path of a built-in picture and loads it, so icon 128 comes
 * from ":/res/icon-128.png".
 */
#include "app_base/resources.hpp"

#include <QPixmap>

namespace velmora {

namespace {

QString ResourcePath(const char* kind, int id, const char* suffix) {
    return QStringLiteral(":/res/%1-%2.%3")
        .arg(QLatin1String(kind))
        .arg(id)
        .arg(QLatin1String(suffix));
}

} // namespace

QImage LoadBitmapResource(int id) {
    return QImage(ResourcePath("bitmap", id, "bmp"));
}

QCursor LoadCursorResource(int id) {
    const QPixmap picture(ResourcePath("cursor", id, "png"));
    // A missing or unreadable picture gives the plain arrow, so the caller gets a usable cursor.
    return picture.isNull() ? QCursor(Qt::ArrowCursor) : QCursor(picture, 0, 0);
}

QIcon LoadIconResource(int id) {
    return QIcon(ResourcePath("icon", id, "png"));
}

} // namespace velmora
