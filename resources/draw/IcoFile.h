// Windows icon files (.ico) with several sizes in one file.
#pragma once

#include <QByteArray>
#include <QImage>
#include <vector>

namespace tessmoor::pictures {

// The images as one icon file, in the order given: 32 bits per pixel with alpha; images of 256
// pixels are stored PNG-compressed, smaller ones as uncompressed bitmaps, which every version of
// Windows reads.
QByteArray IcoFile(const std::vector<QImage>& images);

}  // namespace tessmoor::pictures
