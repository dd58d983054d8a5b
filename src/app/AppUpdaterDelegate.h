#pragma once

class AppUpdater;

/** Receives the update framework's answers and hands them to its AppUpdater. */
class AppUpdaterDelegate
{
public:
    explicit AppUpdaterDelegate(AppUpdater* handler) : delegateHandler(handler) {}

    AppUpdater* delegateHandler = nullptr;
};
