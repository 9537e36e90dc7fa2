// What the window tests share: a scratch folder, reference checksums computed independently of
// the program's engines, the shown window, and the registry of test classes.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "Deadlines.h"
#include "digest/Checksums.h"
#include "platform/File.h"

class QLabel;
class QWidget;

namespace tessmoor {
class TMainForm;
}

namespace tessmoor::tests {

// Files for one test, removed with it.
class TScratch {
public:
    TScratch();
    QString Path(const QString& name) const;
    QString Write(const QString& name, const QByteArray& content) const;

private:
    QTemporaryDir folder_;
};

// Checksum texts from Qt's own hash functions, a second opinion on the program's engines.
struct TReference {
    QString md5, sha1, sha256;
};
TReference ReferenceChecksums(const QByteArray& content);

// A few MiB with no repeating blocks, so that every chunk boundary shows in the digests.
QByteArray PatternContent(int size);

// Shows the window and waits until it is on the (offscreen) screen.
bool ShowAndWait(TMainForm& form);

// Sends a drag and a drop of the paths to the window's platform window at the centre of `target`,
// as a file manager does, so that Qt picks the widget that receives them. True when the drop
// was taken.
bool DropOn(TMainForm& form, const QWidget* target, const QStringList& paths);
// The same with the URL list as a file manager writes it ("text/uri-list"), for names that are
// not UTF-8 text.
bool DropUriList(TMainForm& form, const QWidget* target, const QByteArray& uriList);

// Makes `window` the active window, as a click on it would, and waits until it is and has done
// what it does on its activation.
bool Activate(QWidget& window);

// A stand-in for the one-pass routine on a download still being written: the file has grown by
// the end of each read, which fails as the routine's does.
TChecksums FailAsStillWritten(const std::string& file);

// The texts of the error boxes that the window showed (TDialogs::NeverWaitForUser), once it showed
// one; nothing when it showed none within the deadline.
QStringList ShownOnceDue();

// Calculations started from now on wait until `fail` is set and then fail with the system's
// `reason` for the action, as a file that cannot be opened or read does.
void FailOnceTold(const std::atomic<bool>& fail, TFileAction action, const std::string& reason, int code);

// True when the image shows a copy of the holder's picture.
bool ShowsPictureOf(const QLabel* image, const QLabel* holder);

// The folder that stands for the user's home and configuration folders while the tests run.
QString TemporaryHome();

// Test classes register themselves; main runs the one named on the command line.
using TTestFactory = std::function<std::unique_ptr<QObject>()>;
bool RegisterTest(const QString& name, TTestFactory factory);

}  // namespace tessmoor::tests

#define TESSMOOR_REGISTER_TEST(Class)                        \
    static const bool Class##Registered = tessmoor::tests::RegisterTest( \
        QStringLiteral(#Class), [] { return std::make_unique<Class>(); })
