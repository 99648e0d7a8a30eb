#pragma once

#include "core/drives/DriveSource.h"
#include "core/ports/CalendarConverter.h"
#include "core/ports/FileOutput.h"
#include "windows/framework/FontFactory.h"
#include "core/ports/LocalClock.h"
#include "windows/framework/MessageBoxPort.h"
#include "windows/framework/ProgramResources.h"
#include "windows/framework/SoundPort.h"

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
    SoundPort& sounds;
};

}  // namespace kelvane
