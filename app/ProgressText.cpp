/*
 * Fills the progress bar's placeholders with byte amounts, each worded by DataSizeText, which
 * picks the decimals before Qt formats.
 */
#include "app/ProgressText.h"

#include <cmath>

namespace tessmoor {

QString DataSizeText(std::uint64_t bytes, const QLocale& locale) {
    double scaled = static_cast<double>(bytes);
    while (scaled >= 1024.0) scaled /= 1024.0;
    // Rounding to tenths first catches near-whole values: 2080 bytes scale to 2.03, giving 20
    // tenths, so no decimal.
    const bool whole = bytes < 1024 || scaled >= 10.0 || std::lround(scaled * 10.0) % 10 == 0;
    return locale.formattedDataSize(static_cast<qint64>(bytes), whole ? 0 : 1, QLocale::DataSizeIecFormat);
}

QString ProgressText(const QString& format, std::uint64_t done, std::uint64_t total, std::uint64_t perSecond,
                     const QLocale& locale) {
    // Works on a copy, since replace() edits in place.
    return QString(format).replace(QStringLiteral("%1"), DataSizeText(done, locale))
        .replace(QStringLiteral("%2"), DataSizeText(total, locale))
        .replace(QStringLiteral("%3"), DataSizeText(perSecond, locale));
}

}  // namespace tessmoor
