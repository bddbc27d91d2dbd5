/*
 * Builds the window description from the caption and the embedded frames.
 */
#include "Form1Description.h"

namespace viewer {

platform::FormDescription form1Description() { return {caption, embeddedFrames()}; }

}  // namespace viewer
