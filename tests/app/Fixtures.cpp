/*
 * Gives the window tests their files, reference digests, staged calculation failures and simulated
 * input. Test classes enter a registry by name during static initialisation, and are later listed
 * and created from it. A drop needs a form that has been shown, because its events go to the
 * form's platform window. Staged failures replace the checksum routine for the calculations that
 * follow, so a test must put the real one back afterwards. Waits end at a deadline and report
 * through the return value, which the caller has to check.
 */
#include "Fixtures.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <chrono>
#include <map>
#include <stdexcept>
#include <thread>

#include "app/Dialogs.h"
#include "app/MainUnit.h"
#include "platform/File.h"

namespace tessmoor::tests {

TScratch::TScratch() {
    // QTemporaryDir does not throw when it cannot create its folder, so the failure is turned into
    // an exception here.
    if (!folder_.isValid()) throw std::runtime_error("no temporary folder");
}

QString TScratch::Path(const QString& name) const { return folder_.filePath(name); }

QString TScratch::Write(const QString& name, const QByteArray& content) const {
    QFile file(Path(name));
    // QFile creates no folders: for a name such as "closed/behind.iso" the caller makes "closed"
    // first. A short write throws too.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
    return file.fileName();
}

TReference ReferenceChecksums(const QByteArray& content) {
    const auto hex = [&content](QCryptographicHash::Algorithm algorithm) {
        return QString::fromLatin1(QCryptographicHash::hash(content, algorithm).toHex());
    };
    return {hex(QCryptographicHash::Md5), hex(QCryptographicHash::Sha1), hex(QCryptographicHash::Sha256)};
}

QByteArray PatternContent(int size) {
    QByteArray content(size, Qt::Uninitialized);
    // The seed must not be zero, since xorshift maps zero to itself and every byte would be 0.
    quint32 state = 2463534242u;  // xorshift: cheap, deterministic, never repeating within a file
    for (char& byte : content) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<char>(state);
    }
    return content;
}

bool ShowAndWait(TMainForm& form) {
    form.show();
    return test::WaitForWindowExposed(&form);
}

TChecksums FailAsStillWritten(const std::string& file) {
    QFile grows(QString::fromStdString(file));
    // The file grows before the throw, and unwinding closes it, so the new size is on disk when
    // the failure is handled.
    if (grows.open(QIODevice::Append)) grows.write(" and more");
    throw EInOutError(TFileAction::Read, file, "The file changed while it was read", 0);
}

void FailOnceTold(const std::atomic<bool>& fail, TFileAction action, const std::string& reason, int code) {
    // `fail` is held by reference while the rest is copied, so the flag must outlive each
    // calculation started under this replacement.
    TChecksumJob::ReplaceComputeForTests([&fail, action, reason, code](const std::string& file,
                                                                       const TChecksumOptions&) -> TChecksums {
        while (!fail) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        throw EInOutError(action, file, reason, code);
    });
}

QStringList ShownOnceDue() {
    // Texts are added up over the polls, and the first poll that finds some ends the wait. A box
    // shown later is not in the result.
    QStringList shown;
    (void)test::WaitFor([&shown] { return !(shown += TDialogs::TakeShownTexts()).isEmpty(); });
    return shown;
}

bool ShowsPictureOf(const QLabel* image, const QLabel* holder) {
    const QImage shown = image->pixmap().toImage();
    // Two missing pictures would compare equal as null images, hence the check for null first.
    return !shown.isNull() && shown == holder->pixmap().toImage();
}

namespace {
std::map<QString, TTestFactory>& Registry() {
    // Built on first use, because the order in which test files register during static
    // initialisation is not fixed.
    static std::map<QString, TTestFactory> registry;
    return registry;
}
}  // namespace

bool RegisterTest(const QString& name, TTestFactory factory) {
    Registry()[name] = std::move(factory);
    // The value only lets the macro register through the initialiser of a static constant.
    return true;
}

// Used by main only.
std::unique_ptr<QObject> MakeTest(const QString& name) {
    const auto found = Registry().find(name);
    return found == Registry().end() ? nullptr : found->second();
}

QStringList TestNames() {
    QStringList names;
    for (const auto& [name, factory] : Registry()) names << name;
    return names;
}

namespace {

bool Drop(TMainForm& form, const QWidget* target, QMimeData& data) {
    const QPoint at = target->mapTo(&form, target->rect().center());
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;

    QWindow* window = form.windowHandle();
    // Enter, move and drop follow the order of a real drag. The events keep only a pointer to
    // `data`, which the caller holds until the last one is handled.
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);
    // All three actions are offered, but only a drop taken as a copy counts.
    return drop.isAccepted() && drop.dropAction() == Qt::CopyAction;
}

}  // namespace

bool DropOn(TMainForm& form, const QWidget* target, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    // `paths` must hold at least one entry, as first() needs a non-empty list.
    data.setText(urls.first().toString());  // as file managers offer it too
    return Drop(form, target, data);
}

bool DropUriList(TMainForm& form, const QWidget* target, const QByteArray& uriList) {
    QMimeData data;
    data.setData(QStringLiteral("text/uri-list"), uriList);
    return Drop(form, target, data);
}

bool Activate(QWidget& window) {
    window.activateWindow();
    // The system's focus comes first, the application's activation (and its event) after it.
    if (!test::WaitForWindowActive(&window) ||
        !test::WaitFor([&window] { return QApplication::activeWindow() == window.window(); }))
        return false;
    QCoreApplication::sendPostedEvents();  // what the window does on its activation (it queues a look)
    return true;
}

}  // namespace tessmoor::tests
