/*
 * SIGHUP stands in both lists: caught, unless already ignored at start.
 */
#include "app/platform/QuitSignals.h"

#include <csignal>

namespace quorvel
{

QuitSignals::QuitSignals() : utility::SignalPipe({SIGTERM, SIGHUP, SIGINT}, {SIGHUP}) {}

} // namespace quorvel
