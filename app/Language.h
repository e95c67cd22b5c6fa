// SPDX-License-Identifier: GPL-3.0-or-later
// The interface language: Catalan (the resources' texts) or Spanish, kept
// between runs in the settings file.
#pragma once

// Start-up reading of the settings file: switches the interface to Spanish
// when the file says exactly "CASTELLANO". Needs the main window and the key
// dialog created.
void LlegeixLlenguaDesada();
