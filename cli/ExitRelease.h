#pragma once
// The program ends right after its one command, and the operating system takes a process's memory
// back at once: a document read into the model, millions of objects, is not released object by
// object first. What a command opens is handed to Keep, which holds it to the end of the process
// whatever the command does with its own references; nothing else is skipped, as the program ends
// the ordinary way (standard output flushed, an unfinished output's temporary file removed, static
// objects destroyed). Builds whose leak checker runs at exit release what was kept when main calls
// ReleaseKept, so that the checker still tells a leak from what the program meant to leave.
#include "platform/foundation/Object.h"

namespace tsr::ExitRelease {

// Holds a reference to the object (none for null). From the command's thread only.
void Keep(Object* model);

template <class Model>
Ref<Model> Kept(Ref<Model> model) {
    Keep(model.get());
    return model;
}

// Called by main once the command has returned: releases what was kept in leak-checked builds,
// nothing in the others.
void ReleaseKept();

}  // namespace tsr::ExitRelease
