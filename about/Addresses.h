// The developer's homepage and support address, shown on the About window and opened by its links.
// Placeholders of this build: replace them with the real ones before shipping.
#pragma once

#include <QString>

namespace tessmoor {

inline const QString kHomepageAddress = QStringLiteral("https://tessmoor.example.org/");
inline const QString kSupportAddress = QStringLiteral("support@tessmoor.example.org");

// The e-mail link's address, passed on as it stands: the blank in the subject is not escaped.
inline const QString kSupportMailLink = QStringLiteral("mailto:") + kSupportAddress + QStringLiteral("?subject=Software Tessmoor");

}  // namespace tessmoor
