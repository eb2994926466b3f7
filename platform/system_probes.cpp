/*
 * Each probe answers with a constant; SYSCONFIG ignores its widget argument.
 */
#include "platform/system_probes.h"

bool IS64BITOS() { return true; }

bool ISWIN98() { return false; }

bool ISWINME() { return false; }

bool SYSCONFIG(QWidget*) { return true; }
