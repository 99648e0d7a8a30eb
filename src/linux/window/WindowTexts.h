#pragma once

// The texts of the main window and the About window: those of the dialog templates, written
// from the resource script at build time, each shown through Translate(); the rest come from
// the catalogue.
#include "KelvaneTexts.h"
#include "core/texts/Catalogue.h"
#include "core/texts/Translation.h"
