// The artwork renders from its built-in SVG pictures at the asked size and
// pixel ratio, and shows what it should where it matters.
#include "artwork.h"

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>
#include <QSvgRenderer>
#include <QTest>
#include <cstdlib>
#include <limits>

namespace artwork = quillmarch::artwork;

namespace {

bool IsRed(QColor c) {
  return c.alpha() > 200 && c.red() > 150 && c.green() < 90 && c.blue() < 90;
}

bool IsYellowOrWhite(QColor c) {
  return c.alpha() > 200 && c.red() > 220 && c.green() > 200;
}

// The colour at a logical point of a pixmap, whatever its pixel ratio.
QColor At(const QPixmap& pixmap, QPointF logical) {
  const QImage image = pixmap.toImage();
  const qreal dpr = pixmap.devicePixelRatio();
  return image.pixelColor(static_cast<int>(logical.x() * dpr),
                          static_cast<int>(logical.y() * dpr));
}

// The smallest rectangle, in device pixels, that holds every pixel more
// than half opaque.
QRect OpaqueBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y).alpha() > 128) bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

}  // namespace

class ArtworkTest : public QObject {
  Q_OBJECT

 private slots:
  void PicturesAreValidSvgOfTheirDesignSize_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    QTest::newRow("icon") << ":/artwork/icon.svg" << QSize(32, 32);
    QTest::newRow("banner") << ":/artwork/banner.svg" << QSize(364, 81);
    QTest::newRow("sword") << ":/artwork/sword.svg" << QSize(32, 32);
  }
  void PicturesAreValidSvgOfTheirDesignSize() {
    QFETCH(QString, path);
    QFETCH(QSize, size);
    artwork::IconPixmap(QSize(1, 1), 1.0);  // registers the resources
    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QCOMPARE(renderer.defaultSize(), size);
  }

  void PixmapsHaveLogicalSizeAndDeviceSizeAtRatio_data() {
    QTest::addColumn<QPixmap>("pixmap");
    QTest::addColumn<QSize>("logical");
    QTest::addColumn<qreal>("dpr");
    for (qreal dpr : {1.0, 2.0}) {
      const QByteArray at = "@" + QByteArray::number(dpr);
      QTest::newRow("icon" + at)
          << artwork::IconPixmap(QSize(32, 32), dpr) << QSize(32, 32) << dpr;
      // The splash logo stretches the icon to a box of another shape.
      QTest::newRow("logo" + at) << artwork::IconPixmap(QSize(121, 159), dpr)
                                 << QSize(121, 159) << dpr;
      QTest::newRow("banner" + at)
          << artwork::BannerPixmap(dpr) << QSize(364, 81) << dpr;
      QTest::newRow("sword" + at)
          << artwork::SwordCursor(dpr).pixmap() << QSize(32, 32) << dpr;
    }
  }
  void PixmapsHaveLogicalSizeAndDeviceSizeAtRatio() {
    QFETCH(QPixmap, pixmap);
    QFETCH(QSize, logical);
    QFETCH(qreal, dpr);
    QCOMPARE(pixmap.devicePixelRatio(), dpr);
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), logical);
    QCOMPARE(pixmap.size(), logical * dpr);
  }

  void IconHasGlowingCentreAndRedStar_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("32@1") << QSize(32, 32) << 1.0;
    QTest::newRow("32@2") << QSize(32, 32) << 2.0;
    QTest::newRow("16@1") << QSize(16, 16) << 1.0;
    QTest::newRow("logo@1") << QSize(121, 159) << 1.0;
  }
  void IconHasGlowingCentreAndRedStar() {
    QFETCH(QSize, size);
    QFETCH(qreal, dpr);
    const QPixmap icon = artwork::IconPixmap(size, dpr);
    // On the 32 grid: the centre is at (16, 17.3), the upper arm runs up to
    // (16, 4.6) and the arms' tips lie inside the pentagon's corners.
    const qreal sx = size.width() / 32.0;
    const qreal sy = size.height() / 32.0;
    const QColor centre = At(icon, {16 * sx, 17.3 * sy});
    QVERIFY2(IsYellowOrWhite(centre), qPrintable(centre.name()));
    const QColor upper_arm = At(icon, {16 * sx, 9 * sy});
    QVERIFY2(IsRed(upper_arm), qPrintable(upper_arm.name()));
    const QColor left_arm = At(icon, {7 * sx, 14.2 * sy});
    QVERIFY2(IsRed(left_arm), qPrintable(left_arm.name()));
    // Outside the pentagon the icon is see-through, and the pentagon fills
    // the box it is given, stretched to its shape.
    QCOMPARE(At(icon, {0.5 * sx, 0.5 * sy}).alpha(), 0);
    const QRect bounds = OpaqueBounds(icon.toImage());
    const QSize device = icon.size();
    QVERIFY2(bounds.left() <= device.width() / 10 &&
                 bounds.right() >= device.width() * 9 / 10 &&
                 bounds.top() <= device.height() / 10 &&
                 bounds.bottom() >= device.height() * 9 / 10,
             qPrintable(QString("%1,%2 %3x%4")
                            .arg(bounds.x())
                            .arg(bounds.y())
                            .arg(bounds.width())
                            .arg(bounds.height())));
  }

  void WindowIconOffersSmallToLargeSizes() {
    const QList<QSize> sizes = artwork::WindowIcon().availableSizes();
    QVERIFY(sizes.contains(QSize(16, 16)));
    QVERIFY(sizes.contains(QSize(32, 32)));
    QVERIFY(sizes.contains(QSize(256, 256)));
    const QPixmap large = artwork::WindowIcon().pixmap(QSize(256, 256));
    QVERIFY(IsYellowOrWhite(At(large, {128, 138})));
  }

  // X11 drops a window icon whose sizes, all sent in one request at the
  // screen's pixel ratio, are longer than the server takes: the X11 core
  // protocol's 65,535 units of 32 bits, or with big requests (the usual
  // case) 4,194,303.
  void WindowIconSizesFitTheLongestRequest_data() {
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<quint64>("longest");
    QTest::addColumn<int>("largest");
    const quint64 any = std::numeric_limits<quint64>::max();
    QTest::newRow("@1, no limit") << 1.0 << any << 256;
    QTest::newRow("@1, core protocol") << 1.0 << quint64{65535} << 128;
    QTest::newRow("@3, big requests") << 3.0 << quint64{4194303} << 256;
    QTest::newRow("@3, core protocol") << 3.0 << quint64{65535} << 48;
    QTest::newRow("@1.5, core protocol") << 1.5 << quint64{65535} << 128;
    QTest::newRow("@8, big requests") << 8.0 << quint64{4194303} << 128;
    QTest::newRow("@8, less than the smallest") << 8.0 << quint64{100} << 16;
  }
  void WindowIconSizesFitTheLongestRequest() {
    QFETCH(qreal, dpr);
    QFETCH(quint64, longest);
    QFETCH(int, largest);
    const QList<QSize> sizes = artwork::WindowIconSizes(dpr, longest);
    QVERIFY(!sizes.isEmpty());
    QCOMPARE(sizes.first(), QSize(16, 16));
    QCOMPARE(sizes.last(), QSize(largest, largest));
    // What the icon renders at those sizes and that ratio, as X11 asks for
    // it: each size once at the ratio, and all of them together fit.
    const QIcon icon = artwork::WindowIcon();
    quint64 units = 0;
    for (const QSize& size : sizes) {
      const QPixmap pixmap = icon.pixmap(size, dpr);
      QCOMPARE(pixmap.size(), size * dpr);
      units += 2 + quint64(pixmap.width()) * quint64(pixmap.height());
    }
    if (sizes.size() > 1) QVERIFY(units <= longest);
  }

  // Below 32 device pixels the emblem is a simplified drawing: one flat red
  // where the large one has two facets on each arm, either side of its
  // axis.
  void SmallSizesAreTheSimplifiedDrawing_data() {
    QTest::addColumn<int>("side");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<bool>("faceted");
    QTest::newRow("16@1") << 16 << 1.0 << false;
    QTest::newRow("24@1") << 24 << 1.0 << false;
    QTest::newRow("16@2, 32 device pixels") << 16 << 2.0 << true;
    QTest::newRow("32@1") << 32 << 1.0 << true;
    QTest::newRow("64@1") << 64 << 1.0 << true;
  }
  void SmallSizesAreTheSimplifiedDrawing() {
    QFETCH(int, side);
    QFETCH(qreal, dpr);
    QFETCH(bool, faceted);
    const QPixmap icon = artwork::IconPixmap(QSize(side, side), dpr);
    const qreal s = side / 32.0;
    const QColor left = At(icon, {15.2 * s, 10 * s});
    const QColor right = At(icon, {16.4 * s, 10 * s});
    QVERIFY2(IsRed(left) && IsRed(right),
             qPrintable(left.name() + " " + right.name()));
    const int difference = std::abs(left.red() - right.red()) +
                           std::abs(left.green() - right.green()) +
                           std::abs(left.blue() - right.blue());
    QVERIFY2(faceted ? difference > 40 : difference < 12,
             qPrintable(left.name() + " " + right.name()));
    // The pentagon's bottom edge is a solid dark red line.
    const QColor edge = At(icon, {16 * s, 29 * s});
    QVERIFY2(edge.alpha() > 200 && edge.red() > 100 && edge.red() < 200 &&
                 edge.green() < 60,
             qPrintable(edge.name(QColor::HexArgb)));
  }

  void SwordHotSpotIsTheTip_data() {
    QTest::addColumn<qreal>("dpr");
    QTest::newRow("@1") << 1.0;
    QTest::newRow("@2") << 2.0;
  }
  void SwordHotSpotIsTheTip() {
    QFETCH(qreal, dpr);
    const QCursor cursor = artwork::SwordCursor(dpr);
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    QCOMPARE(cursor.hotSpot(), QPoint(15, 1));  // logical on this platform
    // The hot spot's pixel is the blade's point, drawn and cyan-ish...
    const QPixmap pixmap = cursor.pixmap();
    const QImage image = pixmap.toImage();
    const QColor tip = At(pixmap, QPointF(15.5, 1.6));
    QVERIFY2(tip.alpha() > 128, qPrintable(tip.name(QColor::HexArgb)));
    // ...nothing is drawn above it, and the blade below it is cyan.
    const int tip_row = static_cast<int>(1 * dpr);
    for (int y = 0; y < tip_row; ++y) {
      for (int x = 0; x < image.width(); ++x) {
        QVERIFY(image.pixelColor(x, y).alpha() < 128);
      }
    }
    const QColor blade = At(pixmap, {14.3, 12});
    QVERIFY2(blade.red() < 60 && blade.green() > 200 && blade.blue() > 200,
             qPrintable(blade.name()));
  }

  void CursorHotSpotIsInDevicePixelsOnlyOnX11_data() {
    QTest::addColumn<QString>("platform");
    QTest::addColumn<qreal>("dpr");
    QTest::addColumn<QPoint>("expected");
    QTest::newRow("xcb@1") << "xcb" << 1.0 << QPoint(15, 1);
    QTest::newRow("xcb@2") << "xcb" << 2.0 << QPoint(30, 2);
    QTest::newRow("xcb@1.5") << "xcb" << 1.5 << QPoint(23, 2);
    QTest::newRow("wayland@2") << "wayland" << 2.0 << QPoint(15, 1);
    QTest::newRow("windows@2") << "windows" << 2.0 << QPoint(15, 1);
    QTest::newRow("offscreen@2") << "offscreen" << 2.0 << QPoint(15, 1);
  }
  void CursorHotSpotIsInDevicePixelsOnlyOnX11() {
    QFETCH(QString, platform);
    QFETCH(qreal, dpr);
    QFETCH(QPoint, expected);
    QCOMPARE(artwork::CursorHotSpot(QPoint(15, 1), dpr, platform), expected);
  }
};

QTEST_MAIN(ArtworkTest)
#include "artwork_test.moc"
