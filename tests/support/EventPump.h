#pragma once

#include <functional>

// Runs what the event loop would run between two user actions: queued events, toolkit events
// (wxYield), idle events to every window (until no one asks for more) and the pending
// deletions that idle processing carries out.
void PumpEvents();

// Pumps events until `done` returns true or `timeoutMs` passes; returns the last `done`.
bool PumpUntil(const std::function<bool()>& done, int timeoutMs = 5000);

// Pumps events for `ms` milliseconds, for what only time brings (timers, a window manager).
void PumpFor(int ms);
