#include "about/UrlOpener.h"

#ifdef Q_OS_WIN
#include <windows.h>
#include <shellapi.h>
#else
#include <QDesktopServices>
#include <QUrl>
#endif

namespace tessmoor {

namespace {

TRecordedUrls* recorder = nullptr;

bool OpenWithSystem(const QString& address) {
#ifdef Q_OS_WIN
    // No owner window, the default verb, no parameters or folder: what the shell does with a
    // double click on the address. Results up to 32 are errors.
    const std::wstring wide = ShellAddress(address).toStdWString();
    const HINSTANCE result = ShellExecuteW(nullptr, nullptr, wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
#else
    return QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
#endif
}

}  // namespace

bool OpenUrl(const QString& address) {
    if (address.isEmpty()) return false;
    if (recorder != nullptr) {
        recorder->addresses.append(address);
        return recorder->result;
    }
    return OpenWithSystem(address);
}

QString ShellAddress(const QString& address) {
    if (address.startsWith(QLatin1String("file://"), Qt::CaseInsensitive) && address.contains(u' '))
        return u'"' + address + u'"';
    return address;
}

TRecordedUrls::TRecordedUrls() { recorder = this; }

TRecordedUrls::~TRecordedUrls() { recorder = nullptr; }

}  // namespace tessmoor
