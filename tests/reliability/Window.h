// What the reliability tests of the window share: files that are cheap to make but slow to hash,
// and the check that the window never shows the checksums of anything but the path in its path
// field.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include "Fixtures.h"

namespace tessmoor {
class TMainForm;
}

namespace tessmoor::tests {

// A file of `size` bytes, all zero but for `head` at its start, written sparse: it takes no
// disk space and no time to make, but every byte of it is read and hashed.
QString WriteSparseFile(const TScratch& scratch, const QString& name, const QByteArray& head, qint64 size);
// The same content in memory, for the reference checksums.
QByteArray SparseContent(const QByteArray& head, qint64 size);

// The reference checksums of the files a test may name, by path.
using TReferences = QHash<QString, TReference>;

// Empty when the checksum fields are either all empty or all show the checksums of the file
// in the path field; otherwise what they show instead.
QString StaleChecksums(const TMainForm& form, const TReferences& references);

bool AllChecksumFieldsEmpty(const TMainForm& form);

}  // namespace tessmoor::tests
