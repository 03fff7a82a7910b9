// Processors whose SHA instructions this library does not use: the
// portable compression function.
#include "sexpr/sha256.h"

namespace morv {

Sha256Functions fastestSha256() { return Sha256Functions{sha256CompressPortable, sha256CompressLanesPortable}; }

} // namespace morv
