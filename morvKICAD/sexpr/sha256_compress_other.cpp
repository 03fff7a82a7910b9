// Processors whose SHA instructions this library does not use: the
// portable compression function.
#include "sexpr/sha256.h"

namespace morv {

Sha256Compress fastestSha256Compress() { return sha256CompressPortable; }
Sha256CompressLanes fastestSha256CompressLanes() { return sha256CompressLanesPortable; }

} // namespace morv
