#pragma once

#include "support/LogCapture.h"
#include "support/SimulatedInterface.h"

namespace controltest
{

using zeltest::Bytes;
using zeltest::le32;
using zeltest::SimulatedInterface;

using LogCapture = zeltest::LogCapture;

} // namespace controltest
