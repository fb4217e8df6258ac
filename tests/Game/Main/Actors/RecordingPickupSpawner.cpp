/*
 * Supplies only the class registration; the spawner's behaviour is inline in its header.
 */
#include "RecordingPickupSpawner.h"

TAV_IMPLEMENT_CLASS(TRecordingPickupSpawner, TPickupSpawner, FACTORY_PRIORITY_DATA, 1);
