// A contact sheet of generated images, for looking at the art in one picture.
#pragma once

#include <vector>

#include "assets/Bytes.h"

namespace Assets {

// The image members the play field draws.
std::vector<int> FieldImageMembers();

// Lays out the PNG members listed, each labelled with its index, on a dark checkerboard.
Bytes MakeContactSheet(const std::vector<Bytes>& members, const std::vector<int>& indices);

} // namespace Assets
