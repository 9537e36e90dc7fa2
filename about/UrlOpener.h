// Hands an address (web page, mailto:, file://) to the program the system has for it.
#pragma once

#include <QString>
#include <QStringList>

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

}  // namespace tessmoor
