#pragma once
// The power state machine: one context per set-power or query-power
// request, moved by a table of first actions per state and event.

#include "drivers/usbreader/driver.h"

namespace usbreader {

enum PowerEvent : int {
    kNewRequest = 0,       // the request arrived
    kMainIrpComplete = 1,  // the request came back from the lower drivers
    kAsyncIrpComplete = 2  // the device power request asked for it completed
};

constexpr LONG kPowerStates = 13;
constexpr LONG kPowerFinished = 12;

// Non-paged pool, zero-filled, freed when its request is done.
struct POWER_CONTEXT {
    PDEVICE_EXTENSION pdx;
    PIRP irp;
    LONG state;
    NTSTATUS status;              // of the last step
    DEVICE_POWER_STATE devstate;  // chosen for a system request
    DEVICE_POWER_STATE oldpower;  // before a device power-up
    UCHAR MinorFunction;          // of the device request to ask for
};

// The first action for a state and event; 0 where the pair cannot happen.
int FirstPowerAction(LONG state, int event);
NTSTATUS HandlePowerEvent(POWER_CONTEXT* ctx, int event);
NTSTATUS DefaultPowerHandler(PDEVICE_EXTENSION pdx, PIRP irp);
NTSTATUS MainCompletionRoutine(PDEVICE_OBJECT fdo, PIRP irp, PVOID context);
void PoCompletionRoutine(PDEVICE_OBJECT device, UCHAR minorFunction, POWER_STATE state,
                         PVOID context, PIO_STATUS_BLOCK ioStatus);
NTSTATUS SafePoCallDriver(PDEVICE_OBJECT fdo, PIRP irp);
void PassivePowerCall(PVOID irp);

}  // namespace usbreader
