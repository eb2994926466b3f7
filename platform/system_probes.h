#pragma once
// Questions the programs ask about the system they run on.
class QWidget;

// The programs run as 64-bit processes on a 64-bit system.
bool IS64BITOS();
// Never Windows 98 or ME.
bool ISWIN98();
bool ISWINME();
// Number and date text do not depend on the system's regional settings, so the system is always
// suitable; no box is shown.
bool SYSCONFIG(QWidget* owner = nullptr);
