// Which maker produces each member of data.dat, in index order.
#pragma once

#include <functional>
#include <vector>

#include "assets/Generators.h"

namespace Assets {

struct MemberMaker {
    int index;
    std::function<Bytes(const Context&)> make;
    int cost; // rough relative run time, so the slow makers start first
};

// All kMemberCount makers, sorted by index.
std::vector<MemberMaker> Catalogue();

} // namespace Assets
