#pragma once

#include "drives/DriveSource.h"
#include "platform/CalendarConverter.h"
#include "platform/FileOutput.h"
#include "platform/FontFactory.h"
#include "platform/LocalClock.h"
#include "platform/MessageBoxPort.h"
#include "platform/ProgramResources.h"

namespace kelvane {

// The system services the main dialog works with; they outlive the dialog.
struct DialogServices {
    LocalClock& clock;
    CalendarConverter& calendar;
    DriveSource& drives;
    FileOutput& files;
    MessageBoxPort& messages;
    FontFactory& fonts;
    ProgramResources& resources;
};

}  // namespace kelvane
