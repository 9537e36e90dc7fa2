// The text of the progress bar while a file is hashed.
#pragma once

#include <QLocale>
#include <QString>
#include <cstdint>

namespace tessmoor {

// An amount of bytes in binary multiples (KiB, MiB, GiB, ...) in the locale's notation: one
// decimal below 10 of the unit, none above, and never a trailing ".0" (bytes stay whole).
QString DataSizeText(std::uint64_t bytes, const QLocale& locale);

// `format` with %1 the amount read, %2 the file's size and %3 the amount per second filled in;
// %p% is left for the progress bar.
QString ProgressText(const QString& format, std::uint64_t done, std::uint64_t total, std::uint64_t perSecond,
                     const QLocale& locale);

}  // namespace tessmoor
