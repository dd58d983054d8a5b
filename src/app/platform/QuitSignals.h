#pragma once

#include "utility/SignalPipe.h"

namespace quorvel
{

/** SIGTERM, SIGHUP and SIGINT (Ctrl+C) as quit requests, through the message loop, so each takes
    the path that waits for a firmware transfer. Catching starts at construction, so a signal that
    comes while the application starts up waits in the pipe. SIGHUP stays ignored when the process
    was started ignoring it, as under nohup. */
class QuitSignals : public utility::SignalPipe
{
public:
    QuitSignals();
};

} // namespace quorvel
