/*
 * Holds the one shared set of window texts and words file errors from it, so replaced texts appear
 * in later messages.
 */
#include "app/WindowTexts.h"

namespace tessmoor {

TWindowTexts& WindowTexts() {
    static TWindowTexts texts;
    return texts;
}

QString FileErrorText(TFileAction action, const QString& path, const QString& reason) {
    const TWindowTexts& texts = WindowTexts();
    // Any action but Open is worded as a failed read.
    const QString& what = action == TFileAction::Open ? texts.unableToOpenFile : texts.unableToReadFile;
    return what + QStringLiteral("\n\"") + path + QStringLiteral("\": ") + reason;
}

}  // namespace tessmoor
