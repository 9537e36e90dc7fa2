/*
 * Builds the same content twice, sparse on disk for the window to hash and whole in memory for the
 * reference, then compares what the form shows with that reference. The comparison only reads the
 * form's fields, so a test can repeat it between any two steps.
 */
#include "Window.h"

#include <QFile>
#include <stdexcept>

#include "app/MainUnit.h"

namespace tessmoor::tests {

QString WriteSparseFile(const TScratch& scratch, const QString& name, const QByteArray& head, qint64 size) {
    QFile file(scratch.Path(name));
    // Only the head is written; the resize stretches the file with zeros. A size below the head's
    // length would cut the head off.
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size() || !file.resize(size))
        throw std::runtime_error("cannot write " + file.fileName().toStdString());
    return file.fileName();
}

QByteArray SparseContent(const QByteArray& head, qint64 size) {
    QByteArray content(size, '\0');
    content.replace(0, head.size(), head);
    return content;
}

bool AllChecksumFieldsEmpty(const TMainForm& form) {
    return form.edit_MD5Checksum->text().isEmpty() && form.edit_SHA1Checksum->text().isEmpty() &&
           form.edit_SHA256Checksum->text().isEmpty();
}

QString StaleChecksums(const TMainForm& form, const TReferences& references) {
    if (AllChecksumFieldsEmpty(form)) return {};
    const QString path = form.edit_File->text();
    const TReference expected = references.value(path);
    const QString shown = form.edit_MD5Checksum->text() + ' ' + form.edit_SHA1Checksum->text() + ' ' +
                          form.edit_SHA256Checksum->text();
    if (shown == expected.md5 + ' ' + expected.sha1 + ' ' + expected.sha256) return {};
    return QStringLiteral("for \"%1\" the window shows %2").arg(path, shown);
}

}  // namespace tessmoor::tests
