/*
 * Loads PNG images by name from the main bundle's images directory and, for views whose text scale
 * exceeds 1, grows them, preferring an "@2x" file as the source.
 */
#include "uikit/application/NamedImage.h"

#include "foundation/Bundle.h"
#include "uikit/views/ViewAdditions.h"

#include <filesystem>

QPixmap namedImage(const QString& name)
{
    // A missing file or a file-system error gives a null pixmap.
    const std::filesystem::path path = Bundle::main().resourceDirectory() / "images" / (name.toStdString() + ".png");
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return {};
    return QPixmap(QString::fromStdString(path.string()));
}

QPixmap scaledNamedImage(const QString& name, const QWidget* view)
{
    const QPixmap image = namedImage(name);
    const double scale = viewadditions::textScale(view);
    if (image.isNull() || scale <= 1.0)
        return image;
    // A 16 by 16 image at scale 1.5 becomes 24 by 24.
    const QSize size = (QSizeF(image.size()) * scale).toSize();
    const QPixmap large = namedImage(name + "@2x");
    QPixmap scaled = (large.isNull() ? image : large).scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Qt reads an "@2x" file at a pixel ratio of 2: the grown image is drawn pixel for pixel.
    scaled.setDevicePixelRatio(image.devicePixelRatio());
    return scaled;
}
