#pragma once
// The one door to the operating system: window and messages, clocks, files, scripted input.
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/script.h"
#include "platform/window.h"
