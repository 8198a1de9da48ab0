#pragma once
// The controls and pages of the "Raw NMEA Data" window that the hub writes
// to through RawNmeaWindowLink: the window's own template ids.

enum RawNmeaControl : int {
    kCtlDataSource = 1000,
    kCtlTotalBytes = 1001,
    kCtlBytesRead = 1002,
    kCtlSentenceCount = 1003,
    kCtlRawText = 1018,
    kCtlTitleDepthTransducer = 1175,  // check box, enabled while a transducer depth arrives
    kCtlTitleDepthKeel = 1178,        // check box, enabled while a keel depth arrives
};

enum RawNmeaPage : int {
    kPageSatellites = 3,
};
