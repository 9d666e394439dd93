#include "core/nodes/node_classes.h"

// The node classes' tables of operations live in this unit.
clPai::~clPai() = default;
