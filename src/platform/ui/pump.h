#pragma once
// The message pump of long loops. A loop that would let pending events run at every row
// (ui::pump(), messages.h) calls pumpWhenDue instead: the pump then runs only when its
// last turn is at least kPumpIntervalMs old, so the windows are not repainted once per row
// and a press of "Cancelar" still reaches the loop within a tenth of a second.

#include <QtGlobal>

#include <functional>

namespace ui {

inline constexpr qint64 kPumpIntervalMs = 50;

// True when the last turn of the pump (ui::pump() or pumpWhenDue) is kPumpIntervalMs old
// or more, or when pumpDueNow asked for a turn.
bool pumpDue();
// Runs the pump when it is due; true when it ran.
bool pumpWhenDue();
// The next pumpWhenDue runs whatever the time: a dialog just shown is painted at once.
void pumpDueNow();
// Tests replace the steady clock, in milliseconds, on which the interval is measured; an
// empty function gives the machine's back.
void setPumpClock(std::function<qint64()> clock);

} // namespace ui
