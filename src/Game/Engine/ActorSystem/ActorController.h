#pragma once
// TActorController: the common base of the activities that steer an actor: reading the pads for
// the free camera, placing the rocket target marker, making enemies aim and shoot. It adds nothing
// to the activity but its class, which every controller answers. A controller hangs under the
// actor it steers and does its work in its Update or through sub-activities of its own, such as a
// state machine. The factory makes no plain TActorController.
#include "TAV/ActivityFramework/Activity.h"

class TActorController : public TActivity {
    TAV_DECLARE_CLASS(TActorController);
};
