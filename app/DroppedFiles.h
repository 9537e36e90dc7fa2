// The files of a drop, by the names the system gave them.
#pragma once

#include <vector>

#include "app/GivenPath.h"

class QMimeData;

namespace tessmoor {

// The local files of a drop, in the order the drag source lists them. On Linux the names are
// taken from the raw URL list, so that a name that is not UTF-8 text keeps its bytes (Qt's own
// URLs would replace them); remote URLs are left out.
std::vector<TGivenPath> DroppedFiles(const QMimeData* data);

}  // namespace tessmoor
