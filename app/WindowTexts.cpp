#include "app/WindowTexts.h"

namespace tessmoor {

TWindowTexts& WindowTexts() {
    static TWindowTexts texts;
    return texts;
}

}  // namespace tessmoor
