/*
 * Reads an alignment as a cell of a three-by-three grid and turns its column and row into shares.
 */
#include "engine/ui/TextAlignment.h"

namespace engine {

float HorizontalShare(TextAlignment alignment) { return 0.5f * static_cast<float>(static_cast<int>(alignment) % 3); }

// Rows count from the top, hence the subtraction: LOWER_CENTER is 7, 7 / 3 is row 2, share 0.
float VerticalShare(TextAlignment alignment) { return 1.0f - 0.5f * static_cast<float>(static_cast<int>(alignment) / 3); }

}  // namespace engine
