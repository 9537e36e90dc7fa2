/*
 * Opens an address through the system, or only records it while a test recorder exists. OpenUrl
 * asks the address recorder first, so when both kinds exist the shell recorder sees nothing. Past
 * that point Windows goes through a shell call, real or recorded, and other systems go through Qt.
 */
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

// Null means normal operation. The recorders' constructors and destructors set these without a
// lock.
TRecordedUrls* recorder = nullptr;
TRecordedShellCalls* shellRecorder = nullptr;

#ifdef Q_OS_WIN
// Keeps a null argument distinct from an empty text.
std::optional<QString> TextOrNothing(LPCWSTR text) {
    if (text == nullptr) return std::nullopt;
    return QString::fromWCharArray(text);
}

// Shares ShellExecuteW's signature, so that either fits the same call. It needs shellRecorder to
// be set, which OpenWithSystem checks before choosing it.
HINSTANCE WINAPI RecordShellCall(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                                 INT show) {
    shellRecorder->calls.append({owner != nullptr, TextOrNothing(verb), QString::fromWCharArray(file),
                                 TextOrNothing(parameters), TextOrNothing(directory), show});
    return reinterpret_cast<HINSTANCE>(shellRecorder->result);
}
#endif

bool OpenWithSystem(const QString& address) {
#ifdef Q_OS_WIN
    // No owner window, the default verb, no parameters or folder: what the shell does with a
    // double click on the address. Results up to 32 are errors.
    const auto execute = shellRecorder != nullptr ? &RecordShellCall : &ShellExecuteW;
    // A named variable, because the pointer from c_str() must stay valid during the call.
    const std::wstring wide = ShellAddress(address).toStdWString();
    const HINSTANCE result = execute(nullptr, nullptr, wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
#else
    // TolerantMode accepts an unescaped blank, as in the support mail link's subject.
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

// Resets to null rather than to an earlier recorder, so recorders of one kind must not overlap.
TRecordedUrls::~TRecordedUrls() { recorder = nullptr; }

TRecordedShellCalls::TRecordedShellCalls() { shellRecorder = this; }

TRecordedShellCalls::~TRecordedShellCalls() { shellRecorder = nullptr; }

}  // namespace tessmoor
