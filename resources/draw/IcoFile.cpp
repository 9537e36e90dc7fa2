#include "IcoFile.h"

#include <QBuffer>
#include <QtEndian>
#include <stdexcept>

namespace tessmoor::pictures {

namespace {

void Append16(QByteArray& out, quint16 value) {
    const quint16 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

void Append32(QByteArray& out, quint32 value) {
    const quint32 little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char*>(&little), sizeof little);
}

QByteArray Png(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) throw std::runtime_error("PNG encoding failed");
    return bytes;
}

// A device-independent bitmap as icons hold it: the header gives twice the height, for the
// colour rows and the transparency mask below them, both stored bottom row first.
QByteArray Bitmap(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    const int height = image.height();
    const int maskStride = ((width + 31) / 32) * 4;

    QByteArray out;
    Append32(out, 40);  // header size
    Append32(out, static_cast<quint32>(width));
    Append32(out, static_cast<quint32>(height * 2));
    Append16(out, 1);   // planes
    Append16(out, 32);  // bits per pixel
    Append32(out, 0);   // no compression
    Append32(out, static_cast<quint32>(width * height * 4 + maskStride * height));
    Append32(out, 0);
    Append32(out, 0);
    Append32(out, 0);
    Append32(out, 0);
    for (int y = height - 1; y >= 0; --y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x) Append32(out, row[x]);  // B, G, R, A in memory order
    }
    // The alpha channel decides; a clear mask keeps old readers from punching holes.
    out.append(QByteArray(maskStride * height, '\0'));
    return out;
}

}  // namespace

QByteArray IcoFile(const std::vector<QImage>& images) {
    std::vector<QByteArray> payloads;
    for (const QImage& image : images) {
        if (image.width() != image.height() || image.width() > 256)
            throw std::runtime_error("icon images must be square and at most 256 pixels");
        payloads.push_back(image.width() == 256 ? Png(image) : Bitmap(image));
    }

    QByteArray out;
    Append16(out, 0);  // reserved
    Append16(out, 1);  // icon
    Append16(out, static_cast<quint16>(images.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int side = images[i].width();
        out.append(static_cast<char>(side == 256 ? 0 : side));  // 0 stands for 256
        out.append(static_cast<char>(side == 256 ? 0 : side));
        out.append('\0');  // no palette
        out.append('\0');
        Append16(out, 1);   // planes
        Append16(out, 32);  // bits per pixel
        Append32(out, static_cast<quint32>(payloads[i].size()));
        Append32(out, offset);
        offset += static_cast<quint32>(payloads[i].size());
    }
    for (const QByteArray& payload : payloads) out.append(payload);
    return out;
}

}  // namespace tessmoor::pictures
