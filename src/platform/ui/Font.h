#pragma once
// A font file (TrueType) that text labels are drawn with; the window layer reads the file.
#include "platform/storage/Asset.h"

namespace cp {

class Font final : public Asset {};

}  // namespace cp
