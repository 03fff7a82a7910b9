// The records must match the host's layout: on a 32-bit build the exact
// offsets of the host's own build, elsewhere the same order laid out
// naturally. A mismatch fails the build rather than misreading a netlist.
#include <stddef.h>

#include "morvKICAD.h"

static_assert(sizeof(int32_t) == 4, "counts are 32 bits");

#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(sizeof(NetList) == 16 && offsetof(NetList, componentCount) == 0 &&
                  offsetof(NetList, components) == 4 && offsetof(NetList, netCount) == 8 &&
                  offsetof(NetList, nets) == 12,
              "NetList layout");
static_assert(sizeof(Component) == 16 && offsetof(Component, refPrefix) == 0 &&
                  offsetof(Component, refNumber) == 4 && offsetof(Component, value) == 8 &&
                  offsetof(Component, footprint) == 12,
              "Component layout");
static_assert(sizeof(Net) == 12 && offsetof(Net, name) == 0 && offsetof(Net, nodeCount) == 4 &&
                  offsetof(Net, nodes) == 8,
              "Net layout");
static_assert(sizeof(Node) == 8 && offsetof(Node, reference) == 0 && offsetof(Node, pin) == 4, "Node layout");
#else
static_assert(offsetof(NetList, componentCount) < offsetof(NetList, components) &&
                  offsetof(NetList, components) < offsetof(NetList, netCount) &&
                  offsetof(NetList, netCount) < offsetof(NetList, nets),
              "NetList field order");
static_assert(offsetof(Component, refPrefix) < offsetof(Component, refNumber) &&
                  offsetof(Component, refNumber) < offsetof(Component, value) &&
                  offsetof(Component, value) < offsetof(Component, footprint),
              "Component field order");
static_assert(offsetof(Net, name) < offsetof(Net, nodeCount) && offsetof(Net, nodeCount) < offsetof(Net, nodes),
              "Net field order");
static_assert(sizeof(Node) == 2 * sizeof(void*), "Node layout");
#endif
