/*
 * Pairs the text to show with the name to open: typed text serves as both, while a system name
 * goes through LiteralPath on Windows and Qt's file name encoding elsewhere.
 */
#include "app/GivenPath.h"

#include <QFile>
#include <utility>

#include "platform/File.h"

namespace tessmoor {

TGivenPath::TGivenPath(QString shown, std::string name, bool givenBySystem)
    : shown_(std::move(shown)), name_(std::move(name)), givenBySystem_(givenBySystem) {}

TGivenPath TGivenPath::Typed(const QString& text) { return {text, text.toStdString(), false}; }

TGivenPath TGivenPath::FromSystem(const std::string& name) {
    const QByteArray bytes(name.data(), static_cast<qsizetype>(name.size()));
#ifdef Q_OS_WIN
    return {QString::fromUtf8(bytes), LiteralPath(name), true};
#else
    // Only the shown text is decoded; the name keeps its bytes, so whatever decoding loses does
    // not reach the open.
    return {QFile::decodeName(bytes), name, true};
#endif
}

TGivenPath TGivenPath::FromSystem(const QString& text) {
#ifdef Q_OS_WIN
    return {text, LiteralPath(text.toStdString()), true};
#else
    const QByteArray bytes = QFile::encodeName(text);
    return {text, bytes.toStdString(), true};
#endif
}

}  // namespace tessmoor
