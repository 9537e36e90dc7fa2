// Draws every picture of the program into the resources folder:
//   draw-pictures <resources folder>
// The pictures are committed; run this after changing a drawing.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <cstdio>
#include <exception>
#include <functional>
#include <vector>

#include "IcoFile.h"
#include "Pictures.h"

namespace {

using namespace tessmoor::pictures;

// A failure is thrown, not returned, so the first picture that cannot be written ends the run
// through main's handler. Pictures saved before it stay on disk.
void Save(const QImage& image, const QString& path) {
    if (!image.save(path, "PNG")) throw std::runtime_error("cannot write " + path.toStdString());
}

// A picture at its nominal size and at twice that size for screens scaled to 200 %.
void SaveBothScales(const std::function<QImage(int)>& draw, int nominal, const QString& pathWithoutSuffix) {
    Save(draw(nominal), pathWithoutSuffix + ".png");
    // Drawn anew from the vectors, not enlarged: a nominal 20 gives files of 20 and 40 pixels.
    // "@2x" is the suffix by which Qt finds the variant for high-density screens.
    Save(draw(2 * nominal), pathWithoutSuffix + "@2x.png");
}

void DrawAll(const QDir& resources) {
    // The trailing slash stays in the result, so file names can simply be appended below.
    const QString pictures = resources.filePath("pictures/");
    const QString icons = resources.filePath("icons/");
    QDir().mkpath(pictures);
    QDir().mkpath(icons);

    SaveBothScales([](int size) { return Indicator(QColor(40, 175, 60), TMark::Tick, size); }, 20, pictures + "button_green");
    SaveBothScales([](int size) { return Indicator(QColor(220, 40, 40), TMark::Cross, size); }, 20, pictures + "button_red");
    SaveBothScales([](int size) { return Indicator(QColor(160, 160, 160), TMark::None, size); }, 20, pictures + "button_grey");
    SaveBothScales([](int size) { return FileOpenGlyph(size, false); }, 16, pictures + "file_open");
    SaveBothScales([](int size) { return FileOpenGlyph(size, true); }, 16, pictures + "file_open_disabled");
    SaveBothScales([](int size) { return AboutGlyph(size); }, 18, pictures + "about");
    SaveBothScales([](int size) { return CalculateGlyph(size, false); }, 16, pictures + "calculate");
    SaveBothScales([](int size) { return CalculateGlyph(size, true); }, 16, pictures + "calculate_disabled");

    std::vector<QImage> iconImages;
    // One drawing for each size; iconImages keeps them, largest first, for the .ico file.
    for (const int size : {256, 128, 64, 48, 32, 16}) {
        iconImages.push_back(CubeIcon(size));
        Save(iconImages.back(), icons + QString("Tessmoor-%1.png").arg(size));
    }
    QFile ico(icons + "Tessmoor.ico");
    // The write is tried only if the file opened; the QFile closes it when it goes out of scope.
    if (!ico.open(QIODevice::WriteOnly) || ico.write(IcoFile(iconImages)) < 0)
        throw std::runtime_error("cannot write " + ico.fileName().toStdString());
}

}  // namespace

int main(int argc, char* argv[]) {
    // The program name and one folder make 2. Wrong usage returns 2, a failed drawing 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw-pictures <resources folder>\n");
        return 2;
    }
    try {
        // The argument arrives in the locale's encoding, hence fromLocal8Bit.
        DrawAll(QDir(QString::fromLocal8Bit(argv[1])));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "draw-pictures: %s\n", error.what());
        return 1;
    }
    return 0;
}
