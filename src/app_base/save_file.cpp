/*
 * Passes the bytes to the atomic writer and turns its exception into a false result with a
 * sentence for the user.
 */
#include "app_base/save_file.hpp"

#include <QFile>

#include "load/atomic_write.hpp"
#include "load/file_error.hpp"

namespace velmora {

bool SaveFile(const QString& path, std::string_view bytes, QString& error) {
    // Other exceptions than FileError are not caught here and reach the caller.
    try {
        velmora::WriteFileAtomically(QFile::encodeName(path).toStdString(), bytes);
    } catch (const FileError& failure) {
        // The caller names the file already.
        error = QString::fromStdString(failure.Reason());
        error[0] = error[0].toUpper();
        error += QLatin1Char('.');
        return false;
    }
    return true;
}

} // namespace velmora
