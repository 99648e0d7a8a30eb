#pragma once

#include "platform/CalendarConverter.h"
#include "platform/FileOutput.h"
#include "platform/LocalClock.h"
#include "platform/DriveQueries.h"
#include "platform/FontFactory.h"
#include "platform/MessageBoxPort.h"
#include "platform/ProgramResources.h"

namespace kelvane {

// The system services the main dialog works with; they outlive the dialog.
struct DialogServices {
    LocalClock& clock;
    CalendarConverter& calendar;
    DriveQueries& drives;
    FileOutput& files;
    MessageBoxPort& messages;
    FontFactory& fonts;
    ProgramResources& resources;
};

}  // namespace kelvane
