// How long the window thread stalls while a large file is hashed. An offscreen main window
// hashes the file; a 10 ms timer on the window thread records the longest gap between its ticks.
//
//   window-stall [--switch] [FILE]
//
// Without FILE, a 1 GiB file of pseudo-random bytes is written to a temporary folder first (and
// read once, so that it comes from the page cache). With --switch, a second path to the same
// file (a symbolic link) is put into the path field when a third of the file is done: the
// running calculation is cancelled and a new one starts, as when the user changes the path.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>

#include "app/Application.h"
#include "app/Dialogs.h"
#include "app/MainUnit.h"

namespace {

using namespace tessmoor;

constexpr qint64 kGeneratedSize = qint64(1) << 30;
constexpr int kTickMs = 10;

bool WriteFile(const QString& path, qint64 size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    std::mt19937_64 random(42);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 written = 0; written < size; written += block.size()) {
        for (qsizetype i = 0; i + 8 <= block.size(); i += 8) {
            const std::uint64_t value = random();
            std::memcpy(block.data() + i, &value, 8);
        }
        if (file.write(block) != block.size()) return false;
    }
    return true;
}

void ReadOnce(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    while (!file.read(1 << 20).isEmpty()) {
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    KeepSettingsOffDisk();
    TApplication application(argc, argv);
    LoadInterfaceFont();
    TDialogs::NeverWaitForUser();  // a failure is printed, not shown

    QStringList arguments = QCoreApplication::arguments().mid(1);
    const bool switchMidway = arguments.removeAll(QStringLiteral("--switch")) > 0;
    QTemporaryDir scratch;
    QString path = arguments.value(0);
    if (path.isEmpty()) {
        path = scratch.filePath(QStringLiteral("large.bin"));
        std::printf("writing %lld MiB to %s\n", kGeneratedSize >> 20, qPrintable(path));
        if (!WriteFile(path, kGeneratedSize)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 2;
        }
    }
    ReadOnce(path);
    const QString secondPath = scratch.filePath(QStringLiteral("second-path"));
    if (switchMidway && !QFile::link(QFileInfo(path).absoluteFilePath(), secondPath)) return 2;

    TMainForm form({QStringLiteral("window-stall")});
    form.show();

    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longestGap = 0;
    qint64 ticks = 0;
    bool switched = false;
    qint64 switchedAt = -1;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(kTickMs);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestGap = std::max(longestGap, now - lastTick);
        lastTick = now;
        ++ticks;
        if (switchMidway && !switched && form.pbar_Calculation->isVisible() && form.pbar_Calculation->value() >= 333) {
            switched = true;
            switchedAt = now;
            form.SetPathText(secondPath);
        }
    });
    QObject::connect(&form, &TMainForm::CalculationEnded, &application, &QCoreApplication::quit);

    QTimer::singleShot(0, [&] {
        clock.start();
        ticker.start();
        form.SetPathText(path);
    });
    TApplication::exec();
    const qint64 elapsed = clock.elapsed();

    const QStringList failures = TDialogs::TakeShownTexts();
    if (!failures.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(failures.join('\n')));
        return 1;
    }
    const double seconds = elapsed / 1000.0;
    const qint64 size = QFileInfo(path).size();
    std::printf("file          %s (%.0f MB)\n", qPrintable(path), size / 1e6);
    if (switched)
        std::printf("calculation   %.2f s, the path changed at %.2f s\n", seconds, switchedAt / 1000.0);
    else
        std::printf("calculation   %.2f s, %.0f MB/s\n", seconds, size / 1e6 / seconds);
    std::printf("MD5           %s\n", qPrintable(form.edit_MD5Checksum->text()));
    std::printf("SHA1          %s\n", qPrintable(form.edit_SHA1Checksum->text()));
    std::printf("SHA256        %s\n", qPrintable(form.edit_SHA256Checksum->text()));
    std::printf("timer ticks   %lld of every %d ms\n", ticks, kTickMs);
    std::printf("longest stall %lld ms (goal: under 100 ms)\n", longestGap);
    return 0;
}
