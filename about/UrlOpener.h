// Hands an address (web page, mailto:, file://) to the program the system has for it.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace tessmoor {

// Returns whether the system took the address; an empty address is refused without any action.
// The caller does not wait for the browser or mail program.
bool OpenUrl(const QString& address);

// The address as the Windows shell is given it: a file:// address (in any case) that holds a
// blank is enclosed in double quotes, since the shell would otherwise cut it at the blank.
QString ShellAddress(const QString& address);

// For tests: while one exists, OpenUrl records each address it would open, opens nothing and
// answers `result`.
class TRecordedUrls {
public:
    TRecordedUrls();
    ~TRecordedUrls();
    TRecordedUrls(const TRecordedUrls&) = delete;
    TRecordedUrls& operator=(const TRecordedUrls&) = delete;

    QStringList addresses;
    bool result = true;
};

// One call of the Windows shell's execute function (ShellExecuteW) as OpenUrl makes it; a text
// argument that was a null pointer has no value here.
struct TShellCall {
    bool hasOwnerWindow = false;
    std::optional<QString> verb;
    QString file;
    std::optional<QString> parameters;
    std::optional<QString> directory;
    int show = 0;
};

// For tests on Windows: while one exists, OpenUrl calls a stand-in for ShellExecuteW that records
// each call, starts nothing and returns `result`. Elsewhere the system's opener is Qt's, and
// nothing is recorded.
class TRecordedShellCalls {
public:
    TRecordedShellCalls();
    ~TRecordedShellCalls();
    TRecordedShellCalls(const TRecordedShellCalls&) = delete;
    TRecordedShellCalls& operator=(const TRecordedShellCalls&) = delete;

    QList<TShellCall> calls;
    std::intptr_t result = 42;  // above 32: the shell took the address
};

}  // namespace tessmoor
