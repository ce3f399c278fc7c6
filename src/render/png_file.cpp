#include "render/png_file.hpp"

#include <QBuffer>
#include <QByteArray>
#include <QSaveFile>
#include <stdexcept>
#include <string>

#include "load/input_file.hpp"
#include "load/printable_text.hpp"

namespace velmora {

namespace {

// A short write is retried, so that a failure is reported with its reason.
bool WriteAll(QSaveFile& out, const QByteArray& bytes) {
    qint64 done = 0;
    while (done < bytes.size()) {
        const qint64 written = out.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            return false;
        }
        done += written;
    }
    return true;
}

} // namespace

void SavePngFile(const QImage& image, const std::filesystem::path& file) {
    // Saving replaces the file, and through a link its target: a device in
    // place of a picture would be replaced too.
    if (const char* kind = SpecialFileKind(file)) {
        throw std::runtime_error(PrintableText(file.string()) + ": cannot write: it is " + kind);
    }
    // Encoded in memory first, so that a failed write is the file's, with
    // the system's reason, not the encoder's.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        throw std::runtime_error(PrintableText(file.string()) + ": cannot encode the picture");
    }
    QSaveFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || !WriteAll(out, bytes) ||
        !out.commit()) {
        throw std::runtime_error(PrintableText(file.string()) +
                                 ": cannot write: " + out.errorString().toStdString());
    }
}

} // namespace velmora
