// Renders the welcome tour's artwork into the folder given as the only argument: the
// movie frames frame-NNN.png (the real loupe gliding over a generated scene, zooming in
// as high-precision mode does and back out) and the light and dark previews of the
// colours-and-formats panel, overlay-default_light.png and overlay-default_dark.png, and
// at twice their size for larger font settings, overlay-default_light@2x.png and
// overlay-default_dark@2x.png.

#include "loupe/NJZoomView.h"
#include "loupe/QVLensLayerStack.h"

#include "formats/processor/QVFormatProcessor.h"
#include "foundation/ManualScheduler.h"
#include "platform/fake/FakePlatform.h"
#include "uikit/application/NJApplication.h"

#include <QDir>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <cmath>
#include <iostream>
#include <numbers>

namespace {

// Frames and scene share this 480 by 270 size, because each frame is a copy of the scene with the
// lens drawn over it.
constexpr int kWidth = 480;
constexpr int kHeight = 270;
// Side of the square canvas the lens draws into. It is centred on the pointer, so most of it falls
// outside the frame and is clipped.
constexpr int kLensView = 400;
// 100 frames at 25 per second make a 4-second movie (0 to 3.96 s). The timeline in main ends its
// last zoom-out at 3.6 s, inside that span.
constexpr int kFrames = 100;
constexpr double kFramesPerSecond = 25;
// The capture is always recomputed as kDiameter / zoom, so the lens keeps its 150-pixel diameter.
// It shows 150 / 8 = 18.75 scene pixels normally and 150 / 13 ≈ 11.5 in high-precision mode.
constexpr double kZoom = 8;
constexpr double kPrecisionZoom = 13;
constexpr double kDiameter = 150;

// A small desktop: a gradient ground, a window with swatches, text and hairlines, the
// fine detail high-precision mode is for.
QImage scene()
{
    // The image is not cleared first: the gradient fill below covers every pixel.
    QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient ground(0, 0, kWidth, kHeight);
    ground.setColorAt(0, QColor(0x2b, 0x4c, 0x7e));
    ground.setColorAt(1, QColor(0x8a, 0x3f, 0x6e));
    painter.fillRect(image.rect(), ground);
    // A 22-pixel title strip is painted over the top of this window.
    const QRect window(40, 30, 400, 210);
    painter.fillRect(window, QColor(0xf4, 0xf4, 0xf4));
    painter.fillRect(QRect(window.topLeft(), QSize(window.width(), 22)), QColor(0xdd, 0xdd, 0xdd));
    const QColor swatches[] = {QColor(0xe6, 0x39, 0x46), QColor(0xf1, 0xa2, 0x08), QColor(0x2a, 0x9d, 0x8f),
                               QColor(0x45, 0x7b, 0x9d), QColor(0x6a, 0x4c, 0x93)};
    // Five 44-pixel swatches on a 52-pixel pitch, at x = 60, 112, 164, 216 and 268.
    for (int i = 0; i < 5; ++i)
        painter.fillRect(QRect(60 + i * 52, 70, 44, 44), swatches[i]);
    QFont font;
    font.setPixelSize(13);
    painter.setFont(font);
    painter.setPen(QColor(0x33, 0x33, 0x33));
    painter.drawText(QPoint(60, 140), QStringLiteral("Pick any pixel on the screen"));
    painter.drawText(QPoint(60, 160), QStringLiteral("#2A9D8F  rgb(42, 157, 143)"));
    // One-pixel lines in near colours.
    for (int i = 0; i < 12; ++i) {
        // Twelve lines at even x from 330 to 352, with a one-pixel gap between each. Each line
        // adds 16 to red and takes 8 from blue, so neighbours differ only slightly.
        painter.setPen(QColor(0x20 + i * 16, 0x80, 0xc0 - i * 8));
        painter.drawLine(QPoint(330 + i * 2, 70), QPoint(330 + i * 2, 200));
    }
    // Two horizontal lines at y = 190 and y = 192, with a one-pixel gap between them.
    painter.setPen(QColor(0xe6, 0x39, 0x46));
    painter.drawLine(QPoint(60, 190), QPoint(300, 190));
    painter.setPen(QColor(0x1d, 0x35, 0x57));
    painter.drawLine(QPoint(60, 192), QPoint(300, 192));
    return image;
}

// The capture around the pointer: an even side with the picked pixel at its centre.
QImage captureAround(const QImage& scene, QPoint pointer, double capture)
{
    // Rounds the capture up to an even side of at least capture + 2. For example, 18.75 gives 2 ×
    // (ceil(9.375) + 1) = 22, and 150 / 13 ≈ 11.54 gives 2 × (6 + 1) = 14.
    const int side = 2 * (int(std::ceil(capture / 2)) + 1);
    QImage captured(side, side, QImage::Format_ARGB32_Premultiplied);
    // Where the pointer is near the scene edge, the part of the capture beyond the scene stays
    // black.
    captured.fill(Qt::black);
    QPainter painter(&captured);
    // Offsetting the scene by the pointer puts the picked pixel at (side / 2, side / 2), the
    // centre of the even-sided capture.
    painter.drawImage(QPoint(side / 2 - pointer.x(), side / 2 - pointer.y()), scene);
    return captured;
}

// The panel in miniature: search field, swatch strip and formatted rows, drawn at
// `scale` pixels a point.
QImage themePreview(bool dark, int scale)
{
    const QColor panel = dark ? QColor(0x33, 0x33, 0x33) : QColor(0xf5, 0xf5, 0xf5);
    const QColor text = dark ? QColor(0xee, 0xee, 0xee) : QColor(0x22, 0x22, 0x22);
    const QColor line = dark ? QColor(0x4a, 0x4a, 0x4a) : QColor(0xdd, 0xdd, 0xdd);
    // The size is in points times `scale`, and the painter is scaled to match. The drawing code
    // stays in points, while scale 2 yields a 640 by 320 image.
    QImage image(320 * scale, 160 * scale, QImage::Format_ARGB32_Premultiplied);
    // Transparent fill, so the pixels outside the rounded corners stay clear in the saved file.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(line);
    painter.setBrush(panel);
    // The half-pixel offset puts the one-pixel border on pixel centres at scale 1, so it is drawn
    // sharp.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 319, 159), 5, 5);
    painter.setBrush(dark ? QColor(0x24, 0x24, 0x24) : Qt::white);
    painter.drawRoundedRect(QRectF(12, 10, 296, 20), 4, 4);
    const QColor swatches[] = {QColor(0x2a, 0x9d, 0x8f), QColor(0xe6, 0x39, 0x46), QColor(0xf1, 0xa2, 0x08),
                               QColor(0x45, 0x7b, 0x9d), QColor(0x6a, 0x4c, 0x93), QColor(0x1d, 0x35, 0x57)};
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        painter.setBrush(swatches[i]);
        painter.drawRoundedRect(QRectF(12 + i * 34, 40, 28, 28), 3, 3);
    }
    QFont font;
    font.setPixelSize(11);
    painter.setFont(font);
    const char* rows[] = {"HEX  #2A9D8F", "RGB  rgb(42, 157, 143)", "HSL  hsl(173, 58%, 39%)"};
    for (int i = 0; i < 3; ++i) {
        // Rows start at 78, 104 and 130. Each row has a divider line at its top and its text
        // centred vertically in the 26 points below.
        const int top = 78 + i * 26;
        painter.setPen(line);
        painter.drawLine(12, top, 308, top);
        painter.setPen(text);
        painter.drawText(QRect(16, top, 288, 26), Qt::AlignVCenter, QString::fromLatin1(rows[i]));
    }
    return image;
}

// Smoothstep easing, 3t² − 2t³, with t clamped first. It gives 0 for t ≤ 0, 1 for t ≥ 1 and 0.5 at
// t = 0.5, so each phase of the movie starts and stops gently.
double smooth(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: vendrel_welcome_artwork <output folder>\n";
        return 2;
    }
    // The manual scheduler is made current before the application is built, and cleared again at
    // the end of a successful run.
    ManualScheduler scheduler;
    Scheduler::setCurrent(&scheduler);
    auto platform = std::make_unique<FakePlatform>();
    // A single fake screen of 1280 by 1024 at scale 1.0, so the lens renders without a real
    // display.
    platform->screens().setScreens({{QRectF(0, 0, 1280, 1024), QRectF(0, 0, 1280, 1024), 1.0}});
    NJApplication app(argc, argv, std::move(platform));
    const QDir output(QString::fromLocal8Bit(argv[1]));

    NJZoomView view(QRect(0, 0, kLensView, kLensView));
    view.setMinZoomFactor(2.0);
    view.setMaxZoomFactor(20.0);
    view.setMinCaptureValue(9.0);
    view.setMaxViewDiameter(kLensView - 25);
    view.setMinRubberPixels(10.0);
    view.setMaxRubberPixels(24.0);
    // Initial capture of 150 / 8 = 18.75 pixels at zoom 8. The loop resets both values for every
    // frame.
    view.setCaptureValue(kDiameter / kZoom);
    view.setZoomFactor(kZoom);
    // Ownership of the stack passes to the view. `lens` stays usable for draw and the setters as
    // long as `view` lives.
    auto stack = std::make_unique<QVLensLayerStack>(&view);
    QVLensLayerStack* lens = stack.get();
    view.setRenderer(std::move(stack));
    view.viewDidChangeBackingProperties();
    QVFormatProcessor processor;
    // `processor` is declared after `view` and so outlives every draw call made in the loop.
    lens->setExportFormatProcessor(&processor);
    lens->setColorInfo(2);
    view.setDiameterValue(kDiameter);

    const QImage ground = scene();
    const QPointF start(110, 210);
    const QPointF target(337, 150);
    for (int frame = 0; frame < kFrames; ++frame) {
        // frame / 25 runs from 0 to 3.96 seconds.
        const double seconds = frame / kFramesPerSecond;
        // Glide to the hairlines, zoom in as the high-precision key is held, step
        // across a few lines, let go.
        const QPointF glide = start + (target - start) * smooth(seconds / 1.2);
        // Counts quarter-steps of 0.3 s from 1.8 s, giving 0 to 4. At 2.0 s this is floor(0.2 /
        // 0.3) = 0, at 2.1 s it is 1, and from 3.0 s it is 4. The pointer therefore moves 2 pixels
        // right four times, 8 in all.
        const double step = std::floor(std::clamp(seconds - 1.8, 0.0, 1.2) / 0.3);
        const QPoint pointer = (glide + QPointF(step * 2, 0)).toPoint();
        // Rises from 0 to 1 over 1.2–1.6 s, stays at 1, and falls back over 3.2–3.6 s. At 1.4 s,
        // smooth(0.5) = 0.5 gives zoom 8 + 5 × 0.5 = 10.5.
        const double zoomIn = smooth((seconds - 1.2) / 0.4) - smooth((seconds - 3.2) / 0.4);
        view.setZoomFactor(kZoom + (kPrecisionZoom - kZoom) * zoomIn);
        // The capture follows the zoom, so the on-screen diameter stays 150. At zoom 10.5 the
        // capture is about 14.3 pixels.
        view.setCaptureValue(kDiameter / view.zoomFactor());
        view.setCapturedImg(captureAround(ground, pointer, view.captureValue()));

        // A fresh transparent canvas each frame, so no lens pixels from the previous frame remain.
        QImage lensImage(kLensView, kLensView, QImage::Format_ARGB32_Premultiplied);
        lensImage.fill(Qt::transparent);
        {
            QPainter painter(&lensImage);
            lens->draw(painter);
        }
        QImage image = ground.copy();
        QPainter painter(&image);
        // Puts the canvas's centre, and with it the lens, on the pointer: the top-left corner is
        // the pointer minus 200 in each axis.
        painter.drawImage(pointer - QPoint(kLensView / 2, kLensView / 2), lensImage);
        painter.end();
        // Zero-padded to three digits: frame-000.png to frame-099.png.
        const QString name = QStringLiteral("frame-%1.png").arg(frame, 3, 10, QLatin1Char('0'));
        if (!image.save(output.filePath(name))) {
            std::cerr << "cannot write " << output.filePath(name).toStdString() << '\n';
            // Stops at the first file that cannot be written and returns 1, leaving the remaining
            // frames and previews unwritten.
            return 1;
        }
    }
    for (const bool dark : {false, true}) {
        for (const int scale : {1, 2}) {
            // %1 is the theme and %2 is empty at scale 1 or "@2x" at scale 2, giving the four
            // names listed above.
            const QString name = QStringLiteral("overlay-default_%1%2.png")
                                     .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"),
                                          scale == 1 ? QString() : QStringLiteral("@2x"));
            if (!themePreview(dark, scale).save(output.filePath(name))) {
                std::cerr << "cannot write " << output.filePath(name).toStdString() << '\n';
                return 1;
            }
        }
    }
    // Clears the current scheduler before `scheduler` goes out of scope.
    Scheduler::setCurrent(nullptr);
    return 0;
}
