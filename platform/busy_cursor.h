#pragma once
// The hourglass for as long as the guard lives, on every road out of a scope.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    // Ends the busy cursor before the scope ends (at most once).
    void Restore();

private:
    bool active_ = true;
};

// True while a busy cursor is shown.
bool BusyCursorShown();
