#include "app/DroppedFiles.h"

#include <QDir>
#include <QMimeData>
#include <QUrl>

namespace tessmoor {

#ifdef Q_OS_WIN

// The shell hands the names over in UTF-16, which Qt's URLs keep exactly.
std::vector<TGivenPath> DroppedFiles(const QMimeData* data) {
    std::vector<TGivenPath> files;
    if (data == nullptr || !data->hasUrls()) return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile()) files.push_back(TGivenPath::FromSystem(QDir::toNativeSeparators(url.toLocalFile())));
    return files;
}

#else

namespace {

// The name of a file URL as bytes: its path decoded from percent escapes, and as a network path
// ("//host/path") for another host, as QUrl::toLocalFile has it.
QByteArray FileName(const QUrl& url) {
    const QByteArray path = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    const QString host = url.host();
    if (host.isEmpty() || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) return path;
    return "//" + host.toUtf8() + path;
}

}  // namespace

// text/uri-list: one URL a line, lines ending in CR LF, comments starting with "#".
std::vector<TGivenPath> DroppedFiles(const QMimeData* data) {
    std::vector<TGivenPath> files;
    if (data == nullptr || !data->hasUrls()) return files;
    for (QByteArray line : data->data(QStringLiteral("text/uri-list")).split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QUrl url = QUrl::fromEncoded(line);
        if (!url.isLocalFile()) continue;
        const QByteArray name = FileName(url);
        if (!name.isEmpty()) files.push_back(TGivenPath::FromSystem(name.toStdString()));
    }
    return files;
}

#endif

}  // namespace tessmoor
