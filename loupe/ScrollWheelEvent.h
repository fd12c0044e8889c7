#pragma once

class QWheelEvent;

// One scroll, in the units the zoom view's input rules are written for.
struct ScrollWheelEvent {
    // Phases of a scroll gesture; a plain wheel has none.
    enum Phase : int { None = 0, Began = 1, Stationary = 2, Changed = 4, Ended = 8, Cancelled = 16, MayBegin = 32 };

    int phase = None;
    // In points, positive when scrolling up: times the backing scale, the distance
    // scrolled in device pixels.
    double deltaX = 0;
    double deltaY = 0;
    unsigned long modifierFlags = 0;
    // Wheel notches turned along y, positive up (a fraction on a fine-stepped wheel);
    // 0 for a touchpad's pixel deltas.
    double notches = 0;

    // A wheel notch scrolls one line of ten device pixels; a touchpad's pixel deltas
    // are device pixels. Qt moves a vertical wheel to the horizontal axis while Alt is
    // held; that delta is turned back so Option-scroll reaches the vertical rules.
    static ScrollWheelEvent fromWheelEvent(const QWheelEvent& event, double backingScale);
};
