#pragma once
// Delegates and event handlers as named values. A delegate is "NULL" when it is not bound (or
// its object died), else a map of "Object" (the object's pointer text) and "Method" (the method
// text "Class.Method"). A handler, under its property name, is a map of its "Delegate" and, when
// it has subscriptions, a "Subscriptions" list of "Event" values, each a field reference, the
// most recent subscription first:
//
//     OnEndOfSpline
//       Delegate
//         Object=REF:Section1
//         Method=TFlowSection.OnEndOfSpline
//       Subscriptions
//         Event=REF:Spline2;TFlowSpline.EndOfSplineEvent
//
// Each subscription read is linked in front, so a handler written and read back holds its
// subscriptions in the reverse order. An "Event" that is empty or names no event is reported at
// its line and ends the list.
#include "TAV/Core/ArchiveReader.h"
#include "TAV/Core/ArchiveWriter.h"
#include "TAV/Core/Delegate.h"
#include "TAV/Core/EventHandler.h"

void WriteNamedValue(IArchiveWriter* pWriter, const char* pName, const TDelegate& delegate);
// The value "NULL" (any letter case) unbinds the delegate; another value text leaves it as it
// is. A map binds it only when both its object and its method read: the object must be a live
// instance, the method one of the table of its class or of a base class, named with that class
// (another class's method is reported, even one whose erased value is the same). A delegate that
// does not read is left as it is; answers whether it was read.
bool ReadNamedValue(IArchiveReader* pReader, const char* pName, TDelegate& delegate);

void WriteNamedValue(IArchiveWriter* pWriter, const char* pName, TEventHandler& handler);
// A handler that the file does not hold is left as it is and answers false. Otherwise its
// subscriptions end, its delegate reads, and it subscribes to every event listed, up to the
// first text that is no field reference, which is reported. An event listed for a handler
// whose delegate is not bound (or whose object died), or whose method takes other arguments than
// the event passes, is reported and passed over.
bool ReadNamedValue(IArchiveReader* pReader, const char* pName, TEventHandler& handler);
