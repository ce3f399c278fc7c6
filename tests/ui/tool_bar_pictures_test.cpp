/*
 * Feeds small made-up bitmaps to the tool bar's recolouring and splitting and compares single
 * pixels. The expected values spell out the rule: exact 192 grey is background and becomes the
 * face colour, or the light one in the hot set. The disabled set keeps no colours, only shadow for
 * pixels darker than the shadow colour and face for the rest. The bitmaps are 25 pixels high, and
 * the full ones are 203 wide, seven pictures of 29.
 */
#include <QTest>

#include "ui/tool_bar_pictures.hpp"

namespace velmora {

// The tool bar's three picture sets from one bitmap, checked pixel by pixel
// with the classic desktop colours.
class ToolBarPicturesTest : public QObject {
    Q_OBJECT

    const ButtonColours m_classic{QColor(192, 192, 192), QColor(255, 255, 255),
                                  QColor(128, 128, 128)};

  private slots:
    void recolour_data() {
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<QRgb>("normal");
        QTest::addColumn<QRgb>("hot");
        QTest::addColumn<QRgb>("disabled");
        const QRgb grey = qRgb(192, 192, 192);
        const QRgb white = qRgb(255, 255, 255);
        const QRgb shadow = qRgb(128, 128, 128);
        QTest::newRow("background") << grey << grey << white << grey;
        // Darkness is the sum of the three channels, compared with the shadow's 3 x 128 = 384: a
        // sum of 300 is below it and turns to shadow when disabled.
        QTest::newRow("dark, sum 300")
            << qRgb(100, 100, 100) << qRgb(100, 100, 100) << qRgb(100, 100, 100) << shadow;
        QTest::newRow("shadow itself, sum 384 not below") << shadow << shadow << shadow << grey;
        // The sum 383 is one below the limit, while the shadow colour itself reaches 384 and
        // counts as light.
        QTest::newRow("just below the shadow")
            << qRgb(128, 128, 127) << qRgb(128, 128, 127) << qRgb(128, 128, 127) << shadow;
        QTest::newRow("white") << white << white << white << grey;
        // One channel off by one is enough to make a pixel part of the drawing, so it keeps its
        // colour in the normal and hot sets.
        QTest::newRow("almost grey is not grey")
            << qRgb(192, 192, 191) << qRgb(192, 192, 191) << qRgb(192, 192, 191) << grey;
        QTest::newRow("green arrow")
            << qRgb(0, 160, 0) << qRgb(0, 160, 0) << qRgb(0, 160, 0) << shadow;
    }
    void recolour() {
        QFETCH(QRgb, pixel);
        QFETCH(QRgb, normal);
        QFETCH(QRgb, hot);
        QFETCH(QRgb, disabled);
        QImage bitmap(203, 25, QImage::Format_RGB888);
        bitmap.fill(QColor(192, 192, 192));
        // Column 57 is the last one of the second picture (29 + 28), so the recolouring is checked
        // away from the first picture.
        bitmap.setPixel(57, 13, pixel);
        const auto at = [&](ButtonPicture kind) {
            // The mask drops the alpha byte, leaving only red, green and blue to compare.
            return RecolourToolBitmap(bitmap, kind, m_classic).pixel(57, 13) & RGB_MASK;
        };
        QCOMPARE(at(ButtonPicture::Normal), normal & RGB_MASK);
        QCOMPARE(at(ButtonPicture::Hot), hot & RGB_MASK);
        QCOMPARE(at(ButtonPicture::Disabled), disabled & RGB_MASK);
    }

    // Other desktop colours replace the background, and the disabled
    // silhouette follows the desktop's shadow.
    void followsTheDesktopColours() {
        const ButtonColours dark{QColor(40, 40, 48), QColor(90, 90, 100), QColor(20, 20, 24)};
        QImage bitmap(29, 25, QImage::Format_RGB888);
        bitmap.fill(QColor(192, 192, 192));
        bitmap.setPixel(0, 0, qRgb(10, 10, 10));
        // The limit for the disabled set moves with the desktop: this shadow sums to 20 + 20 + 24
        // = 64, so 10, 10, 10 with a sum of 30 becomes shadow, while this pixel with 300 becomes
        // face, though it would be shadow under the classic colours.
        bitmap.setPixel(1, 0, qRgb(100, 100, 100));
        const QImage normal = RecolourToolBitmap(bitmap, ButtonPicture::Normal, dark);
        const QImage hot = RecolourToolBitmap(bitmap, ButtonPicture::Hot, dark);
        const QImage disabled = RecolourToolBitmap(bitmap, ButtonPicture::Disabled, dark);
        QCOMPARE(normal.pixelColor(5, 5), dark.face);
        QCOMPARE(hot.pixelColor(5, 5), dark.light);
        QCOMPARE(disabled.pixelColor(0, 0), dark.shadow);
        QCOMPARE(disabled.pixelColor(1, 0), dark.face);
    }

    // The classic colours leave the normal pictures exactly as drawn.
    void classicNormalIsTheBitmap() {
        QImage bitmap(203, 25, QImage::Format_RGB32);
        for (int y = 0; y < bitmap.height(); ++y) {
            for (int x = 0; x < bitmap.width(); ++x) {
                // Red holds the column and green ten times the row, at most 202 and 240, so each
                // pixel is unique and a shifted copy cannot compare equal.
                bitmap.setPixel(x, y, qRgb(x, y * 10, (x * y) % 256));
            }
        }
        QCOMPARE(RecolourToolBitmap(bitmap, ButtonPicture::Normal, m_classic), bitmap);
    }

    void splitsIntoSevenPictures() {
        QImage bitmap(203, 25, QImage::Format_RGB32);
        for (int i = 0; i < 7; ++i) {
            for (int y = 0; y < 25; ++y) {
                for (int x = 0; x < 29; ++x) {
                    bitmap.setPixel(29 * i + x, y, qRgb(i * 30, 0, 0));
                }
            }
        }
        const QList<QPixmap> pictures = SplitToolPictures(bitmap);
        QCOMPARE(pictures.size(), 7);
        for (int i = 0; i < 7; ++i) {
            QCOMPARE(pictures[i].size(), QSize(29, 25));
            // The bottom right pixel is the first to show a cut that lies too far right: in
            // picture 1 it comes from column 57, and column 58 already has the next picture's red.
            QCOMPARE(pictures[i].toImage().pixel(28, 24) & RGB_MASK, qRgb(i * 30, 0, 0) & RGB_MASK);
        }
    }

    void shadowIsThePalettesDark() {
        QPalette palette;
        palette.setColor(QPalette::Button, QColor(1, 2, 3));
        palette.setColor(QPalette::Light, QColor(4, 5, 6));
        palette.setColor(QPalette::Dark, QColor(7, 8, 9));
        // Shadow is set to black to tell the two roles apart: a result of 0, 0, 0 would mean that
        // role was read instead of Dark.
        palette.setColor(QPalette::Shadow, QColor(0, 0, 0));
        const ButtonColours colours = ButtonColours::FromPalette(palette);
        QCOMPARE(colours.face, QColor(1, 2, 3));
        QCOMPARE(colours.light, QColor(4, 5, 6));
        QCOMPARE(colours.shadow, QColor(7, 8, 9));
    }
};

} // namespace velmora

QTEST_MAIN(velmora::ToolBarPicturesTest)
#include "tool_bar_pictures_test.moc"
