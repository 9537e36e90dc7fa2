#include "digest/kernels/Dispatch.h"

namespace tessmoor {

TMd5Blocks Md5Blocks() { return Md5BlocksPortable; }

TSha1Blocks Sha1Blocks(TBackend backend) {
    return backend == TBackend::Portable ? Sha1BlocksPortable : nullptr;
}

TSha256Blocks Sha256Blocks(TBackend backend) {
    return backend == TBackend::Portable ? Sha256BlocksPortable : nullptr;
}

TSha1Blocks Sha1Blocks() { return Sha1BlocksPortable; }
TSha256Blocks Sha256Blocks() { return Sha256BlocksPortable; }

}  // namespace tessmoor
